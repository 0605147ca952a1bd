#!/usr/bin/env python3
"""The screen saver's state on the private session bus of the session-end test (org.gnome.ScreenSaver).

GNOME's portal backend uses GNOME's session manager for inhibitions only where this service is present too; in a
real GNOME session the shell provides it, but the shell does so only in a login session (logind), which a test bus
does not have. This stand-in answers GetActive (never active) and owns the name for as long as its bus lives.
"""
import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.gnome.ScreenSaver"


class ScreenSaver(dbus.service.Object):
    @dbus.service.method(NAME, out_signature="b")
    def GetActive(self):
        return False

    @dbus.service.signal(NAME, signature="b")
    def ActiveChanged(self, active):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    # Kept referenced: the name goes when the object is collected.
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    ScreenSaver(bus, "/org/gnome/ScreenSaver")
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
