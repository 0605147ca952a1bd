#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform {

// A message in the desktop's notification list that goes with the alert window: it stays until it is withdrawn
// or the user dismisses it, and offers one action. Every call returns at once; a desktop without a notification
// service, or with a slow or failing one, just gets no notification.
class AlertNotification
{
public:
    virtual ~AlertNotification() = default;

    // Posts the notification with `summary` as its text and one action labelled `actionLabel`; `onAction` runs
    // from the event loop when the user picks that action. At most one notification is out at a time: a second
    // Show() withdraws the first.
    virtual void Show(const QString &summary, const QString &actionLabel, std::function<void()> onAction) = 0;
    // Takes the notification back from the desktop, if one is out; the action no longer runs.
    virtual void Withdraw() = 0;
};

// The desktop's notification service on the session bus (org.freedesktop.Notifications). Nothing connects to the
// bus before the first Show().
std::unique_ptr<AlertNotification> DesktopAlertNotification();

} // namespace platform
