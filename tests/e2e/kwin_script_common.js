// Test only: the start of every KWin script of Brevolo's KDE Plasma end-to-end run (kde_plasma_e2e.py puts it in
// front of each): what the test reads of a window, and the report of an event, with KWin's own clock, to the test's
// recorder on the session bus (kwin_probe_recorder.py).

const RECORDER = "example.vantreo.brevolo.KWinProbe";

function windowInfo(w) {
    const frame = w.frameGeometry;
    return {
        id: String(w.internalId), pid: w.pid, title: w.caption, resourceClass: String(w.resourceClass),
        desktopFile: String(w.desktopFileName), minimized: w.minimized, active: w.active, keepAbove: w.keepAbove,
        normal: w.normalWindow, dialog: w.dialog, dock: w.dock, notification: w.notification,
        criticalNotification: w.criticalNotification, popup: w.popupWindow || w.popupMenu || w.dropdownMenu,
        skipTaskbar: w.skipTaskbar, noBorder: w.noBorder, minimizable: w.minimizable,
        frame: [frame.x, frame.y, frame.width, frame.height]
    };
}

function report(event, details) {
    details.t = Date.now();
    details.event = event;
    callDBus(RECORDER, "/probe", RECORDER, "Report", JSON.stringify(details));
}

