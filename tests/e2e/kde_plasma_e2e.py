#!/usr/bin/env python3
"""The checks of the KDE Plasma end-to-end run: the real program in a real headless KDE Plasma 5.27 on Wayland,
whose state is read from KWin and Plasma themselves. brevolo_kde_e2e.sh starts KWin, the fake input device,
plasmashell, the buses and the sound server, then this.

Usage: kde_plasma_e2e.py BREVOLO CHIME-LISTEN SOUND-RECORD-SCRIPT WORK-FOLDER PICTURES-FOLDER SCRIPTS-FOLDER

KWin's windows come from KWin scripts (kwin_probe.js for the whole run, one-shot scripts for the window list and
for closing a window) that report to kwin_probe_recorder.py; screenshots from KWin's ScreenShot2 interface; the
tray item from Plasma's StatusNotifierWatcher and the item itself; keys and clicks from kwin_fake_input. Runs:
  A  "brevolo 0:10 /START": while counting the main window is minimised with the remaining time in its title, the
     task manager shows the progress on the cup (its fill measured against the progress sent, which dbus-monitor
     records) and the tray the item with the pie (screenshot; the watcher lists it, its properties); at the deadline the alert maps with the focus, Plasma's popup is critical, the chime is
     heard, the item asks for attention; OK in Plasma's popup ends the program with status 0, withdraws the popup
     and takes the item away;
  B  "brevolo 0:02 /START": Enter in the alert ends it with status 0 and withdraws the popup;
  C  "brevolo 0:02 /START": the alert closed through the window manager ends it with status 0 and withdraws the
     popup;
  D  "brevolo": keypad + + + - step the preset, which is saved when KWin closes the window;
  E  "brevolo 0:30 /START": a click on the tray item brings the main window back; Stop from the item's menu in
     Plasma stops the countdown and takes the item away.
They run in the order D, B, C, A, E: the tray's checks wait until KDE's module daemon, which serves the tray's
watcher, has finished starting. What only the compositor decides (where the alert is placed, its decorations, keep-above) is reported, not
checked. A program that has not ended 10 s after its dismissal is reported with its stack (gdb), KWin's window list
and its log. Prints one "ok"/"FAIL" line a check and the measured times; exit status 1 when a check failed.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

import dbus

from e2e_support import Recording, Report, now_ms, wait_until

APP_ID = "example.vantreo.brevolo"
MESSAGE = "Your tea is prepared"
COUNTING_TITLE = re.compile(r"^Brevolo - \[\d{2}:\d{2}\]$")
IDLE_TITLE = re.compile(r"^Brevolo \d+\.\d+$")
WATCHER = "org.kde.StatusNotifierWatcher"
SCREEN = (1024, 768)
# Plasma's desktop scripting: every desktop a plain colour (the teal of a Breeze accent).
PLAIN_DESKTOP = """
for (const desktop of desktops()) {
    desktop.wallpaperPlugin = "org.kde.color";
    desktop.currentConfigGroup = ["Wallpaper", "org.kde.color", "General"];
    desktop.writeConfig("Color", "#2e6f86");
}
"""
# The cup's body colour in the program's icon (a light blue): found in the panel, it is the tray item.
CUP_BLUE = (0x5c, 0xb0, 0xd6)


class Screenshot:
    """A screenshot as raw pixels (KWin's ScreenShot2: 32-bit, blue green red alpha in memory)."""

    def __init__(self, width, height, stride, data):
        self.width, self.height, self.stride, self.data = width, height, stride, data

    def pixel(self, x, y):
        at = y * self.stride + x * 4
        blue, green, red = self.data[at], self.data[at + 1], self.data[at + 2]
        return red, green, blue

    def save(self, path, crop=None):
        """Writes a PNG (ImageMagick's convert), of the area (x, y, width, height) if given."""
        rows = b"".join(bytes(self.data[y * self.stride:y * self.stride + self.width * 4]) for y in range(self.height))
        area = ["-crop", "{2}x{3}+{0}+{1}".format(*crop), "+repage"] if crop else []
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8", "bgra:-", *area, str(path)],
                       input=rows, check=True)

    def find(self, colour, area, tolerance=24):
        """The centre of the pixels near `colour` in the area (x, y, width, height), or None."""
        x0, y0, w, h = area
        found = [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                 if all(abs(a - b) <= tolerance for a, b in zip(self.pixel(x, y), colour))]
        if not found:
            return None
        return (sum(x for x, _ in found) / len(found), sum(y for _, y in found) / len(found), len(found))


