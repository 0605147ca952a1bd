"""What the end-to-end runs on a real desktop share: the report of their checks, polling with a limit, the wall clock
that the desktops' own logs and chime_listen use, and the recording of the private sound server that hears the
chime."""

import signal
import subprocess
import time
from pathlib import Path


def now_ms():
    """Wall-clock milliseconds: the clock of the desktop's logs and scripts (Date.now()) and of chime_listen."""
    return time.time() * 1000.0


class Report:
    """One "ok"/"FAIL" line a check, and notes; with t0 set, each line says how long after the run's start it came."""

    def __init__(self):
        self.failures = 0
        # When the program of the run started (wall-clock ms): each line says how long after it it was written.
        self.t0 = None

    def check(self, passed, text, details=""):
        if self.t0 is not None:
            text += f" [+{(now_ms() - self.t0) / 1000.0:.1f} s]"
        if passed:
            print(f"ok   {text}", flush=True)
        else:
            self.failures += 1
            print(f"FAIL {text}" + (f": {details}" if details else ""), flush=True)
        return passed

    @staticmethod
    def note(text):
        print(f"     {text}", flush=True)


def wait_until(seconds, probe, interval=0.05):
    """Polls `probe` until it gives something true, which is returned; None after `seconds`."""
    limit = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= limit:
            return None
        time.sleep(interval)


class Recording:
    """The sound server's output, recorded by sound_record.sh from now until check()."""

    def __init__(self, record_script, listen, path):
        self.listen = listen
        self.path = Path(path)
        self.process = subprocess.Popen(["bash", record_script, listen, str(self.path)])
        self.started = wait_until(5, lambda: self.file("start").exists())

    def file(self, suffix):
        return Path(f"{self.path}.{suffix}")

    def heard_ms(self):
        heard = self.file("heard")
        return float(heard.read_text()) if heard.exists() and heard.read_text().strip() else None

    def wait_chime(self):
        """Waits until a sound has been heard and has played for a second: OK then comes after the chime's four
        notes, while it still rings. The time of the first sound, or None."""
        heard = wait_until(3, self.heard_ms)
        if heard is not None:
            time.sleep(max(0.0, (heard + 1000.0 - now_ms()) / 1000.0))
        return heard

    def check(self, shown_ms, ok_ms):
        """Stops the recording once whatever followed OK has reached it; chime_listen's verdict and output."""
        time.sleep(max(0.0, (ok_ms + 600.0 - now_ms()) / 1000.0))
        self.process.send_signal(signal.SIGTERM)
        self.process.wait()
        result = subprocess.run([self.listen, "check", str(self.path), f"{shown_ms:.1f}", f"{ok_ms:.1f}"],
                                capture_output=True, text=True)
        return result.returncode == 0, result.stdout + result.stderr

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait()
