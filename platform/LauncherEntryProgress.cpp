#include "platform/LauncherEntryProgress.h"

#include "platform/DesktopEntry.h"
#include "platform/SessionBus.h"

#include <QDBusMessage>

#include <algorithm>

namespace platform {

QString LauncherEntryUri()
{
    return QStringLiteral("application://%1.desktop").arg(QLatin1String(DesktopId));
}

QVariantMap LauncherEntryProperties(std::optional<double> fraction)
{
    return {
            {QStringLiteral("progress"), fraction ? std::clamp(*fraction, 0.0, 1.0) : 0.0},
            {QStringLiteral("progress-visible"), fraction.has_value()},
    };
}

LauncherEntryProgress::LauncherEntryProgress(BusSource bus) : m_busSource(std::move(bus)) { }

void LauncherEntryProgress::Show(double fraction)
{
    if (m_shown == fraction)
        return;
    if (!m_busAsked) {
        m_busAsked = true;
        m_bus = m_busSource ? m_busSource() : std::nullopt;
    }
    m_shown = fraction;
    sendUpdate(fraction);
}

void LauncherEntryProgress::Clear()
{
    if (!m_shown)
        return;
    m_shown.reset();
    sendUpdate(std::nullopt);
}

void LauncherEntryProgress::sendUpdate(std::optional<double> fraction)
{
    if (!m_bus)
        return;
    QDBusMessage update =
            QDBusMessage::createSignal(QString::fromLatin1(LauncherEntry::Path),
                                       QString::fromLatin1(LauncherEntry::Interface), QStringLiteral("Update"));
    update.setArguments({LauncherEntryUri(), LauncherEntryProperties(fraction)});
    m_bus->send(update);
}

std::unique_ptr<TaskbarProgress> LauncherEntryTaskbarProgress()
{
    return std::make_unique<LauncherEntryProgress>(SessionBusIfAny);
}

} // namespace platform
