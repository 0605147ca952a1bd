#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// A message in the desktop's notification list that goes with the alert window: it stays until it is withdrawn
// or the user dismisses it, and offers one action. Every call returns at once; a desktop without a notification
// service, or with a slow or failing one, just gets no notification.
// One action a notification offers: the key the desktop reports it back with, its label, and what it does.
struct AlertAction
{
    QString key;
    QString label;
    std::function<void()> run;
};

class AlertNotification
{
public:
    virtual ~AlertNotification() = default;

    // Posts the notification with `summary` as its text and one action labelled `actionLabel`; `onAction` runs
    // from the event loop when the user picks that action. At most one notification is out at a time: a second
    // Show() withdraws the first.
    virtual void Show(const QString &summary, const QString &actionLabel, std::function<void()> onAction) = 0;
    // As Show(), with several actions, in their order; the first is the one a click on the notification means.
    // Whichever the user picks, none of them runs afterwards.
    virtual void ShowActions(const QString &summary, QList<AlertAction> actions)
    {
        if (actions.isEmpty())
            return;
        Show(summary, actions.first().label, std::move(actions.first().run));
    }
    // Takes the notification back from the desktop, if one is out; the action no longer runs.
    virtual void Withdraw() = 0;
};

// The desktop's notification service on the session bus (org.freedesktop.Notifications). Nothing connects to the
// bus before the first Show().
std::unique_ptr<AlertNotification> DesktopAlertNotification();

} // namespace platform
