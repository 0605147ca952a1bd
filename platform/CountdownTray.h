#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// A picture for the tray, as scalable pictures the desktop draws at whatever size it needs: a full-colour one and
// a one-colour ("symbolic") one for trays that draw their icons in the panel's own colour. `name` is the icon's
// name: the same name means the same pictures.
struct TrayPicture
{
    QString name;
    QByteArray svg;
    QByteArray symbolicSvg;
};

// What the countdown's item in the desktop's tray shows.
struct CountdownTrayState
{
    TrayPicture picture;
    // The tooltip's second line, under the program's name; and the short text a tray shows beside the icon where
    // it shows text at all (the remaining time).
    QString toolTip;
    QString label;
    // The widest text the label will take, so that the tray keeps its width steady while the label changes.
    QString labelGuide;
    // Asks the user to look (the alert is open).
    bool needsAttention = false;
    // The menu's texts: the entry that shows the main window, and Stop; Stop greyed out when false.
    QString showWindowText;
    QString stopText;
    bool stopEnabled = true;
};

// An item in the desktop's tray (its status notifier area) for as long as a countdown needs it. Calls return at
// once; a desktop without a tray, or a tray that goes away, just shows nothing.
class CountdownTray
{
public:
    virtual ~CountdownTray() = default;

    // What a click on the item and the menu's entries do; they run from the event loop.
    virtual void SetActions(std::function<void()> showWindow, std::function<void()> stop) = 0;
    // Shows the item in `state`; the first call after Hide() puts it in the tray. Only what changed is sent.
    virtual void Show(const CountdownTrayState &state) = 0;
    // Takes the item out of the tray; nothing happens when none is shown.
    virtual void Hide() = 0;
};

// A status notifier item (org.kde.StatusNotifierItem with its com.canonical.dbusmenu menu) on the session bus,
// registered with the desktop's org.kde.StatusNotifierWatcher when one runs. Nothing connects to the bus before
// the first Show(), and nothing is put on the bus where no watcher runs.
std::unique_ptr<CountdownTray> DesktopCountdownTray();

} // namespace platform
