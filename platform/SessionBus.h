#pragma once

#include <QDBusConnection>
#include <QProcessEnvironment>

#include <optional>

namespace platform {

// True when the environment names a session bus: DBUS_SESSION_BUS_ADDRESS, or the socket "bus" in
// XDG_RUNTIME_DIR where systemd's user session puts it. Without either, connecting would make libdbus autolaunch a
// new bus daemon for us, which is never wanted.
bool SessionBusNamed(const QProcessEnvironment &environment);

// The session bus, connected on the first call; empty when there is none or it cannot be reached.
std::optional<QDBusConnection> SessionBusIfAny();

// A connection of its own to the session bus, under `name` (QDBusConnection::disconnectFromBus(name) ends it, and
// with it everything it offered on the bus); empty when there is no session bus or it cannot be reached.
std::optional<QDBusConnection> OwnSessionBusConnection(const QString &name);

} // namespace platform
