#include "platform/TerminationSignals.h"

#include <QtTest>

#include <csignal>

using platform::TerminationSignals;

namespace {

bool HandlerIs(int signal, void (*handler)(int))
{
    struct sigaction current
    {
    };
    sigaction(signal, nullptr, &current);
    return current.sa_handler == handler;
}

} // namespace

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    void eachSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("ignoredBefore");
        QTest::addColumn<bool>("called");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false << true;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false << true;
        QTest::newRow("SIGINT") << int(SIGINT) << false << true;
        // nohup's SIGHUP, and a background job's SIGINT, stay ignored.
        QTest::newRow("SIGHUP ignored by nohup") << int(SIGHUP) << true << false;
        QTest::newRow("SIGINT ignored in the background") << int(SIGINT) << true << false;
    }

    // The signal arrives as a call from the event loop, not inside the handler, and the process lives on.
    void eachSignal()
    {
        QFETCH(int, signal);
        QFETCH(bool, ignoredBefore);
        QFETCH(bool, called);
        std::signal(signal, ignoredBefore ? SIG_IGN : SIG_DFL);
        QList<int> calls;
        {
            TerminationSignals handled([&calls](int number) { calls << number; });
            QCOMPARE(std::raise(signal), 0);
            QVERIFY(calls.isEmpty());
            if (called) {
                QTRY_COMPARE(calls, QList<int>{signal});
                QCOMPARE(handled.Received(), signal);
            } else {
                QTest::qWait(100);
                QVERIFY(calls.isEmpty());
                QCOMPARE(handled.Received(), 0);
            }
        }
        // The handlers from before are back.
        QVERIFY(HandlerIs(signal, ignoredBefore ? SIG_IGN : SIG_DFL));
        std::signal(signal, SIG_DFL);
    }

    // The end a signal asks for is honoured whenever the signal comes: while the application's event loop runs,
    // and also before it runs, while the windows are being built and events are pumped for them (a signal there
    // is taken from the pipe by that pump, before exec() exists). A watchdog ends an exec() that would run on, and
    // fails the test. Afterwards a new exec() runs as usual: nothing of the end is left over.
    void endsTheApplicationLoop_data()
    {
        QTest::addColumn<bool>("beforeTheLoop");
        QTest::newRow("while the loop runs") << false;
        QTest::newRow("before the loop runs") << true;
    }

    void endsTheApplicationLoop()
    {
        QFETCH(bool, beforeTheLoop);
        TerminationSignals handled([](int) { platform::ExitApplicationLoop(0); });
        if (beforeTheLoop) {
            QCOMPARE(std::raise(SIGTERM), 0);
            QTRY_COMPARE(handled.Received(), int(SIGTERM));
        } else {
            QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        }
        bool watchdogFired = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [&watchdogFired] {
            watchdogFired = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(10000);
        const int status = QCoreApplication::exec();
        watchdog.stop();
        QVERIFY2(!watchdogFired, "exec() ran on after the signal");
        QCOMPARE(status, 0);
        QCOMPARE(handled.Received(), int(SIGTERM));

        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7);
    }

    // Once a signal has been taken, the same signal again meets its default action: a program whose orderly end
    // hangs can still be ended.
    void secondSignal_findsTheDefaultAction()
    {
        TerminationSignals handled([](int) {});
        QVERIFY(!HandlerIs(SIGTERM, SIG_DFL));
        QCOMPARE(std::raise(SIGTERM), 0);
        QVERIFY(HandlerIs(SIGTERM, SIG_DFL));
        QTRY_COMPARE(handled.Received(), int(SIGTERM));
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_termination_signals.moc"
