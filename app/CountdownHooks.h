#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace F_Brev {

// Everything the countdown does to the world outside it. The main window fills these with the application's
// calls; tests fill them with fakes that keep a clock of their own and record what was done. A hook left empty
// does nothing (an empty tick source reads 0).
struct CountdownHooks
{
    // Milliseconds of the system's tick count: 32 bits, wrapping to 0 every 2^32 ms.
    std::function<std::uint32_t()> tickSource;
    // Receives the time text for the segment display.
    std::function<void(const QString &)> displaySink;
    // Receives the application title.
    std::function<void(const QString &)> titleSink;
    // Called when a run begins (at Start, before the pause) and once it is over (at Stop, or at the end before the
    // window is restored): what is held for the run, the progress shown included, is let go then.
    std::function<void()> runBegins;
    std::function<void()> runOver;
    // Receives, at every tick while running, the share of the run that has passed: 0 at first, below 1, changing
    // with the time text once a second. The progress ends when the run is over.
    std::function<void(double)> progressSink;
    // Receives, at every tick while running, the remaining whole seconds that are shown.
    std::function<void(std::uint32_t)> remainingSink;
    // Handles the pending events, so that a new display and title are painted at once.
    std::function<void()> messagePump;
    // Blocks the thread for the given milliseconds.
    std::function<void(std::uint32_t)> pause;
    // Minimises the application (its main window) and brings it back.
    std::function<void()> minimize;
    std::function<void()> restore;
    // Shows the alert window modally; returns once the user has closed it, whatever way.
    std::function<void()> showAlertModally;
    // Asks the main window to close; with no countdown running it agrees, and the program ends.
    std::function<void()> closeMainWindow;
};

} // namespace F_Brev
