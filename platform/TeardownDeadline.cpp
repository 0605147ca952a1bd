#include "platform/TeardownDeadline.h"

#include <csignal>

#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void endProcess(int status, int signal)
{
    if (signal != 0) {
        // The default action, for the whole process; this thread takes the signal even where others block it.
        struct sigaction defaultAction
        {
        };
        defaultAction.sa_handler = SIG_DFL;
        sigemptyset(&defaultAction.sa_mask);
        sigaction(signal, &defaultAction, nullptr);
        sigset_t only{};
        sigemptyset(&only);
        sigaddset(&only, signal);
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        ::kill(::getpid(), signal);
        // A signal whose default action does not end the process ends here.
        ::_exit(128 + signal);
    }
    ::_exit(status);
}

} // namespace

TeardownDeadline::TeardownDeadline(std::chrono::milliseconds limit, int status, int signal)
    : m_watch([this, limit, status, signal] {
          std::unique_lock lock(m_mutex);
          if (!m_finished.wait_for(lock, limit, [this] { return m_done; }))
              endProcess(status, signal);
      })
{
}

TeardownDeadline::~TeardownDeadline()
{
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_finished.notify_one();
    m_watch.join();
}

} // namespace platform
