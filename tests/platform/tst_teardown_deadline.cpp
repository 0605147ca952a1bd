#include "platform/TeardownDeadline.h"

#include <QtTest>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::TeardownDeadline;

namespace {

// How a child process ended: its exit status, or the signal that ended it.
struct Ending
{
    bool bySignal = false;
    int value = -1;
};

// Runs `body` in a child process and waits for its end; the child leaves with _exit(body()).
template<typename Body>
Ending RunChild(Body body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int waitStatus = 0;
    if (child < 0 || ::waitpid(child, &waitStatus, 0) != child)
        return {};
    if (WIFSIGNALED(waitStatus))
        return {true, WTERMSIG(waitStatus)};
    return {false, WEXITSTATUS(waitStatus)};
}

// A teardown that does not end, as Qt's can on Wayland: the deadline must end the process long before this
// gives up with 99.
int Hang()
{
    std::this_thread::sleep_for(10s);
    return 99;
}

} // namespace

class TestTeardownDeadline : public QObject
{
    Q_OBJECT

private slots:
    void hangingTeardown_endsAsTheProgramWould_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("bySignal");
        QTest::addColumn<int>("expected");
        QTest::newRow("ended by SIGTERM") << 0 << int(SIGTERM) << true << int(SIGTERM);
        QTest::newRow("ended by SIGHUP") << 0 << int(SIGHUP) << true << int(SIGHUP);
        QTest::newRow("ended with status 0") << 0 << 0 << false << 0;
        QTest::newRow("ended with status 3") << 3 << 0 << false << 3;
    }

    void hangingTeardown_endsAsTheProgramWould()
    {
        QFETCH(int, status);
        QFETCH(int, signal);
        QFETCH(bool, bySignal);
        QFETCH(int, expected);
        const Ending ending = RunChild([status, signal]() -> int {
            // As in the program, whose own handler had taken the signal and is still installed, and whose other
            // threads may block it.
            std::signal(signal == 0 ? SIGTERM : signal, [](int) {});
            sigset_t blocked{};
            sigemptyset(&blocked);
            sigaddset(&blocked, signal == 0 ? SIGTERM : signal);
            pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
            TeardownDeadline deadline(100ms, status, signal);
            return Hang();
        });
        QCOMPARE(ending.bySignal, bySignal);
        QCOMPARE(ending.value, expected);
    }

    // A teardown that finishes in time ends the way the program ends by itself; the check here is that nothing
    // more happens after the deadline's time.
    void finishedTeardown_isLeftAlone()
    {
        const Ending ending = RunChild([]() -> int {
            {
                TeardownDeadline deadline(100ms, 7, SIGTERM);
            }
            std::this_thread::sleep_for(300ms);
            return 5;
        });
        QCOMPARE(ending.bySignal, false);
        QCOMPARE(ending.value, 5);
    }
};

QTEST_GUILESS_MAIN(TestTeardownDeadline)
#include "tst_teardown_deadline.moc"
