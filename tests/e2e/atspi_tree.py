"""Reads Brevolo's windows through AT-SPI, as a screen reader does, and drives a short countdown with it.

Run by brevolo_atspi.sh on a private X server and a private D-Bus session with the accessibility bus, while
the program runs idle with a short preset from its command line.
Usage: atspi_tree.py CAPTION PRESET-TEXT   (e.g. "Brevolo 2.1" "00:03")
"""
import sys
import time

import pyatspi

caption, preset_text = sys.argv[1], sys.argv[2]
checks = 0


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def ok(message):
    global checks
    checks += 1
    print("ok - " + message)


def fresh(accessible):
    # Names change while the program runs; read them from the program, not from the client's cache.
    accessible.clearCache()
    return accessible


def walk(accessible, depth=0):
    yield accessible, depth
    for child in fresh(accessible):
        if child is not None:
            yield from walk(child, depth + 1)


def describe(root):
    return "\n".join("  " * d + "%s %r" % (a.getRoleName(), a.name) for a, d in walk(root))


def wait_for(what, seconds, probe):
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > deadline:
            fail("%s did not happen within %s s" % (what, seconds))
        time.sleep(0.1)


def brevolo():
    desktop = fresh(pyatspi.Registry.getDesktop(0))
    for app in desktop:
        if app is not None and app.name == "brevolo":
            return app
    return None


def find(root, role, name=None):
    for accessible, _ in walk(root):
        if accessible.getRoleName() == role and (name is None or accessible.name == name):
            return accessible
    return None


def press(accessible):
    action = accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click"):
            action.doAction(i)
            return
    fail("%s %r offers no press action" % (accessible.getRoleName(), accessible.name))


app = wait_for("the program's registration on the accessibility bus", 15, brevolo)
ok("brevolo is on the accessibility bus")
main = wait_for("the main window", 10, lambda: find(app, "frame", caption))
ok("main window is a frame named %r" % caption)

tree = describe(main)
display = find(main, "static", preset_text) or find(main, "label", preset_text)
if display is None:
    fail("no text %r in the main window:\n%s" % (preset_text, tree))
ok("the display reads %r" % preset_text)
for name in ("15 seconds longer", "15 seconds shorter", "Start", "Stop"):
    if find(main, "push button", name) is None:
        fail("no push button %r:\n%s" % (name, tree))
ok("push buttons: 15 seconds longer, 15 seconds shorter, Start, Stop")
link = find(main, "link")
if link is None or not link.name.startswith("https://"):
    fail("no link with the web address:\n%s" % tree)
if not fresh(link).getState().contains(pyatspi.STATE_FOCUSABLE):
    fail("the link %r cannot take the keyboard focus" % link.name)
link.queryAction()
ok("the web address is a focusable link: %r" % link.name)

press(find(main, "push button", "Start"))
seen = {preset_text}


def display_counts():
    name = fresh(display).name
    seen.add(name)
    return name == "00:00" and len(seen) >= 3


wait_for("the display counting down to 00:00 (seen %s)" % sorted(seen), 10, display_counts)
ok("the display's name followed the countdown: %s" % ", ".join(sorted(seen, reverse=True)))

alert = wait_for("the alert", 10, lambda: find(app, "alert"))
if fresh(alert).name != "Your tea is prepared":
    fail("the alert is named %r:\n%s" % (alert.name, describe(alert)))
ok("the alert is an alert named %r" % alert.name)
press(wait_for("the alert's OK button", 5, lambda: find(alert, "push button", "OK")))
print("all %d checks passed" % checks)
