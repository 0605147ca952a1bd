#pragma once

// Notifications through the desktop's org.freedesktop.Notifications service.

#include "platform/AlertNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>

#include <optional>

class QDBusPendingCallWatcher;

namespace platform {

namespace FreedesktopNotifications {
inline constexpr char Service[] = "org.freedesktop.Notifications";
inline constexpr char Path[] = "/org/freedesktop/Notifications";
inline constexpr char Interface[] = "org.freedesktop.Notifications";
// The key the program's one action is reported back with.
inline constexpr char ActionKey[] = "ok";
// The urgency hint's value for a notification that stays until the user dismisses it.
inline constexpr unsigned char CriticalUrgency = 2;
// How long the notification's end waits for an answer to Notify that is still out, so that it can withdraw the
// notification the answer names, in milliseconds. Only a slow service costs the program this at its end.
inline constexpr int AnswerAwaitedAtEndMilliseconds = 500;
} // namespace FreedesktopNotifications

// The arguments of Notify for the alert: application "Brevolo", icon "brevolo", `summary`, no body, the one action,
// critical urgency, never expiring.
QList<QVariant> AlertNotifyArguments(const QString &summary, const QString &actionLabel);

class FreedesktopNotification final : public QObject, public AlertNotification
{
    Q_OBJECT

public:
    using BusSource = std::function<std::optional<QDBusConnection>()>;

    // `bus` is asked for its connection at the first Show(), not before.
    explicit FreedesktopNotification(BusSource bus);
    // Withdraws what is out. The event loop may be gone by now (the program ends), so an answer to Notify still
    // out is awaited here, for AnswerAwaitedAtEndMilliseconds at most, and the withdrawal waits for its delivery.
    ~FreedesktopNotification() override;

    void Show(const QString &summary, const QString &actionLabel, std::function<void()> onAction) override;
    void Withdraw() override;

private slots:
    // The trailing message says which connection sent the signal.
    void onActionInvoked(uint id, const QString &actionKey, const QDBusMessage &signal);
    void onNotificationClosed(uint id, uint reason, const QDBusMessage &signal);

private:
    bool connectOnce();
    void onNotifyAnswered(QDBusPendingCallWatcher *watcher);
    // True when `signal` comes from the connection that gave our notification its id, about that id.
    bool isOurs(uint id, const QDBusMessage &signal) const;
    void sendClose(uint id);
    static QDBusMessage closeMessage(uint id);

    BusSource m_busSource;
    bool m_busAsked = false;
    std::optional<QDBusConnection> m_bus;
    // The Notify call still waiting for its answer, if any.
    QDBusPendingCallWatcher *m_pending = nullptr;
    // Set when the notification is to go as soon as its id is known.
    bool m_withdrawWhenAnswered = false;
    // The id the service gave the notification (0: none out), and the unique bus name of the service's owner that
    // gave it, the only sender whose signals about it count.
    uint m_id = 0;
    QString m_owner;
    std::function<void()> m_onAction;
};

} // namespace platform
