#include "platform/StatusNotifierCountdownTray.h"

#include "platform/DBusMenu.h"
#include "platform/SessionBus.h"
#include "platform/StatusNotifierItem.h"
#include "platform/TrayIconFolder.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QTimer>

namespace platform {

namespace S = StatusNotifier;

namespace {

// The objects are read and called by the tray: properties, methods and the signals that announce changes.
constexpr QDBusConnection::RegisterOptions Exported =
        QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals;

// Items of this process so far: each connection of an item gets a name of its own.
int itemSerial = 0;

} // namespace

StatusNotifierCountdownTray::StatusNotifierCountdownTray(BusSource bus, ItemBusSource itemBus)
    : m_busSource(std::move(bus)), m_itemBusSource(std::move(itemBus))
{
}

StatusNotifierCountdownTray::~StatusNotifierCountdownTray()
{
    takeOffBus();
}

void StatusNotifierCountdownTray::SetActions(std::function<void()> showWindow, std::function<void()> stop)
{
    m_showWindow = std::move(showWindow);
    m_stop = std::move(stop);
}

bool StatusNotifierCountdownTray::connectOnce()
{
    if (!m_busAsked) {
        m_busAsked = true;
        m_bus = m_busSource ? m_busSource() : std::nullopt;
        if (m_bus) {
            // A tray that starts (or starts again) later gets the item too.
            m_watcherWatch = new QDBusServiceWatcher(QString::fromLatin1(S::WatcherService), *m_bus,
                                                     QDBusServiceWatcher::WatchForRegistration, this);
            connect(m_watcherWatch, &QDBusServiceWatcher::serviceRegistered, this, [this] {
                if (!m_wanted)
                    return;
                if (m_item)
                    registerWithWatcher();
                else
                    putOnBus();
            });
        }
    }
    return m_bus.has_value();
}

void StatusNotifierCountdownTray::Show(const CountdownTrayState &state)
{
    m_state = state;
    if (!connectOnce())
        return;
    if (!m_wanted) {
        m_wanted = true;
        lookForWatcher();
        return;
    }
    apply();
}

void StatusNotifierCountdownTray::Hide()
{
    m_wanted = false;
    takeOffBus();
}

void StatusNotifierCountdownTray::lookForWatcher()
{
    QDBusMessage hasOwner = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    hasOwner.setArguments({QString::fromLatin1(S::WatcherService)});
    auto *call = new QDBusPendingCallWatcher(m_bus->asyncCall(hasOwner), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &StatusNotifierCountdownTray::onWatcherLookedUp);
}

void StatusNotifierCountdownTray::onWatcherLookedUp(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const QDBusPendingReply<bool> reply = *call;
    if (reply.isError() || !reply.value() || !m_wanted || m_item)
        return;
    putOnBus();
}

void StatusNotifierCountdownTray::putOnBus()
{
    m_itemBus = m_itemBusSource ? m_itemBusSource(QStringLiteral("brevolo-tray-%1").arg(++itemSerial)) : std::nullopt;
    if (!m_itemBus)
        return;
    RegisterStatusNotifierTypes();
    RegisterDBusMenuTypes();
    m_icons = std::make_unique<TrayIconFolder>();
    m_menu = new DBusMenu(this);
    m_item = new StatusNotifierItem(QString::fromLatin1(S::ItemId), QString::fromLatin1(S::ItemTitle),
                                    QDBusObjectPath(QString::fromLatin1(S::MenuPath)), this);
    m_item->setActivateAction([this] {
        // From the event loop, after the tray's call has been answered.
        QTimer::singleShot(0, this, [this] {
            if (m_showWindow)
                m_showWindow();
        });
    });
    // Complete before the tray first reads it.
    apply();
    if (!m_itemBus->registerObject(QString::fromLatin1(S::ItemPath), m_item, Exported)
        || !m_itemBus->registerObject(QString::fromLatin1(S::MenuPath), m_menu, Exported)) {
        takeOffBus();
        return;
    }
    registerWithWatcher();
}

void StatusNotifierCountdownTray::registerWithWatcher()
{
    QDBusMessage registration = QDBusMessage::createMethodCall(
            QString::fromLatin1(S::WatcherService), QString::fromLatin1(S::WatcherPath),
            QString::fromLatin1(S::WatcherInterface), QStringLiteral("RegisterStatusNotifierItem"));
    // By its path: the watcher takes the connection that sends this for the item's.
    registration.setArguments({QString::fromLatin1(S::ItemPath)});
    // The answer is of no interest: a tray that refuses just shows nothing.
    m_itemBus->send(registration);
}

void StatusNotifierCountdownTray::takeOffBus()
{
    if (!m_item)
        return;
    // The connection's end takes the item out of the trays.
    const QString connection = m_itemBus->name();
    m_itemBus->unregisterObject(QString::fromLatin1(S::ItemPath));
    m_itemBus->unregisterObject(QString::fromLatin1(S::MenuPath));
    m_itemBus.reset();
    QDBusConnection::disconnectFromBus(connection);
    // Later: this may run inside one of their own calls (Stop from the menu). Forgotten now, so that a Show()
    // right after this one puts a new item on the bus.
    m_item->deleteLater();
    m_menu->deleteLater();
    m_item = nullptr;
    m_menu = nullptr;
    m_icons.reset();
}

void StatusNotifierCountdownTray::apply()
{
    if (!m_item)
        return;
    if (m_icons->add(m_state.picture))
        m_item->setIcon(m_state.picture.name, m_icons->path());
    else
        // The program's own icon from the desktop's theme: no pie, but still the program.
        m_item->setIcon(QStringLiteral("brevolo"), QString());
    m_item->setToolTip(m_state.toolTip);
    m_item->setLabel(m_state.label, m_state.labelGuide);
    m_item->setStatus(QString::fromLatin1(m_state.needsAttention ? S::NeedsAttention : S::Active));
    std::vector<DBusMenuEntry> entries;
    entries.push_back({m_state.showWindowText, true, [this] {
                           if (m_showWindow)
                               m_showWindow();
                       }});
    entries.push_back({m_state.stopText, m_state.stopEnabled, [this] {
                           if (m_stop)
                               m_stop();
                       }});
    m_menu->setEntries(std::move(entries));
}

std::unique_ptr<CountdownTray> DesktopCountdownTray()
{
    return std::make_unique<StatusNotifierCountdownTray>(SessionBusIfAny, OwnSessionBusConnection);
}

} // namespace platform
