#include "platform/FreedesktopNotification.h"

#include "platform/DesktopEntry.h"
#include "platform/SessionBus.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <algorithm>

namespace platform {

namespace N = FreedesktopNotifications;

QList<QVariant> AlertNotifyArguments(const QString &summary, const QString &actionLabel)
{
    const QVariantMap hints{
            {QStringLiteral("urgency"), QVariant::fromValue(N::CriticalUrgency)},
            // Lets the desktop group the notification with the program and show its name and icon.
            {QStringLiteral("desktop-entry"), QString::fromLatin1(DesktopId)},
    };
    const QStringList actions{QString::fromLatin1(N::ActionKey), actionLabel};
    // Expiry in milliseconds; 0 means never.
    const qint32 neverExpires = 0;
    return {QStringLiteral("Brevolo"),
            uint(0),
            QStringLiteral("brevolo"),
            summary,
            QString(),
            actions,
            hints,
            neverExpires};
}

FreedesktopNotification::FreedesktopNotification(BusSource bus) : m_busSource(std::move(bus)) { }

FreedesktopNotification::~FreedesktopNotification()
{
    m_onAction = nullptr;
    const QDeadlineTimer deadline(N::AnswerAwaitedAtEndMilliseconds);
    uint id = m_id;
    if (m_pending) {
        // Qt's D-Bus thread takes in the answer; no event loop is needed to see that it has come.
        const QDBusPendingCall call = *m_pending;
        while (!call.isFinished() && !deadline.hasExpired())
            QThread::msleep(5);
        const QDBusPendingReply<uint> reply = call;
        if (reply.isFinished() && !reply.isError())
            id = reply.value();
    }
    if (id == 0)
        return;
    // Blocking, so that the withdrawal has left before the program does; a little time is left for it even when
    // the answer came at the last moment.
    constexpr qint64 leastMilliseconds = 100;
    m_bus->call(closeMessage(id), QDBus::Block, int(std::max(deadline.remainingTime(), leastMilliseconds)));
}

bool FreedesktopNotification::connectOnce()
{
    if (!m_busAsked) {
        m_busAsked = true;
        m_bus = m_busSource ? m_busSource() : std::nullopt;
        if (m_bus) {
            // Subscribed before the first Notify, so that no answer of the user's can pass unseen.
            const QString service = QString::fromLatin1(N::Service);
            const QString path = QString::fromLatin1(N::Path);
            const QString interface = QString::fromLatin1(N::Interface);
            m_bus->connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                           SLOT(onActionInvoked(uint, QString, QDBusMessage)));
            m_bus->connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                           SLOT(onNotificationClosed(uint, uint, QDBusMessage)));
        }
    }
    return m_bus.has_value();
}

void FreedesktopNotification::Show(const QString &summary, const QString &actionLabel, std::function<void()> onAction)
{
    Withdraw();
    if (!connectOnce())
        return;
    m_onAction = std::move(onAction);
    m_withdrawWhenAnswered = false;
    QDBusMessage notify = QDBusMessage::createMethodCall(QString::fromLatin1(N::Service), QString::fromLatin1(N::Path),
                                                         QString::fromLatin1(N::Interface), QStringLiteral("Notify"));
    notify.setArguments(AlertNotifyArguments(summary, actionLabel));
    m_pending = new QDBusPendingCallWatcher(m_bus->asyncCall(notify), this);
    connect(m_pending, &QDBusPendingCallWatcher::finished, this, &FreedesktopNotification::onNotifyAnswered);
}

void FreedesktopNotification::onNotifyAnswered(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    if (watcher != m_pending) {
        // The answer for a notification that a later Show() replaced: it goes at once.
        if (!reply.isError())
            sendClose(reply.value());
        return;
    }
    m_pending = nullptr;
    if (reply.isError())
        return;
    m_id = reply.value();
    m_owner = reply.reply().service();
    if (m_withdrawWhenAnswered)
        Withdraw();
}

void FreedesktopNotification::Withdraw()
{
    m_onAction = nullptr;
    if (m_pending) {
        m_withdrawWhenAnswered = true;
        return;
    }
    m_withdrawWhenAnswered = false;
    if (m_id != 0)
        sendClose(m_id);
    m_id = 0;
    m_owner.clear();
}

QDBusMessage FreedesktopNotification::closeMessage(uint id)
{
    QDBusMessage close =
            QDBusMessage::createMethodCall(QString::fromLatin1(N::Service), QString::fromLatin1(N::Path),
                                           QString::fromLatin1(N::Interface), QStringLiteral("CloseNotification"));
    close.setArguments({id});
    return close;
}

void FreedesktopNotification::sendClose(uint id)
{
    // The answer is of no interest: the notification is gone either way.
    m_bus->send(closeMessage(id));
}

bool FreedesktopNotification::isOurs(uint id, const QDBusMessage &signal) const
{
    return m_id != 0 && id == m_id && signal.service() == m_owner;
}

void FreedesktopNotification::onActionInvoked(uint id, const QString &actionKey, const QDBusMessage &signal)
{
    if (!isOurs(id, signal) || actionKey != QLatin1String(N::ActionKey) || !m_onAction)
        return;
    // The callback may well destroy this object (the program ends), so nothing here runs after it.
    const std::function<void()> onAction = std::move(m_onAction);
    m_onAction = nullptr;
    onAction();
}

void FreedesktopNotification::onNotificationClosed(uint id, uint /*reason*/, const QDBusMessage &signal)
{
    if (!isOurs(id, signal))
        return;
    // Dismissed on the desktop: nothing is left to withdraw.
    m_id = 0;
    m_owner.clear();
    m_onAction = nullptr;
}

std::unique_ptr<AlertNotification> DesktopAlertNotification()
{
    return std::make_unique<FreedesktopNotification>(SessionBusIfAny);
}

} // namespace platform
