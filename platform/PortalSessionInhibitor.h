#pragma once

// The session kept from ending through the desktop portal's Inhibit interface.

#include "platform/SessionEndInhibitor.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariant>

#include <functional>
#include <optional>

class QDBusPendingCallWatcher;

namespace platform {

namespace InhibitPortal {
inline constexpr char Service[] = "org.freedesktop.portal.Desktop";
inline constexpr char Path[] = "/org/freedesktop/portal/desktop";
inline constexpr char Interface[] = "org.freedesktop.portal.Inhibit";
// The interface of the request object that Inhibit returns; closing it ends the inhibition.
inline constexpr char RequestInterface[] = "org.freedesktop.portal.Request";
// The flag that holds back logging out (and with it shutting down from the session).
inline constexpr uint LogoutFlag = 1;
} // namespace InhibitPortal

// The arguments of Inhibit: no parent window, the Logout flag, `reason` in the options.
QList<QVariant> InhibitLogoutArguments(const QString &reason);

class PortalSessionInhibitor final : public QObject, public SessionEndInhibitor
{
    Q_OBJECT

public:
    using BusSource = std::function<std::optional<QDBusConnection>()>;

    // `bus` is asked for its connection at the first Inhibit(), not before.
    explicit PortalSessionInhibitor(BusSource bus);
    // Releases what is held. The portal also ends every inhibition of ours when our connection goes.
    ~PortalSessionInhibitor() override;

    void Inhibit(const QString &reason) override;
    void Release() override;

private:
    bool connectOnce();
    void onInhibitAnswered(QDBusPendingCallWatcher *watcher);
    void closeRequest(const QString &handle);

    BusSource m_busSource;
    bool m_busAsked = false;
    std::optional<QDBusConnection> m_bus;
    // The Inhibit call still waiting for its answer, if any.
    QDBusPendingCallWatcher *m_pending = nullptr;
    // Set when the inhibition is to end as soon as its request object is known.
    bool m_releaseWhenAnswered = false;
    // The path of the request object that holds the inhibition; empty while none is held.
    QString m_handle;
};

} // namespace platform
