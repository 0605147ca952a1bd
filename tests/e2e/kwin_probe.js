// Test only, loaded into KWin by Brevolo's KDE Plasma end-to-end run (kde_plasma_e2e.py) after
// kwin_script_common.js, for the whole run: it reports every window KWin manages, and every change of a window's
// title, minimised state and focus.

function watch(w) {
    report("window-created", windowInfo(w));
    w.captionChanged.connect(() => report("title", windowInfo(w)));
    w.minimizedChanged.connect(() => report("minimized", windowInfo(w)));
    w.activeChanged.connect(() => report("focus", windowInfo(w)));
}

workspace.clientList().forEach(watch);
workspace.clientAdded.connect(watch);
workspace.clientRemoved.connect(w => report("window-gone", windowInfo(w)));
report("probe-loaded", {});
