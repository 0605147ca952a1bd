#!/usr/bin/env python3
"""A desktop notification service for the end-to-end tests, on the private session bus they start.

It owns org.freedesktop.Notifications and writes one JSON object a line to the record file for every Notify and
CloseNotification call it gets and for every com.canonical.Unity.LauncherEntry Update signal on the bus. A test
drives it through its control object (/recorder, interface brevolo.test.Recorder):
  InvokeAction(id, key)  emits ActionInvoked from this service, as a user's click on the action would;
  Forge(id, key)         emits the same signal from a second connection that does not own the service's name.
It writes "ready" to standard output once it owns the name.
"""
import json
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


def plain(value):
    """D-Bus values as plain JSON values."""
    if isinstance(value, (dbus.Boolean,)):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16, dbus.UInt32, dbus.UInt64)):
        return int(value)
    if isinstance(value, dbus.Double):
        return float(value)
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    return str(value)


class Recorder(dbus.service.Object):
    def __init__(self, bus, record_path):
        super().__init__(bus, PATH)
        self.record = open(record_path, "a", buffering=1)
        self.next_id = 41
        self.forger = dbus.bus.BusConnection(dbus.bus.BUS_SESSION)
        bus.add_signal_receiver(self.on_update, signal_name="Update",
                                dbus_interface="com.canonical.Unity.LauncherEntry",
                                sender_keyword="sender", path_keyword="path")

    def write(self, entry):
        # "t": seconds of the monotonic clock when the call or signal arrived.
        self.record.write(json.dumps(dict(entry, t=time.monotonic())) + "\n")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u", sender_keyword="sender")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout, sender=None):
        self.next_id += 1
        self.write({"event": "Notify", "id": self.next_id, "sender": str(sender), "app_name": str(app_name),
                    "replaces_id": int(replaces_id), "app_icon": str(app_icon), "summary": str(summary),
                    "body": str(body), "actions": plain(actions), "hints": plain(hints),
                    "hint_types": {str(k): type(v).__name__ for k, v in hints.items()},
                    "timeout": int(timeout)})
        return self.next_id

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        self.write({"event": "CloseNotification", "id": int(notification_id)})
        self.NotificationClosed(notification_id, 3)

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ["brevolo-test-recorder", "brevolo", "1", "1.2"]

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, notification_id, reason):
        pass

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass

    def on_update(self, app_uri, properties, sender=None, path=None):
        self.write({"event": "Update", "sender": str(sender), "path": str(path), "app_uri": str(app_uri),
                    "properties": plain(properties)})


class Control(dbus.service.Object):
    """The test's handle on the recorder."""

    def __init__(self, bus, recorder):
        super().__init__(bus, "/recorder")
        self.recorder = recorder

    @dbus.service.method("brevolo.test.Recorder", in_signature="us", out_signature="")
    def InvokeAction(self, notification_id, action_key):
        self.recorder.write({"event": "InvokeAction", "id": int(notification_id), "key": str(action_key)})
        self.recorder.ActionInvoked(notification_id, action_key)

    @dbus.service.method("brevolo.test.Recorder", in_signature="us", out_signature="")
    def Forge(self, notification_id, action_key):
        self.recorder.write({"event": "Forge", "id": int(notification_id), "key": str(action_key)})
        signal = dbus.lowlevel.SignalMessage(PATH, NAME, "ActionInvoked")
        signal.append(dbus.UInt32(notification_id), str(action_key), signature="us")
        self.recorder.forger.send_message(signal)
        self.recorder.forger.flush()


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    recorder = Recorder(bus, sys.argv[1])
    control = Control(bus, recorder)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    loop = GLib.MainLoop()
    try:
        loop.run()
    except KeyboardInterrupt:
        pass
    del name, control, recorder


if __name__ == "__main__":
    main()
