#pragma once

// The countdown's tray item through the status notifier item protocol: the item and its menu on the session bus,
// their pictures in a folder of their own, and the registration with the desktop's watcher, renewed whenever a
// watcher (the tray) starts.
//
// Each item lives on a bus connection of its own and registers by its object path, as Ubuntu's indicators do:
// watchers drop an item when the connection that registered it goes, so closing the connection takes the item
// out of every tray at once. (An item known by a well-known name of its own would need the name released as well
// and, on GNOME's AppIndicator extension of Debian 12, loses a race with the extension's watch of that name and
// vanishes about one time in three.)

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

class StatusNotifierCountdownTray final : public QObject, public CountdownTray
{
    Q_OBJECT

public:
    using BusSource = std::function<std::optional<QDBusConnection>()>;
    // A new connection to the same bus under the given name, for one item.
    using ItemBusSource = std::function<std::optional<QDBusConnection>(const QString &connectionName)>;

    // `bus`, on which the tray's watcher is looked for, is asked for its connection at the first Show(), not
    // before; `itemBus` gives each item its connection.
    StatusNotifierCountdownTray(BusSource bus, ItemBusSource itemBus);
    ~StatusNotifierCountdownTray() override;

    void SetActions(std::function<void()> showWindow, std::function<void()> stop) override;
    void Show(const CountdownTrayState &state) override;
    void Hide() override;

    // The unique name of the item's connection while the item is on the bus, else empty.
    QString serviceName() const { return m_itemBus ? m_itemBus->baseService() : QString(); }

private:
    bool connectOnce();
    // Asks the bus whether a watcher runs, and puts the item there if one does and it is still wanted.
    void lookForWatcher();
    void onWatcherLookedUp(QDBusPendingCallWatcher *call);
    void putOnBus();
    void takeOffBus();
    void registerWithWatcher();
    void apply();

    BusSource m_busSource;
    ItemBusSource m_itemBusSource;
    bool m_busAsked = false;
    std::optional<QDBusConnection> m_bus;
    QDBusServiceWatcher *m_watcherWatch = nullptr;
    // Whether the program wants the item shown, and how.
    bool m_wanted = false;
    CountdownTrayState m_state;
    std::function<void()> m_showWindow;
    std::function<void()> m_stop;
    // Present while the item is on the bus.
    QPointer<StatusNotifierItem> m_item;
    QPointer<DBusMenu> m_menu;
    std::unique_ptr<TrayIconFolder> m_icons;
    std::optional<QDBusConnection> m_itemBus;
};

} // namespace platform
