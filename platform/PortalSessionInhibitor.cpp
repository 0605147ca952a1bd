#include "platform/PortalSessionInhibitor.h"

#include "platform/SessionBus.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace platform {

namespace P = InhibitPortal;

QList<QVariant> InhibitLogoutArguments(const QString &reason)
{
    // The window identifier may stay empty; the desktop then names the program alone.
    const QVariantMap options{{QStringLiteral("reason"), reason}};
    return {QString(), P::LogoutFlag, options};
}

PortalSessionInhibitor::PortalSessionInhibitor(BusSource bus) : m_busSource(std::move(bus)) { }

PortalSessionInhibitor::~PortalSessionInhibitor()
{
    Release();
}

bool PortalSessionInhibitor::connectOnce()
{
    if (!m_busAsked) {
        m_busAsked = true;
        m_bus = m_busSource ? m_busSource() : std::nullopt;
    }
    return m_bus.has_value();
}

void PortalSessionInhibitor::Inhibit(const QString &reason)
{
    if (m_pending) {
        // Asked again before the first answer came: the request on its way serves.
        m_releaseWhenAnswered = false;
        return;
    }
    if (!m_handle.isEmpty() || !connectOnce())
        return;
    QDBusMessage inhibit = QDBusMessage::createMethodCall(QString::fromLatin1(P::Service), QString::fromLatin1(P::Path),
                                                          QString::fromLatin1(P::Interface), QStringLiteral("Inhibit"));
    inhibit.setArguments(InhibitLogoutArguments(reason));
    m_releaseWhenAnswered = false;
    m_pending = new QDBusPendingCallWatcher(m_bus->asyncCall(inhibit), this);
    connect(m_pending, &QDBusPendingCallWatcher::finished, this, &PortalSessionInhibitor::onInhibitAnswered);
}

void PortalSessionInhibitor::onInhibitAnswered(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    m_pending = nullptr;
    // No portal, or one without the Inhibit interface: an error answer, and the session is not held.
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    if (reply.isError())
        return;
    m_handle = reply.value().path();
    if (m_releaseWhenAnswered)
        Release();
}

void PortalSessionInhibitor::Release()
{
    if (m_pending) {
        m_releaseWhenAnswered = true;
        return;
    }
    if (!m_handle.isEmpty())
        closeRequest(m_handle);
    m_handle.clear();
}

void PortalSessionInhibitor::closeRequest(const QString &handle)
{
    QDBusMessage close = QDBusMessage::createMethodCall(
            QString::fromLatin1(P::Service), handle, QString::fromLatin1(P::RequestInterface), QStringLiteral("Close"));
    // The answer is of no interest: a request the portal has already dropped holds nothing either.
    m_bus->send(close);
}

std::unique_ptr<SessionEndInhibitor> DesktopSessionEndInhibitor()
{
    return std::make_unique<PortalSessionInhibitor>(SessionBusIfAny);
}

} // namespace platform
