#pragma once

// Task-bar progress through the Unity launcher entry signal.

#include "platform/TaskbarProgress.h"

#include <QDBusConnection>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform {

namespace LauncherEntry {
inline constexpr char Interface[] = "com.canonical.Unity.LauncherEntry";
inline constexpr char Path[] = "/com/canonical/unity/launcherentry/brevolo";
} // namespace LauncherEntry

// The launcher entry the progress is shown on: application://example.vantreo.brevolo.desktop.
QString LauncherEntryUri();

// The properties of an Update signal: the fraction shown, or none for a cleared progress.
QVariantMap LauncherEntryProperties(std::optional<double> fraction);

class LauncherEntryProgress final : public TaskbarProgress
{
public:
    using BusSource = std::function<std::optional<QDBusConnection>()>;

    // `bus` is asked for its connection at the first Show(), not before.
    explicit LauncherEntryProgress(BusSource bus);

    void Show(double fraction) override;
    void Clear() override;

private:
    void sendUpdate(std::optional<double> fraction);

    BusSource m_busSource;
    bool m_busAsked = false;
    std::optional<QDBusConnection> m_bus;
    // What the icon shows now; empty when it shows no progress.
    std::optional<double> m_shown;
};

} // namespace platform
