#include "platform/SessionBus.h"

#include <QFileInfo>

namespace platform {

bool SessionBusNamed(const QProcessEnvironment &environment)
{
    if (!environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        return true;
    const QString runtimeFolder = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (runtimeFolder.isEmpty())
        return false;
    // Not a regular file, folder or link to one: a socket (QFileInfo has no test for sockets).
    const QFileInfo bus(runtimeFolder + QStringLiteral("/bus"));
    return bus.exists() && !bus.isFile() && !bus.isDir();
}

std::optional<QDBusConnection> SessionBusIfAny()
{
    if (!SessionBusNamed(QProcessEnvironment::systemEnvironment()))
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}

std::optional<QDBusConnection> OwnSessionBusConnection(const QString &name)
{
    if (!SessionBusNamed(QProcessEnvironment::systemEnvironment()))
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        return std::nullopt;
    }
    return bus;
}

} // namespace platform