class KWin:
    """KWin, read through its scripting and screenshot interfaces on the session bus; the scripts report to the
    recorder, whose record file this reads."""

    def __init__(self, bus, work, scripts):
        self.bus = bus
        self.work = Path(work)
        self.common = (Path(scripts) / "kwin_script_common.js").read_text()
        self.probe_body = (Path(scripts) / "kwin_probe.js").read_text()
        self.record = self.work / "kwin-probe.jsonl"
        self.read_lines = 0
        self.log = []
        self.scripts = 0

    def _load(self, body, name):
        path = self.work / f"{name}.js"
        path.write_text(self.common + "\n" + body)
        # loadScript is overloaded (path; path and name): the call names its signature.
        script_id = self.bus.call_blocking("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript", "ss",
                                           [str(path), name])
        if script_id < 0:
            raise RuntimeError(f"KWin refused the script {name}")
        self.bus.call_blocking("org.kde.KWin", f"/{script_id}", "org.kde.kwin.Script", "run", "", [])
        return script_id

    def _unload(self, name):
        self.bus.call_blocking("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript", "s", [name])

    def start_probe(self):
        self._load(self.probe_body, "brevolo-probe")
        return wait_until(10, lambda: self.first("probe-loaded"))

    def events(self):
        """Everything reported so far, in order."""
        if self.record.exists():
            lines = self.record.read_text().splitlines()
            complete = lines[self.read_lines:]
            # A line still being written has no end yet: read it next time.
            if complete and not self.record.read_text().endswith("\n"):
                complete = complete[:-1]
            for line in complete:
                self.log.append(json.loads(line))
            self.read_lines += len(complete)
        return self.log

    def first(self, event, predicate=lambda e: True, after=0.0):
        return next((e for e in self.events() if e["event"] == event and e.get("t", 0) >= after and predicate(e)),
                    None)

    def one_shot(self, body, seconds=5):
        """Runs a script whose body ends with report(EVENT, {..., tag: TAG}); returns that report."""
        self.scripts += 1
        tag = f"s{self.scripts}"
        name = f"brevolo-e2e-{self.scripts}"
        self._load(body.replace("TAG", json.dumps(tag)), name)
        try:
            return wait_until(seconds, lambda: next((e for e in self.events() if e.get("tag") == tag), None))
        finally:
            self._unload(name)

    def windows(self):
        reply = self.one_shot('report("windows", {windows: workspace.clientList().map(windowInfo), tag: TAG});')
        return reply["windows"] if reply else []

    def close(self, window_id):
        """As a click on the window's close button."""
        body = ('const w = workspace.clientList().find(c => String(c.internalId) === %s);\n'
                'if (w) w.closeWindow();\n'
                'report("closed", {found: Boolean(w), tag: TAG});') % json.dumps(window_id)
        reply = self.one_shot(body)
        return bool(reply and reply["found"])

    def screenshot(self):
        """The whole screen, as KWin shows it."""
        read, write = os.pipe()
        data = bytearray()

        def reader():
            while chunk := os.read(read, 1 << 16):
                data.extend(chunk)
        thread = threading.Thread(target=reader)
        thread.start()
        try:
            meta = self.bus.call_blocking("org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                                          "CaptureScreen", "sa{sv}h",
                                          ["Virtual-0", {"native-resolution": True}, dbus.types.UnixFd(write)])
        finally:
            os.close(write)
            thread.join()
            os.close(read)
        return Screenshot(int(meta["width"]), int(meta["height"]), int(meta["stride"]), data)


class Input:
    """The fake keyboard and pointer (kwin_fake_input), fed through its FIFO; each command waits for its answer."""

    def __init__(self, work):
        self.fifo = open(Path(work) / "input", "w", buffering=1)
        self.answers = Path(work) / "input.out"

    def command(self, text):
        before = len(self.answers.read_text().splitlines())
        self.fifo.write(text + "\n")
        answer = wait_until(5, lambda: self.answers.read_text().splitlines()[before:])
        return bool(answer) and answer[0] == "ok"

    def keys(self, *names):
        return self.command("key " + " ".join(names))

    def click(self, x, y, button="left"):
        return self.command(f"move {x:.0f} {y:.0f}") and self.command(f"click {button}")


class Program:
    """One run of the program on KWin's Wayland display."""

    def __init__(self, brevolo, args, log_path):
        self.log_path = log_path
        self.started_ms = now_ms()
        self.log = open(log_path, "w")
        self.process = subprocess.Popen([brevolo, *args], stdout=self.log, stderr=subprocess.STDOUT)
        self.pid = self.process.pid

    def end_status(self, seconds):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def stack(self):
        """Every thread's stack of the running program, from gdb."""
        if not shutil.which("gdb"):
            return "(gdb is not installed)"
        result = subprocess.run(["gdb", "-p", str(self.pid), "-batch", "-nx", "-ex", "thread apply all bt"],
                                capture_output=True, text=True, timeout=60)
        return result.stdout + result.stderr

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()

    def output(self):
        return Path(self.log_path).read_text(errors="replace")


