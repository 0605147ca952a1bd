#!/usr/bin/env python3
"""The receiving end of the KWin scripts of the KDE Plasma end-to-end run, on the private session bus.

It owns example.vantreo.brevolo.KWinProbe and writes every report a KWin script sends it (method Report, one JSON
text) to the record file, one JSON object a line. It writes "ready" to standard output once it owns the name.

Usage: kwin_probe_recorder.py RECORD-FILE
"""
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "example.vantreo.brevolo.KWinProbe"


class Recorder(dbus.service.Object):
    def __init__(self, bus, record_path):
        super().__init__(bus, "/probe")
        self.record = open(record_path, "a", buffering=1)

    @dbus.service.method(NAME, in_signature="s", out_signature="")
    def Report(self, text):
        try:
            entry = json.loads(str(text))
        except ValueError:
            entry = {"event": "unreadable", "text": str(text)}
        self.record.write(json.dumps(entry) + "\n")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    recorder = Recorder(bus, sys.argv[1])
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    try:
        GLib.MainLoop().run()
    except KeyboardInterrupt:
        pass
    del name, recorder


if __name__ == "__main__":
    main()
