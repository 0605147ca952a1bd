#!/usr/bin/env python3
"""The checks of the GNOME Shell end-to-end run: the real program in a real headless GNOME Shell, whose state is
read from the shell itself. brevolo_gnome_e2e.sh starts the shell, its buses and the sound server, then this.

Usage: gnome_shell_e2e.py BREVOLO CHIME-LISTEN SOUND-RECORD-SCRIPT WORK-FOLDER PICTURES-FOLDER

The shell is read through its own Introspect interface (the window list) and through the test's extension
brevolo-shell-probe (shell_data/), which also gives it the shell's own keyboard and pointer. Runs:
  A  "brevolo 0:02 /START": while counting the main window is minimised with the remaining time in its title;
     the banner of our notification comes within a second of the deadline with the desktop entry's name and
     icon, the message, critical urgency and OK; the chime is heard; OK in the banner ends the program with
     status 0 and the chime with it;
  B  the same with banners switched off: the banner still comes; exactly one notice for the event; OK in the
     alert window ends the program with status 0 and the chime, and withdraws the notification from the
     shell's list;
  C  the same with the user in the overview at the deadline, where no window can take the focus: still one
     notice, and the alert has the focus when the user leaves the overview; screenshots in the overview and
     after it (taken here, where nothing waits on the time);
  D  "brevolo": keypad + and - typed on the shell's keyboard step the preset, which is saved when the shell
     closes the window;
  E  "brevolo 0:05 /START": the tray item in the top bar through GNOME's AppIndicator extension: the cup with the
     pie and the remaining time as a label that follows the countdown (screenshot of the top bar); GTK finds its
     picture and, asked for a one-colour icon, its symbolic form (gtk_icon_lookup.py); it asks for attention once
     the time is up and goes when the alert is closed.
Prints one "ok"/"FAIL" line a check and the measured times; exit status 1 when a check failed.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

import dbus

from e2e_support import Recording, Report, now_ms, wait_until

APP_ID = "example.vantreo.brevolo.desktop"
APP_NAME = "Brevolo"
MESSAGE = "Your tea is prepared"
PROBE_PATH = "/example/vantreo/brevolo/ShellProbe"
PROBE_INTERFACE = "example.vantreo.brevolo.ShellProbe"
COUNTING_TITLE = re.compile(r"^Brevolo - \[\d{2}:\d{2}\]$")
# MessageTray's reason when the sender of a notification withdraws it (CloseNotification).
WITHDRAWN_BY_SENDER = 3
# The program's wait for the focus before it asks for attention, in milliseconds, with room for the shell.
FOCUS_WAIT_MS = 500 + 1000


class Shell:
    """The running GNOME Shell, read and driven over the session bus."""

    def __init__(self):
        self.bus = dbus.SessionBus()
        # The shell answers its window list and screenshots only to the names of the desktop's own portal and
        # screenshot tool, which a session's test may own.
        for name in ("org.freedesktop.impl.portal.desktop.gnome", "org.gnome.Screenshot"):
            self.bus.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
        shell = "org.gnome.Shell"
        if not wait_until(60, lambda: self.bus.name_has_owner(shell), interval=0.2):
            raise RuntimeError("GNOME Shell did not come onto the session bus")
        self.probe = dbus.Interface(self.bus.get_object(shell, PROBE_PATH, introspect=False), PROBE_INTERFACE)
        self.introspect = dbus.Interface(self.bus.get_object(shell, "/org/gnome/Shell/Introspect", introspect=False),
                                         "org.gnome.Shell.Introspect")
        self.screenshots = dbus.Interface(self.bus.get_object(shell, "/org/gnome/Shell/Screenshot",
                                                              introspect=False), "org.gnome.Shell.Screenshot")
        self.log = []

    def windows(self):
        return json.loads(self.probe.Windows())

    def window_list(self):
        """The shell's Introspect.GetWindows: id -> properties."""
        return {int(k): {str(p): v for p, v in props.items()} for k, props in self.introspect.GetWindows().items()}

    def tray(self):
        return json.loads(self.probe.Tray())

    def events(self):
        """Everything the probe has logged so far."""
        self.log += json.loads(self.probe.Events())
        return self.log

    def settle(self):
        return json.loads(self.probe.Settle())

    def type_keys(self, *keys):
        return bool(self.probe.TypeKeys(dbus.Array(keys, signature="s")))

    def click_banner_button(self, label):
        return bool(self.probe.ClickBannerButton(label))

    def activate(self, window_id):
        return bool(self.probe.ActivateWindow(dbus.UInt64(window_id)))

    def close(self, window_id):
        return bool(self.probe.CloseWindow(dbus.UInt64(window_id)))

    def screenshot(self, path):
        done, _ = self.screenshots.Screenshot(False, False, str(path))
        return bool(done)

    def indicators(self):
        """The AppIndicator extension's items in the top bar."""
        return json.loads(self.probe.Indicators())

    def extension_state(self, uuid):
        """The shell's state of an extension: 1 when it is on."""
        info = self.bus.call_blocking("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell.Extensions",
                                      "GetExtensionInfo", "s", [uuid])
        return float(info.get("state", 0))