class Tray:
    """Plasma's system tray as its watcher lists it, and the program's item read as the tray reads it."""

    def __init__(self, bus):
        self.bus = bus

    def items(self):
        """The watcher's list of items; None when it does not answer within 25 s."""
        try:
            return [str(i) for i in self.bus.call_blocking(
                WATCHER, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get", "ss",
                [WATCHER, "RegisteredStatusNotifierItems"], timeout=25)]
        except dbus.DBusException:
            return None

    def pid_of(self, name):
        try:
            return int(self.bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                              "GetConnectionUnixProcessID", "s", [name]))
        except dbus.DBusException:
            return None

    def item_of(self, pid):
        """The watcher's entry of the program's item ("connection/path"), or None."""
        return next((i for i in self.items() or [] if self.pid_of(i.partition("/")[0]) == pid), None)

    def items_offered_by(self, pid):
        """The paths under which the connections of process `pid` offer a status notifier item."""
        found = []
        for name in self.bus.list_names():
            if str(name).startswith(":") and self.pid_of(str(name)) == pid:
                try:
                    self.bus.call_blocking(str(name), "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                                           "ss", ["org.kde.StatusNotifierItem", "Id"], timeout=5)
                    found.append(f"{name}/StatusNotifierItem")
                except dbus.DBusException:
                    pass
        return found

    def properties(self, entry):
        service, _, path = entry.partition("/")
        values = self.bus.call_blocking(service, "/" + path, "org.freedesktop.DBus.Properties", "GetAll", "s",
                                        ["org.kde.StatusNotifierItem"])
        result = {str(k): v for k, v in values.items()}
        icon, pixmaps, title, text = result.get("ToolTip", ("", [], "", ""))
        result["ToolTip"] = {"title": str(title), "text": str(text)}
        return {k: (str(v) if isinstance(v, (dbus.String, dbus.ObjectPath)) else v) for k, v in result.items()}


class BusMonitor:
    """What passes on the session bus between the program and Plasma, as dbus-monitor sees it: the launcher-entry
    progress, the tray watcher's announcements and the notification calls."""

    RULES = ["type='signal',interface='com.canonical.Unity.LauncherEntry'",
             "interface='org.kde.StatusNotifierWatcher'",
             "type='method_call',interface='org.freedesktop.Notifications'"]

    def __init__(self, path):
        self.path = Path(path)
        self.out = open(self.path, "w")
        self.process = subprocess.Popen(["dbus-monitor", "--session", *self.RULES], stdout=self.out,
                                        stderr=subprocess.STDOUT)

    def messages(self):
        """(wall-clock ms, member, the message's text) of every message seen so far."""
        found = []
        for block in re.split(r"^(?=(?:signal|method call|method return|error) time=)", self.path.read_text(),
                              flags=re.M):
            head = re.match(r"(?:signal|method call|method return|error) time=([0-9.]+) .*?(?:member=(\w+))?$",
                            block.split("\n", 1)[0])
            if head:
                found.append((float(head.group(1)) * 1000.0, head.group(2), block))
        return found

    def first(self, member, after=0.0):
        return next(((t, text) for t, m, text in self.messages() if m == member and t >= after), (None, None))

    def progress(self):
        """(wall-clock ms, share) of every visible progress the program sent."""
        sent = []
        for t, member, text in self.messages():
            share = re.search(r'"progress"\s+variant\s+double\s+([-0-9.e]+)', text)
            visible = re.search(r'"progress-visible"\s+variant\s+boolean\s+(\w+)', text)
            if member == "Update" and share and visible and visible.group(1) == "true":
                sent.append((t, float(share.group(1))))
        return sent

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.out.close()


def task_progress(shot, panel):
    """The share of the task button that Plasma's progress fill covers, read along a row near the panel's top edge
    (above the icon): the fill is the green run, the rest of the button the run after it that differs from the
    panel's own colour. None when no fill is drawn."""
    x0, y0, w, _ = panel
    y = y0 + 2
    background = shot.pixel(x0 + w // 2, y)
    row = [shot.pixel(x, y) for x in range(x0, x0 + w // 2)]
    fill = [i for i, (r, g, b) in enumerate(row) if g - r > 40]
    if not fill:
        return None
    start, end = fill[0], fill[-1]
    rest = end + 1
    while rest < len(row) and max(abs(a - b) for a, b in zip(row[rest], background)) > 6:
        rest += 1
    return (end - start + 1) / (rest - start)


def first(events, event, predicate=lambda e: True, after=0.0):
    return next((e for e in events if e["event"] == event and e.get("t", 0) >= after and predicate(e)), None)


class Runs:
    def __init__(self, brevolo, listen, record_script, work, pictures, scripts):
        self.brevolo = brevolo
        self.listen = listen
        self.record_script = record_script
        self.work = Path(work)
        self.pictures = Path(pictures)
        self.bus = dbus.SessionBus()
        self.kwin = KWin(self.bus, work, scripts)
        self.tray = Tray(self.bus)
        self.input = Input(work)
        self.report = Report()
        self.settings = Path(os.environ["XDG_CONFIG_HOME"]) / "Vantreo" / "Brev.conf"
        self.timings = []
        self.plasma_pid = None
        self.monitor = BusMonitor(self.work / "bus-monitor.log")

    # --- shared steps ------------------------------------------------------------------------------------------
    def plasma_ready(self):
        """Plasma's shell is up: its panel is on screen and it owns the tray's watcher and the notifications."""
        started = time.monotonic()
        names = ("org.kde.KWin", "org.kde.plasmashell", WATCHER, "org.freedesktop.Notifications")
        owned = wait_until(60, lambda: all(self.bus.name_has_owner(n) for n in names), interval=0.2)
        if not self.report.check(owned, "KWin and Plasma's shell own their names (watcher, notifications)",
                                 str({n: self.bus.name_has_owner(n) for n in names})):
            return False
        probe = self.kwin.start_probe()
        if not self.report.check(probe, "the KWin probe script runs"):
            return False
        panel = wait_until(30, lambda: next((w for w in self.kwin.windows() if w["dock"]), None), interval=0.5)
        if not self.report.check(panel, "Plasma's panel is on screen"):
            return False
        self.plasma_pid = panel["pid"]
        # A plain desktop behind the windows, so that the screenshots show them and stay small.
        try:
            self.bus.call_blocking("org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript", "s",
                                   [PLAIN_DESKTOP])
        except dbus.DBusException as e:
            Report.note(f"the desktop keeps its wallpaper: {e}")
        # A session at rest has shown notifications before: Plasma builds its popup the first time one comes, which
        # takes both cores for a while on this machine and would fall on the first alert (and on its chime).
        notifications = dbus.Interface(self.bus.get_object("org.freedesktop.Notifications",
                                                           "/org/freedesktop/Notifications"),
                                       "org.freedesktop.Notifications")
        since = now_ms()
        note = notifications.Notify("Brevolo test", 0, "", "Session started", "", [], {}, 0)
        shown = wait_until(10, lambda: self.kwin.first(
            "window-created", lambda e: e["pid"] == self.plasma_pid and (e["notification"] or e["criticalNotification"]),
            after=since))
        notifications.CloseNotification(note)
        gone = shown and wait_until(5, lambda: self.kwin.first("window-gone", lambda e: e["id"] == shown["id"]))
        self.report.check(shown and gone, "Plasma shows a first notification and withdraws it")
        Report.note(f"Plasma ready {time.monotonic() - started:.1f} s after this script started; panel at "
                    f"{panel['frame']}")
        self.started = started
        return True

    def watcher_ready(self):
        """The tray's watcher lives in KDE's module daemon, which runs the configuration updates of a new user
        (kconf_update) when it starts and answers nothing for seconds meanwhile: an item registered then is
        announced only afterwards. A user's session has long been up when a tea is made; the runs that look at
        the tray wait for it."""
        asked = time.monotonic()
        answered = self.tray.items() is not None
        self.report.check(answered, "the tray's watcher answers")
        Report.note(f"the watcher answered {time.monotonic() - self.started:.1f} s after this script started, "
                    f"after {time.monotonic() - asked:.1f} s of waiting")
        return answered

    def begin(self, title):
        """A run's heading; its lines count their time from its program's start."""
        self.report.t0 = None
        print(f"# {title}", flush=True)

    def start(self, label, args):
        shutil.rmtree(self.settings.parent, ignore_errors=True)
        self.kwin.events()
        self.report.t0 = now_ms()
        return Program(self.brevolo, args, self.work / f"program-{label}.log")

    def program_windows(self, program):
        return [w for w in self.kwin.windows() if w["pid"] == program.pid]

    def counting(self, label, program):
        """The main window while counting; its record, or None."""
        main = wait_until(15, lambda: self.kwin.first("window-created", lambda e: e["pid"] == program.pid))
        if not self.report.check(main, f"{label}: the main window appears"):
            return None
        counting = wait_until(5, lambda: next((w for w in self.program_windows(program) if w["id"] == main["id"] and
                                               w["minimized"] and COUNTING_TITLE.match(w["title"])), None))
        self.report.check(counting, f"{label}: while counting the main window is minimised, titled "
                                    f"'{(counting or main)['title']}'", json.dumps(self.program_windows(program)))
        self.report.check(main["desktopFile"] == APP_ID,
                          f"{label}: KWin knows the window by the desktop entry {main['desktopFile']}")
        return main

    def alert(self, label, program, main):
        """The alert window's first report, once KWin has it; None if it never comes."""
        alert = wait_until(15, lambda: self.kwin.first("window-created",
                                                       lambda e: e["pid"] == program.pid and e["id"] != main["id"]))
        self.report.check(alert, f"{label}: the alert window appears")
        return alert

    def popup(self, program):
        """Plasma's notification popup for the alert: its first report."""
        return wait_until(5, lambda: self.kwin.first(
            "window-created", lambda e: e["pid"] == self.plasma_pid and (e["criticalNotification"] or e["notification"]),
            after=program.started_ms))

    def deadline(self, main):
        """The earliest moment the deadline can have been, in wall-clock ms: the title shows 00:01 from the first
        tick (every 200 ms) a second before the deadline, and 00:00 from the first tick at or after it."""
        def titled(text):
            return self.kwin.first("title", lambda e: e["id"] == main["id"] and text in e["title"])
        one, zero = titled("[00:01]"), titled("[00:00]")
        if not one or not zero:
            return None
        return max(one["t"] + 800.0, zero["t"] - 200.0)

    def latest(self, window):
        """What the probe last reported of `window` (a window's record): no script runs for it, see focused()."""
        reports = [e for e in self.kwin.events() if e.get("id") == window["id"] and "frame" in e]
        return reports[-1] if reports else window

    def focused(self, window_id):
        """Whether KWin has given the window the focus, from the probe's record: no script is run, so that KWin
        has its time for the alert's drawing and the chime plays undisturbed (one-shot scripts polled while the
        chime began stretched its notes on this two-core machine)."""
        state = [e["active"] for e in self.kwin.events()
                 if e.get("id") == window_id and e["event"] in ("window-created", "focus")]
        return bool(state) and state[-1]

    def to_alert(self, label, program, recording):
        """A countdown from its start to the alert, Plasma's popup and the first sound, with the checks on the way:
        (main window, alert window, popup) records, or None when the run cannot go on."""
        main = self.counting(label, program)
        alert = main and self.alert(label, program, main)
        if not alert:
            return None
        popup = self.popup(program)
        deadline = self.deadline(main)
        self.report.check(popup and popup["criticalNotification"],
                          f"{label}: Plasma shows its popup for our notification as critical", json.dumps(popup))
        self.report.check(wait_until(3, lambda: self.focused(alert["id"])), f"{label}: the alert window has the focus",
                          json.dumps(self.program_windows(program)))
        heard = wait_until(3, recording.heard_ms)
        self.report.check(heard is not None, f"{label}: a sound is heard")
        notify, _ = self.monitor.first("Notify", after=program.started_ms)
        if deadline and popup:
            row = {"run": label, "alert": alert["t"] - deadline, "popup": popup["t"] - deadline,
                   "notify": notify - deadline if notify else None,
                   "sound": heard - deadline if heard is not None else None}
            self.timings.append(row)
            Report.note(f"{label}: from the deadline (at the earliest) the alert window comes after "
                        f"{row['alert']:.0f} ms, the program's Notify call after "
                        + (f"{row['notify']:.0f} ms" if row["notify"] is not None else "-")
                        + f", Plasma's popup after {row['popup']:.0f} ms, the first sound after "
                        + (f"{row['sound']:.0f} ms" if row["sound"] is not None else "-"))
        a, m = self.latest(alert), self.latest(main)
        x, y, w, h = a["frame"]
        Report.note(f"{label}: the alert at {a['frame']} (its centre {x + w / 2:.0f}, {y + h / 2:.0f}; the screen's "
                    f"{SCREEN[0] / 2:.0f}, {SCREEN[1] / 2:.0f}), decorated {not a['noBorder']}, keep-above "
                    f"{a['keepAbove']}, minimisable {a['minimizable']}; the main window minimised {m['minimized']}")
        return main, alert, popup

    def ended(self, label, program, status_wanted=0):
        """The program's end within 10 s; one that stays is reported with its stack, the window list and its
        log, then killed."""
        status = program.end_status(10)
        if status is None:
            stack = program.stack()
            windows = json.dumps(self.program_windows(program), indent=1)
            hang = self.pictures / f"kde-plasma-hang-{label}.txt"
            self.pictures.mkdir(parents=True, exist_ok=True)
            hang.write_text(f"stack:\n{stack}\nwindows:\n{windows}\nlog:\n{program.output()}\n")
            Report.note(f"{label}: the program is still running 10 s after its dismissal; kept in {hang}:\n{stack}\n"
                        f"windows: {windows}")
            program.stop()
        return self.report.check(status == status_wanted, f"{label}: the program ends with status {status}",
                                 program.output())

    def withdrawn(self, label, popup, since):
        gone = wait_until(3, lambda: self.kwin.first("window-gone", lambda e: e["id"] == popup["id"]))
        closed, _ = self.monitor.first("CloseNotification", after=since - 100)
        self.report.check(gone, f"{label}: Plasma's popup is withdrawn"
                          + (f" {gone['t'] - since:.0f} ms after the dismissal" if gone else "")
                          + (f" (the program's CloseNotification after {closed - since:.0f} ms)" if closed else ""))

    def item_gone(self, label, program):
        # The watcher hears of it when the item's connection closes; on a busy machine that takes a few seconds.
        self.report.check(wait_until(6, lambda: self.tray.item_of(program.pid) is None),
                          f"{label}: the tray item is gone", str(self.tray.items()))

    def heard(self, label, recording, shown_ms, ok_ms):
        passed, output = recording.check(shown_ms, ok_ms)
        for line in output.strip().splitlines():
            Report.note(line)
        self.report.check(passed, f"{label}: the chime is heard with the alert and ends with the dismissal")

    def picture(self, label, name, shot=None, crop=None):
        """The screen as KWin shows it (or `shot`), into the pictures folder; returns the shot."""
        shot = shot or self.kwin.screenshot()
        self.pictures.mkdir(parents=True, exist_ok=True)
        shot.save(self.pictures / name, crop)
        Report.note(f"{label}: screenshot {name}")
        return shot

    def tray_icon(self, shot):
        """Where the program's item is drawn in the panel's tray: the centre of its cup, or None."""
        panel = next((w for w in self.kwin.windows() if w["dock"]), None)
        if not panel:
            return None
        x, y, w, h = panel["frame"]
        # The tray sits right of the task manager, whose button shows the same cup: only the right half.
        found = shot.find(CUP_BLUE, (x + w // 2, y, w - w // 2, h))
        return found and (found[0], found[1])

    @staticmethod
    def badge_face(shot, icon):
        """How many pixels of the badge's white face the tray draws around the cup at `icon`: fewer as the pie
        grows, none once it is full (nothing else there is pure white)."""
        x, y = int(icon[0]), int(icon[1])
        return sum(1 for py in range(y - 14, y + 15) for px in range(x - 14, x + 15)
                   if 0 <= px < shot.width and 0 <= py < shot.height and min(shot.pixel(px, py)) >= 250)

    def check_item(self, label, program):
        """The watcher lists the item; its properties as the tray reads them. The properties, or None."""
        entry = wait_until(5, lambda: self.tray.item_of(program.pid))
        if not self.report.check(entry, f"{label}: Plasma's watcher lists the program's item", str(self.tray.items())):
            return None
        props = self.tray.properties(entry)
        icons = Path(props.get("IconThemePath", "")) / "hicolor" / "scalable" / "apps"
        name = props.get("IconName", "")
        self.report.check(props.get("Id") == "brevolo" and props.get("Title") == "Brevolo" and
                          props.get("Status") == "Active" and props.get("ToolTip", {}).get("title") == "Brevolo",
                          f"{label}: item {entry}: Id {props.get('Id')}, Title {props.get('Title')}, Status "
                          f"{props.get('Status')}", json.dumps(props, default=str))
        self.report.check(re.fullmatch(r"\d{2}:\d{2} left", props["ToolTip"]["text"]) and
                          re.fullmatch(r"\d{2}:\d{2}", props.get("XAyatanaLabel", "")) and
                          props["ToolTip"]["text"].startswith(props["XAyatanaLabel"]),
                          f"{label}: tooltip '{props['ToolTip']['title']}' / '{props['ToolTip']['text']}', label "
                          f"'{props.get('XAyatanaLabel')}' (guide '{props.get('XAyatanaLabelGuide')}')")
        self.report.check(name.startswith("brevolo_countdown_") and (icons / f"{name}.svg").is_file() and
                          (icons / f"{name}-symbolic.svg").is_file(),
                          f"{label}: icon {name} in {icons}, with its one-colour form")
        return props

    # --- the runs ----------------------------------------------------------------------------------------------
    def run_a(self):
        self.begin("A: brevolo 0:10 /START, the task bar and the tray while counting, OK in Plasma's popup")
        recording = Recording(self.record_script, self.listen, self.work / "run-a.s16")
        self.report.check(recording.started, "A: the sound server's output is recorded")
        bus = self.monitor
        program = self.start("a", ["0:10", "/START"])
        try:
            main = self.counting("A", program)
            if not main:
                return
            props = self.check_item("A", program)
            listed = now_ms()
            asked, _ = bus.first("RegisterStatusNotifierItem", after=program.started_ms)
            registered, _ = bus.first("StatusNotifierItemRegistered", after=program.started_ms)
            if asked and registered:
                Report.note(f"A: the program registers its item {asked - program.started_ms:.0f} ms after its start; "
                            f"the watcher announces it {registered - program.started_ms:.0f} ms after the start")
            icon = wait_until(6, lambda: self.tray_icon(self.kwin.screenshot()), interval=0.3)
            self.report.check(icon, f"A: the tray draws the item's cup (at {icon})")
            faces = []
            if icon:
                Report.note(f"A: the cup is in the tray {now_ms() - listed:.0f} ms after the watcher listed the item")
                # Plasma may show the program's own icon for a moment before it has read the item's picture; the
                # badge, its face white but for a small pie, comes within a second.
                drawn = wait_until(3, lambda: (lambda shot: self.badge_face(shot, icon) >= 25 and shot)(
                    self.kwin.screenshot()), interval=0.2)
                faces.append(self.badge_face(drawn, icon) if drawn else 0)
            # Half-way, to see the pie and the task button's progress fill at a known share.
            half = wait_until(8, lambda: self.kwin.first("title", lambda e: e["id"] == main["id"] and
                                                                            "[00:05]" in e["title"]))
            shot = self.kwin.screenshot()
            shot_at = now_ms()
            panel = next((w for w in self.kwin.windows() if w["dock"]), None)
            if panel:
                self.picture("A", "kde-plasma-counting-panel.png", shot, panel["frame"])
                fill = task_progress(shot, panel["frame"])
                sent = [u for u in bus.progress() if program.started_ms <= u[0] <= shot_at]
                self.report.check(fill is not None and sent, "A: the task manager draws a progress on the button",
                                  f"fill {fill}, sent {sent}")
                if fill is not None and sent:
                    at, share = sent[-1]
                    Report.note(f"A: the task button's fill covers {fill:.2f} of it; the last progress sent before "
                                f"the screenshot was {share:.3f}, {shot_at - at:.0f} ms before it (all sent: "
                                + ", ".join(f"{p:.2f}" for _, p in sent) + ")")
            if half:
                Report.note(f"A: the screenshot {shot_at - half['t']:.0f} ms after the title showed 00:05 of 00:10")
            if panel:
                # The fill over a second and a half: does it follow each value at once, or move towards it?
                samples = []
                until = now_ms() + 1500.0
                while now_ms() < until:
                    sample = self.kwin.screenshot()
                    at = now_ms()
                    sent = [u for u in bus.progress() if program.started_ms <= u[0] <= at]
                    fill = task_progress(sample, panel["frame"])
                    if sent and fill is not None:
                        samples.append(f"{fill:.2f} {at - sent[-1][0]:.0f} ms after {sent[-1][1]:.2f} was sent")
                Report.note("A: the task button's fill: " + "; ".join(samples))
            if icon:
                faces.append(self.badge_face(shot, icon))
            if props is None:
                return

            alerted = self.to_alert("A", program, recording)
            if not alerted:
                return
            main, alert, popup = alerted
            entry = self.tray.item_of(program.pid)
            status = entry and self.tray.properties(entry).get("Status")
            self.report.check(status == "NeedsAttention", f"A: the item asks for attention while the alert is open "
                                                          f"({status})")
            recording.wait_chime()
            shot = self.picture("A", "kde-plasma-alert.png")
            if icon:
                faces.append(self.badge_face(shot, icon))
                self.report.check(len(faces) == 3 and faces[0] > faces[1] > faces[2] == 0,
                                  f"A: the pie in the tray grows: the badge's white face {faces} pixels at the start, "
                                  f"half-way and at the end")
            if not popup:
                return
            # Plasma lays the popup's action out at its bottom right: OK's middle is 20 pixels inside that corner.
            x, y, w, h = popup["frame"]
            before = now_ms()
            self.report.check(self.input.click(x + w - 20, y + h - 20), "A: OK clicked in Plasma's popup")
            self.ended("A", program)
            self.withdrawn("A", popup, before)
            self.item_gone("A", program)
            self.heard("A", recording, alert["t"], before)
        finally:
            program.stop()
            recording.stop()

    def run_b(self):
        self.begin("B: brevolo 0:02 /START, Enter in the alert window")
        recording = Recording(self.record_script, self.listen, self.work / "run-b.s16")
        program = self.start("b", ["0:02", "/START"])
        try:
            alerted = self.to_alert("B", program, recording)
            if not alerted:
                return
            _, alert, popup = alerted
            recording.wait_chime()
            before = now_ms()
            self.report.check(self.input.keys("Return"), "B: Enter pressed")
            self.ended("B", program)
            if popup:
                self.withdrawn("B", popup, before)
            self.item_gone("B", program)
            self.heard("B", recording, alert["t"], before)
        finally:
            program.stop()
            recording.stop()

    def run_c(self):
        self.begin("C: brevolo 0:02 /START, the alert closed through the window manager")
        recording = Recording(self.record_script, self.listen, self.work / "run-c.s16")
        program = self.start("c", ["0:02", "/START"])
        try:
            alerted = self.to_alert("C", program, recording)
            if not alerted:
                return
            _, alert, popup = alerted
            recording.wait_chime()
            before = now_ms()
            self.report.check(self.kwin.close(alert["id"]), "C: KWin closes the alert window")
            self.ended("C", program)
            if popup:
                self.withdrawn("C", popup, before)
            self.item_gone("C", program)
            self.heard("C", recording, alert["t"], before)
        finally:
            program.stop()
            recording.stop()

    def run_d(self):
        self.begin("D: brevolo, keypad + + + - typed, closed by KWin")
        program = self.start("d", [])
        try:
            window = wait_until(15, lambda: next((w for w in self.program_windows(program) if w["active"]), None))
            if not self.report.check(window, "D: the idle main window appears with the focus"):
                return
            self.report.check(self.input.keys("KP_Add", "KP_Add", "KP_Add", "KP_Subtract"), "D: keypad + + + - typed")
            items = self.tray.items_offered_by(program.pid)
            self.report.check(not items, "D: the idle program puts no tray item on the bus", str(items))
            time.sleep(0.3)
            self.kwin.close(window["id"])
            self.ended("D", program)
            saved = self.settings.read_text() if self.settings.exists() else ""
            self.report.check(re.search(r"^Preset=210$", saved, re.M),
                              "D: the preset stepped from 03:00 to 03:30 and was saved", saved or "nothing saved")
        finally:
            program.stop()

    def run_e(self):
        self.begin("E: brevolo 0:30 /START, the tray item clicked, Stop from its menu in Plasma")
        program = self.start("e", ["0:30", "/START"])
        try:
            main = self.counting("E", program)
            if not main or not self.check_item("E", program):
                return
            icon = wait_until(5, lambda: self.tray_icon(self.kwin.screenshot()), interval=0.3)
            if not self.report.check(icon, "E: the item's cup is found in the panel's tray"):
                return
            since = now_ms()
            self.input.click(*icon)
            restored = wait_until(3, lambda: self.kwin.first("minimized", lambda e: e["id"] == main["id"] and
                                                             not e["minimized"], after=since))
            self.report.check(restored, "E: a click on the item brings the main window back")
            Report.note(f"E: the main window has the focus after the click: {self.focused(main['id'])}")
            since = now_ms()
            self.input.click(*icon, button="right")
            menu = wait_until(3, lambda: self.kwin.first("window-created", lambda e: e["pid"] == self.plasma_pid and
                                                         e["popup"], after=since))
            if not self.report.check(menu, "E: a right click opens the item's menu in Plasma", json.dumps(menu)):
                return
            time.sleep(0.3)
            self.picture("E", "kde-plasma-tray-menu.png", crop=(menu["frame"][0] - 40, menu["frame"][1] - 10,
                                                                 menu["frame"][2] + 80, SCREEN[1] - menu["frame"][1] + 10))
            # Two entries: Stop is the lower one.
            x, y, w, h = menu["frame"]
            self.input.click(x + w / 2, y + h * 3 / 4)
            stopped = wait_until(3, lambda: self.kwin.first("title", lambda e: e["id"] == main["id"] and
                                                            IDLE_TITLE.match(e["title"]), after=since))
            self.report.check(stopped, "E: Stop from the menu stops the countdown (the window's title is its "
                                       "caption again)")
            self.item_gone("E", program)
            self.kwin.close(main["id"])
            self.ended("E", program)
        finally:
            program.stop()


def main():
    brevolo, listen, record_script, work, pictures, scripts = sys.argv[1:7]
    # What an earlier run kept of a program that did not end belongs to that run.
    for old in Path(pictures).glob("kde-plasma-hang-*.txt"):
        old.unlink()
    recorder_out = open(Path(work) / "kwin-probe-recorder.out", "w")
    recorder = subprocess.Popen([sys.executable, str(Path(scripts) / "kwin_probe_recorder.py"),
                                 str(Path(work) / "kwin-probe.jsonl")], stdout=subprocess.PIPE, stderr=recorder_out,
                                text=True)
    try:
        if recorder.stdout.readline().strip() != "ready":
            print("FAIL the KWin probe's recorder did not start", flush=True)
            return 1
        runs = Runs(brevolo, listen, record_script, work, pictures, scripts)
        if runs.plasma_ready():
            # The runs that need no tray first, while KDE's module daemon is still busy.
            for run in (runs.run_d, runs.run_b, runs.run_c):
                run()
            if runs.watcher_ready():
                for run in (runs.run_a, runs.run_e):
                    run()
        runs.monitor.stop()
        print("timings (ms from the deadline):", json.dumps(runs.timings), flush=True)
        if runs.report.failures:
            print(f"{runs.report.failures} check(s) failed", flush=True)
            return 1
        print("all checks passed", flush=True)
        return 0
    finally:
        recorder.terminate()
        recorder.wait()


if __name__ == "__main__":
    sys.exit(main())
