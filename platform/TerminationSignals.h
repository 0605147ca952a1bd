#pragma once

// SIGTERM, SIGHUP and SIGINT turned into a call on the event loop: the session ending, the terminal closing or
// Ctrl+C end the program the orderly way, so that what the windows keep at their destruction is kept.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace platform {

class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    // From now on the three signals call `onSignal` with the signal's number from the event loop. A signal that
    // was ignored when the program started (nohup's SIGHUP, a background job's SIGINT) stays ignored. Each
    // handler is used once: the same signal a second time ends the program at once, as it would have done
    // without us. At most one instance exists at a time.
    explicit TerminationSignals(std::function<void(int)> onSignal, QObject *parent = nullptr);
    // Puts the previous handlers back.
    ~TerminationSignals() override;

    // The signal that arrived last, or 0.
    int Received() const { return m_received; }

private:
    void onReadable();

    std::function<void(int)> m_onSignal;
    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
};

// Ends the application's event loop with `returnCode`, whenever it is called: the loops that run return at once,
// as with QCoreApplication::exit(), and when the application's exec() has not run yet (a signal that came while
// the windows were being built and pumped events), that exec() returns as soon as it runs. exit() alone would not
// do: exec() forgets an exit that came before it.
void ExitApplicationLoop(int returnCode);

// Ends the process by `signal` with its default action, so that whoever started the program learns that it
// ended by that signal (a shell reports 128 + the number). Used after the orderly end that the signal asked for.
[[noreturn]] void EndBySignal(int signal);

} // namespace platform
