#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 3> Handled{SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe the handler writes to; the handler may use nothing but this and write().
volatile sig_atomic_t writeEnd = -1;
std::array<struct sigaction, Handled.size()> previous{};
std::array<bool, Handled.size()> installed{};

extern "C" void onTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe drops the byte: the bytes before it already end the program.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = savedErrno;
}

// Calls QCoreApplication::exit() again from every pass of event handling until the application's exec() has
// returned (aboutToQuit), so that an exec() that starts later ends too.
class PendingExit final : public QObject
{
public:
    explicit PendingExit(int returnCode) : QObject(QCoreApplication::instance()), m_returnCode(returnCode)
    {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            m_over = true;
            deleteLater();
        });
        exitAgainLater();
    }

private:
    // Posted, not called: Qt hands a posted event to each pass once, so this never keeps a pass busy.
    void exitAgainLater()
    {
        QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_over)
                        return;
                    QCoreApplication::exit(m_returnCode);
                    exitAgainLater();
                },
                Qt::QueuedConnection);
    }

    const int m_returnCode;
    bool m_over = false;
};

QPointer<PendingExit> pendingExit;

} // namespace

void ExitApplicationLoop(int returnCode)
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::exit(returnCode);
    if (!pendingExit)
        pendingExit = new PendingExit(returnCode);
}

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal, QObject *parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::onReadable);

    for (std::size_t i = 0; i < Handled.size(); ++i) {
        struct sigaction current
        {
        };
        sigaction(Handled[i], nullptr, &current);
        installed[i] = current.sa_handler != SIG_IGN;
        if (!installed[i])
            continue;
        struct sigaction action
        {
        };
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND: the second signal of a kind finds the default action again and ends the program at once,
        // should the orderly end hang.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(Handled[i], &action, &previous[i]);
    }
}

TerminationSignals::~TerminationSignals()
{
    for (std::size_t i = 0; i < Handled.size(); ++i) {
        if (installed[i])
            sigaction(Handled[i], &previous[i], nullptr);
        installed[i] = false;
    }
    writeEnd = -1;
    for (int &end : m_pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void TerminationSignals::onReadable()
{
    unsigned char numbers[16];
    ssize_t count;
    while ((count = ::read(m_pipe[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            m_received = numbers[i];
            if (m_onSignal)
                m_onSignal(m_received);
        }
    }
}

void EndBySignal(int signal)
{
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    // Not reached for the three signals handled above; any other default action that returns ends here.
    std::_Exit(128 + signal);
}

} // namespace platform
