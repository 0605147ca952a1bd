#pragma once

// A bound on the end of the program: what the process still tears down after the windows are gone and the preset
// is saved belongs to the libraries (Qt's connection to the display, its threads), and when that hangs, the
// process must not stay behind. Qt 6.4's Wayland client can wait forever in the application object's destructor,
// for its event thread, which waits for a read of the display that nobody finishes.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

class TeardownDeadline
{
public:
    // Unless it is destroyed within `limit`, ends the process then: with `signal`'s default action when `signal`
    // is not 0 (whoever started the program learns that the signal ended it, as it would have), otherwise with
    // `status`, as exit() would have returned it. Nothing is flushed or destroyed any more at that point: it is
    // for what the program no longer needs.
    TeardownDeadline(std::chrono::milliseconds limit, int status, int signal);
    // Disarms it.
    ~TeardownDeadline();
    TeardownDeadline(const TeardownDeadline &) = delete;
    TeardownDeadline &operator=(const TeardownDeadline &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::thread m_watch;
};

} // namespace platform
