#pragma once

// The countdown's tray item through the status notifier item protocol: the item and its menu on the session bus,
// their pictures in a folder of their own, and the registration with the desktop's watcher, renewed whenever a
// watcher (the tray) starts.

#include "platform/CountdownTray.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

namespace platform {

class DBusMenu;
class StatusNotifierItem;
class TrayIconFolder;

namespace StatusNotifier {
inline constexpr char MenuPath[] = "/MenuBar";
// The item names the program to the tray by this (the same in every session).
inline constexpr char ItemId[] = "brevolo";
inline constexpr char ItemTitle[] = "Brevolo";
} // namespace StatusNotifier

// The well-known name of the `serial`th item of process `pid`: org.kde.StatusNotifierItem-PID-SERIAL.
QString StatusNotifierServiceName(qint64 pid, int serial);

class StatusNotifierCountdownTray final : public QObject, public CountdownTray
{
    Q_OBJECT

public:
    using BusSource = std::function<std::optional<QDBusConnection>()>;

    // `bus` is asked for its connection at the first Show(), not before.
    explicit StatusNotifierCountdownTray(BusSource bus);
    ~StatusNotifierCountdownTray() override;

    void SetActions(std::function<void()> showWindow, std::function<void()> stop) override;
    void Show(const CountdownTrayState& state) override;
    void Hide() override;

    // The item's name on the bus while it is there, else empty.
    QString serviceName() const { return m_serviceName; }

private:
    bool connectOnce();
    // Asks the bus whether a watcher runs, and puts the item there if one does and it is still wanted.
    void lookForWatcher();
    void onWatcherLookedUp(QDBusPendingCallWatcher* call);
    void putOnBus();
    void takeOffBus();
    void registerWithWatcher();
    void apply();

    BusSource m_busSource;
    bool m_busAsked = false;
    std::optional<QDBusConnection> m_bus;
    QDBusServiceWatcher* m_watcherWatch = nullptr;
    // Whether the program wants the item shown, and how.
    bool m_wanted = false;
    CountdownTrayState m_state;
    std::function<void()> m_showWindow;
    std::function<void()> m_stop;
    // Present while the item is on the bus.
    QPointer<StatusNotifierItem> m_item;
    QPointer<DBusMenu> m_menu;
    std::unique_ptr<TrayIconFolder> m_icons;
    QString m_serviceName;
};

} // namespace platform
