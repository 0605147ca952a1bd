#pragma once

#include <memory>

namespace platform {

// The progress of a countdown drawn on the program's icon in the task bar or dock. Calls return at once and do
// nothing where the desktop offers no such thing.
class TaskbarProgress
{
public:
    virtual ~TaskbarProgress() = default;

    // Shows `fraction` (0 = just started, 1 = done) on the icon. The same fraction twice sends nothing new.
    virtual void Show(double fraction) = 0;
    // Takes the progress off the icon; nothing is sent when none is shown.
    virtual void Clear() = 0;
};

// The Unity launcher entry signal (com.canonical.Unity.LauncherEntry) on the session bus for the program's desktop
// entry example.vantreo.brevolo.desktop, which KDE Plasma's task manager and the common docks draw. Nothing connects to
// the bus before the first Show().
std::unique_ptr<TaskbarProgress> LauncherEntryTaskbarProgress();

} // namespace platform