class Program:
    """One run of the program on the shell's Wayland display."""

    def __init__(self, brevolo, args, log_path):
        self.log_path = log_path
        self.started_ms = now_ms()
        self.log = open(log_path, "w")
        self.process = subprocess.Popen([brevolo, *args], stdout=self.log, stderr=subprocess.STDOUT)
        self.pid = self.process.pid

    def windows(self, shell):
        return [w for w in shell.windows() if w["pid"] == self.pid]

    def end_status(self, seconds):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()

    def output(self):
        return Path(self.log_path).read_text(errors="replace")


def first(events, event, predicate=lambda e: True, after=0.0):
    return next((e for e in events if e["event"] == event and e["t"] >= after and predicate(e)), None)


def our_notices(tray):
    """Every notification in the shell's list, as (source title, notification title)."""
    return [(s["title"], n["title"]) for s in tray["sources"] for n in s["notifications"]]


class Runs:
    def __init__(self, brevolo, listen, record_script, work, pictures):
        self.brevolo = brevolo
        self.listen = listen
        self.record_script = record_script
        self.work = Path(work)
        self.pictures = Path(pictures)
        self.shell = Shell()
        self.report = Report()
        self.settings = Path(os.environ["XDG_CONFIG_HOME"]) / "Vantreo" / "Brev.conf"
        self.timings = []

    # --- shared steps ------------------------------------------------------------------------------------------
    def settle(self):
        """Leaves the overview and dismisses the notices of the shell's start, as a user's session at rest."""
        def try_settle():
            try:
                return {"dismissed": self.shell.settle()}
            except dbus.DBusException:
                return None  # the probe is not there yet
        settled = wait_until(60, try_settle, interval=0.2)
        if not self.report.check(settled is not None, "the shell runs with the test's probe"):
            return False
        quiet = wait_until(5, lambda: (lambda t: not t["overview"] and not t["sources"] and not t["banner"])(
            self.shell.tray()))
        dismissed = [n["title"] for s in settled["dismissed"] for n in s["notifications"]]
        return self.report.check(quiet, f"the shell settled: overview left, start-up notices dismissed {dismissed}",
                                 json.dumps(self.shell.tray()))

    def start(self, label, args):
        shutil.rmtree(self.settings.parent, ignore_errors=True)
        self.shell.events()
        return Program(self.brevolo, args, self.work / f"program-{label}.log")

    def counting(self, label, program):
        """The main window while counting; its id, or None."""
        main = wait_until(15, lambda: program.windows(self.shell))
        if not self.report.check(main, f"{label}: the main window appears in the shell"):
            return None
        main_id = main[0]["id"]
        counting = wait_until(3, lambda: next((w for w in program.windows(self.shell) if w["id"] == main_id and
                                               w["minimized"] and COUNTING_TITLE.match(w["title"] or "")), None))
        listed = self.shell.window_list().get(main_id, {})
        self.report.check(counting and listed.get("is-hidden") and COUNTING_TITLE.match(listed.get("title", "")),
                          f"{label}: while counting the main window is minimised, titled "
                          f"'{listed.get('title')}'", f"probe {counting}, window list {listed}")
        self.report.check(listed.get("app-id") == APP_ID,
                          f"{label}: the shell knows the window as {listed.get('app-id')}", f"{listed}")
        return main_id

    def alert(self, label, program, main_id):
        """The alert window once the shell has drawn it: its probe record, or None."""
        alert = wait_until(10, lambda: next((w for w in program.windows(self.shell) if w["id"] != main_id), None))
        if not self.report.check(alert, f"{label}: the alert window appears"):
            return None
        shown = wait_until(5, lambda: first(self.shell.events(), "window-shown", lambda e: e["id"] == alert["id"]))
        self.report.check(shown, f"{label}: the shell draws the alert window")
        return shown

    def deadline(self, main_id):
        """The earliest moment the deadline can have been, in wall-clock ms: the title shows 00:01 from the first
        tick (every 200 ms) a second before the deadline, and 00:00 from the first tick at or after it."""
        events = self.shell.events()

        def titled(text):
            return first(events, "title", lambda e: e["id"] == main_id and text in (e["title"] or ""))
        one, zero = titled("[00:01]"), titled("[00:00]")
        if not one or not zero:
            return None
        return max(one["t"] + 800.0, zero["t"] - 200.0)

    def notice(self, program, seconds=5):
        """The probe's record of the program's notification arriving in the shell's list."""
        return wait_until(seconds, lambda: first(
            self.shell.events(), "notification-added",
            lambda e: e["source"] == APP_NAME and e["title"] == MESSAGE, after=program.started_ms))

    def banner(self, program, state="SHOWN", seconds=5):
        """The probe's record of the program's banner reaching `state`."""
        return wait_until(seconds, lambda: first(
            self.shell.events(), "banner",
            lambda e: e["state"] == state and e["source"] == APP_NAME and e["title"] == MESSAGE,
            after=program.started_ms))

    def one_notice(self, label, program, appeared):
        """Past the program's wait for the focus, the shell holds exactly one notice: ours."""
        time.sleep(max(0.0, (appeared["t"] + FOCUS_WAIT_MS - now_ms()) / 1000.0))
        notices = our_notices(self.shell.tray())
        attention = [e for e in self.shell.events() if e["event"] in ("demands-attention", "marked-urgent")
                     and e["t"] >= program.started_ms]
        self.report.check(notices == [(APP_NAME, MESSAGE)] and not attention,
                          f"{label}: exactly one notice for the event, and no window asked for attention",
                          f"notices {notices}, attention {attention}")

    def pressed(self, event, since):
        """When the shell's virtual keyboard or pointer pressed OK (the probe's "key" or "click"), as the shell
        logged it; on a busy machine that can be well after the test asked for it."""
        press = first(self.shell.events(), event, after=since)
        if press and event == "click" and not (press["over"] and press["down"]):
            Report.note(f"the pointer did not reach the button in time: {press}")
        return press["t"] if press else since

    def ended(self, label, program, status_wanted=0):
        status = program.end_status(10)
        if status is None:
            program.stop()
        return self.report.check(status == status_wanted, f"{label}: the program ends with status {status}",
                                 program.output())

    def heard(self, label, recording, shown_ms, ok_ms):
        passed, output = recording.check(shown_ms, ok_ms)
        for line in output.strip().splitlines():
            Report.note(line)
        self.report.check(passed, f"{label}: the chime is heard with the alert and ends with OK")
        return output

    def timing(self, label, deadline, arrived, showing, shown_fully, heard_ms):
        row = {"run": label, "deadline": deadline, "notification": arrived["t"] - deadline,
               "banner_showing": showing["t"] - deadline,
               "banner_shown": shown_fully["t"] - deadline,
               "sound": heard_ms - deadline if heard_ms is not None else None}
        self.timings.append(row)
        Report.note(f"{label}: from the deadline (at the earliest) the notification reaches the shell after "
                    f"{row['notification']:.0f} ms, its banner comes on screen after {row['banner_showing']:.0f} ms "
                    f"and is fully in after {row['banner_shown']:.0f} ms; the first sound after "
                    + (f"{row['sound']:.0f} ms" if row["sound"] is not None else "-"))

    def to_banner(self, label, program, recording):
        """A countdown from its start to our banner and the first sound, with the checks on the way: the probe's
        record of the alert's first drawing in the shell, or None when the run cannot go on."""
        main_id = self.counting(label, program)
        shown = main_id and self.alert(label, program, main_id)
        if not shown:
            return None
        arrived = self.notice(program)
        showing = self.banner(program, "SHOWING")
        shown_fully = self.banner(program)
        deadline = self.deadline(main_id)
        if not self.report.check(arrived and showing and shown_fully and deadline,
                                 f"{label}: the shell shows our banner"):
            return None
        self.report.check(showing["t"] - deadline <= 1000.0,
                          f"{label}: the banner comes on screen {showing['t'] - deadline:.0f} ms after the deadline")
        heard = wait_until(3, recording.heard_ms)
        self.report.check(heard is not None, f"{label}: a sound is heard")
        self.timing(label, deadline, arrived, showing, shown_fully, heard)
        windows = {w["id"]: w for w in self.shell.windows()}
        alert, main = windows.get(shown["id"], {}), windows.get(main_id, {})
        Report.note(f"{label}: the alert window: focused {alert.get('focused')}, above {alert.get('above')}, "
                    f"at {alert.get('frame')}; the main window minimised {main.get('minimized')}")
        return shown

    def picture(self, label, name):
        """The whole screen as the shell shows it, into the pictures folder."""
        path = self.work / name
        if self.report.check(self.shell.screenshot(path), f"{label}: screenshot {name}"):
            self.pictures.mkdir(parents=True, exist_ok=True)
            shutil.copy(path, self.pictures / name)

    def set_banners(self, shown):
        subprocess.run(["gsettings", "set", "org.gnome.desktop.notifications", "show-banners",
                        "true" if shown else "false"], check=True)
        return wait_until(5, lambda: self.shell.tray()["showBanners"] == shown)

    # --- the runs ----------------------------------------------------------------------------------------------
    def run_a(self):
        print("# A: brevolo 0:02 /START, OK in the banner", flush=True)
        recording = Recording(self.record_script, self.listen, self.work / "run-a.s16")
        self.report.check(recording.started, "A: the sound server's output is recorded")
        program = self.start("a", ["0:02", "/START"])
        try:
            shown = self.to_banner("A", program, recording)
            if not shown:
                return
            tray = self.shell.tray()
            ours = [s for s in tray["sources"] if s["appId"] == APP_ID]
            source = ours[0] if ours else {}
            notification = (source.get("notifications") or [{}])[0]
            icons = Path(os.environ["BREVOLO_E2E_ICONS"])
            self.report.check(source.get("title") == APP_NAME and source.get("appIcon") == "brevolo" and
                              str(source.get("appIconFile", "")).startswith(str(icons)),
                              f"A: the notification comes from the desktop entry: '{source.get('title')}', icon "
                              f"{source.get('appIconFile')}", json.dumps(tray))
            self.report.check(notification.get("title") == MESSAGE and notification.get("urgency") == "CRITICAL"
                              and notification.get("actions") == ["OK"] and
                              str(notification.get("iconFile", "")).startswith(str(icons)),
                              f"A: '{notification.get('title')}', urgency {notification.get('urgency')}, actions "
                              f"{notification.get('actions')}", json.dumps(tray))
            self.report.check(tray["banner"] and tray["banner"]["buttons"] == ["OK"] and tray["banner"]["expanded"],
                              "A: the banner shows the OK button", json.dumps(tray["banner"]))
            # OK while the chime rings, after its four notes; run B, on the same desktop, counts the notices.
            recording.wait_chime()

            before = now_ms()
            self.report.check(self.shell.click_banner_button("OK"), "A: OK pressed in the banner")
            ok_ms = self.pressed("click", before)
            self.ended("A", program)
            self.report.check(wait_until(3, lambda: not our_notices(self.shell.tray())),
                              "A: no notice is left", json.dumps(self.shell.tray()))
            self.heard("A", recording, shown["t"], ok_ms)
        finally:
            program.stop()
            recording.stop()

    def run_b(self):
        print("# B: banners switched off, OK in the alert window", flush=True)
        self.report.check(self.set_banners(False), "B: banners switched off (show-banners false)")
        recording = Recording(self.record_script, self.listen, self.work / "run-b.s16")
        program = self.start("b", ["0:02", "/START"])
        try:
            shown = self.to_banner("B", program, recording)
            if not shown:
                return
            self.one_notice("B", program, shown)
            recording.wait_chime()
            alert = next((w for w in self.shell.windows() if w["id"] == shown["id"]), {})
            if not alert.get("focused"):
                Report.note("B: the alert window has no focus; picked as a user would")
                self.shell.activate(shown["id"])
            self.report.check(wait_until(3, lambda: any(w["id"] == shown["id"] and w["focused"]
                                                        for w in self.shell.windows())),
                              "B: the alert window has the focus")
            before = now_ms()
            self.shell.type_keys("Return")
            ok_ms = self.pressed("key", before)
            self.ended("B", program)
            withdrawn = wait_until(3, lambda: first(self.shell.events(), "notification-gone",
                                                    lambda e: e["source"] == APP_NAME, after=ok_ms - 100))
            self.report.check(withdrawn and withdrawn["reason"] == WITHDRAWN_BY_SENDER,
                              "B: the program withdrew its notification from the shell's list",
                              json.dumps(withdrawn))
            self.report.check(not our_notices(self.shell.tray()), "B: no notice is left",
                              json.dumps(self.shell.tray()))
            self.heard("B", recording, shown["t"], ok_ms)
        finally:
            program.stop()
            recording.stop()
            self.set_banners(True)

    def run_c(self):
        print("# C: the user in the overview at the deadline", flush=True)
        program = self.start("c", ["0:02", "/START"])
        try:
            main_id = self.counting("C", program)
            if not main_id:
                return
            self.shell.type_keys("Super_L")
            self.report.check(wait_until(3, lambda: self.shell.tray()["overview"]), "C: the overview is shown")
            alert = wait_until(10, lambda: next((w for w in program.windows(self.shell) if w["id"] != main_id),
                                                None))
            if not self.report.check(alert, "C: the alert window appears"):
                return
            banner = self.banner(program, seconds=8)
            deadline = self.deadline(main_id)
            self.report.check(banner, "C: the shell shows our banner over the overview")
            if banner and deadline:
                Report.note(f"C: the banner is shown {banner['t'] - deadline:.0f} ms after the deadline")
            appeared = first(self.shell.events(), "window-created", lambda e: e["id"] == alert["id"])
            if appeared:
                self.one_notice("C", program, appeared)
            focused = next((w["focused"] for w in self.shell.windows() if w["id"] == alert["id"]), None)
            Report.note(f"C: in the overview the alert window has the focus: {focused}")
            self.picture("C", "gnome-shell-alert-overview.png")
            self.shell.type_keys("Escape")
            self.report.check(wait_until(3, lambda: not self.shell.tray()["overview"] and any(
                w["id"] == alert["id"] and w["focused"] for w in self.shell.windows())),
                "C: leaving the overview gives the alert window the focus")
            self.picture("C", "gnome-shell-alert.png")
            self.report.check(our_notices(self.shell.tray()) == [(APP_NAME, MESSAGE)],
                              "C: still exactly one notice", json.dumps(self.shell.tray()))
            self.shell.type_keys("Return")
            self.ended("C", program)
        finally:
            program.stop()

    def run_d(self):
        print("# D: brevolo, keypad + + + - typed on the shell's keyboard, closed by the shell", flush=True)
        program = self.start("d", [])
        try:
            window = wait_until(15, lambda: next((w for w in program.windows(self.shell) if w["focused"]), None))
            if not self.report.check(window, "D: the idle main window appears with the focus"):
                return
            self.report.check(self.shell.type_keys("KP_Add", "KP_Add", "KP_Add", "KP_Subtract"),
                              "D: keypad + + + - typed")
            time.sleep(0.3)
            self.shell.close(window["id"])
            self.ended("D", program)
            saved = self.settings.read_text() if self.settings.exists() else ""
            self.report.check(re.search(r"^Preset=210$", saved, re.M),
                              "D: the preset stepped from 03:00 to 03:30 and was saved", saved or "nothing saved")
        finally:
            program.stop()

    def run_e(self):
        print("# E: brevolo 0:05 /START, the tray item in the top bar", flush=True)
        uuid = "ubuntu-appindicators@ubuntu.com"
        state = wait_until(10, lambda: self.shell.extension_state(uuid) == 1.0)
        if not self.report.check(state, f"E: the AppIndicator extension is on ({self.shell.extension_state(uuid)})"):
            return
        program = self.start("e", ["0:05", "/START"])
        try:
            main_id = self.counting("E", program)
            if not main_id:
                return

            def ours():
                return next((i for i in self.shell.indicators() if i["id"] == "brevolo" and i["shown"]), None)
            # The extension loads the icon after it has shown the item.
            item = wait_until(5, lambda: (lambda i: i and i["icon"] and i)(ours()))
            if not self.report.check(item, "E: the top bar shows the program's item", json.dumps(self.shell.indicators())):
                return
            self.report.check(re.fullmatch(r"\d{2}:\d{2}", item["label"] or "") and
                              "brevolo_countdown_" in (item["icon"] or "") and item["status"] == "Active",
                              f"E: the item shows the label '{item['label']}' beside its icon {item['icon']}",
                              json.dumps(item))
            # The same pictures as a GTK tray looks them up: the one shown, and the one-colour form GTK recolours.
            icon = Path(item["icon"] or "/")
            lookup = subprocess.run([sys.executable, str(Path(__file__).parent / "gtk_icon_lookup.py"),
                                     str(icon.parents[3]), icon.stem], capture_output=True, text=True)
            found = json.loads(lookup.stdout or "{}")
            self.report.check(found.get("panel") == str(icon) and
                              found.get("symbolic") == str(icon.with_name(icon.stem + "-symbolic.svg")) and
                              found.get("recoloured") and found.get("opaque", 0) > 20 and
                              found.get("white") == found.get("opaque"),
                              f"E: GTK finds the picture for the top bar and, asked for a one-colour icon, the "
                              f"symbolic form, which it paints in the panel's colour ({found.get('white')} of "
                              f"{found.get('opaque')} pixels)", lookup.stdout + lookup.stderr)
            labels = []
            until = time.monotonic() + 2.3
            while time.monotonic() < until:
                now = ours()
                if now and (not labels or labels[-1] != now["label"]):
                    labels.append(now["label"])
                time.sleep(0.1)
            self.report.check(len(labels) >= 2 and labels == sorted(labels, reverse=True),
                              f"E: the label follows the countdown: {labels}")
            shot = self.work / "gnome-shell-tray-full.png"
            if self.report.check(self.shell.screenshot(shot), "E: screenshot of the top bar"):
                self.pictures.mkdir(parents=True, exist_ok=True)
                # The top bar's right part (32 pixels high), with the item, its label and the system menu.
                subprocess.run(["convert", str(shot), "-crop", "324x32+700+0", "+repage",
                                str(self.pictures / "gnome-shell-tray.png")], check=True)
            attention = wait_until(8, lambda: (lambda i: i and i["status"] == "NeedsAttention" and i)(ours()))
            self.report.check(attention, "E: the item asks for attention once the time is up",
                              json.dumps(self.shell.indicators()))
            alert = wait_until(5, lambda: next((w for w in program.windows(self.shell) if w["id"] != main_id), None))
            if not self.report.check(alert, "E: the alert window appears"):
                return
            if not wait_until(3, lambda: any(w["id"] == alert["id"] and w["focused"] for w in self.shell.windows())):
                self.shell.activate(alert["id"])
            self.shell.type_keys("Return")
            self.ended("E", program)
            self.report.check(wait_until(3, lambda: not any(i["id"] == "brevolo" for i in self.shell.indicators())),
                              "E: the item is gone from the top bar", json.dumps(self.shell.indicators()))
        finally:
            program.stop()


def main():
    brevolo, listen, record_script, work, pictures = sys.argv[1:6]
    runs = Runs(brevolo, listen, record_script, work, pictures)
    if runs.settle():
        for run in (runs.run_a, runs.run_b, runs.run_c, runs.run_d, runs.run_e):
            run()
    print("timings (ms from the deadline):", json.dumps(runs.timings), flush=True)
    if runs.report.failures:
        print(f"{runs.report.failures} check(s) failed", flush=True)
        return 1
    print("all checks passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
