/*
 * Drives F_Brev::Countdown through fake hooks: a clock in m_now that moves only by hand or by the
 * pause hook, and sinks that record the display, the title and the progress and log every effect
 * in order. Each slot builds a fresh countdown through countdown(), which sets the saved title and
 * the preset. The slot then calls Start, Tick, Stop or StepUp/StepDown and compares the logged
 * events and the shown text. The cases cover the tick count wrapping at 2^32 ms, the shown
 * seconds, the 15-second preset grid, the order of effects at Stop and at the end, and countdowns
 * whose hooks are left empty.
 */
#include "app/Countdown.h"
#include "app/TimeText.h"

#include <QtTest>

#include <optional>

using F_Brev::Countdown;
using F_Brev::CountdownHooks;

// The world outside the countdown: a clock that moves only when told (or by a pause), and a log of every effect,
// so a whole run takes microseconds of real time.
class TestCountdown : public QObject
{
    Q_OBJECT

    std::uint32_t m_now = 0;
    // Every hook appends here in call order. The restore, alert and close entries also record
    // Running at the moment the hook fires, which shows whether the run had already ended.
    QStringList m_events;
    QString m_display;
    QString m_title;
    // The progress sink's values ("0.5") and "cleared", each repeat of the same value collapsed into one entry.
    QStringList m_progress;
    // Kept optional so each slot can build a fresh countdown with its own hooks; init resets it
    // between slots.
    std::optional<Countdown> m_countdown;

    // Called from inside hooks, so it must only be used while m_countdown holds a countdown.
    QString runningState() const { return m_countdown->Running() ? "running=1" : "running=0"; }

    // Every hook captures this, so the hooks must not outlive the test object.
    CountdownHooks fakeHooks()
    {
        CountdownHooks hooks;
        hooks.tickSource = [this] { return m_now; };
        hooks.displaySink = [this](const QString &text) {
            m_display = text;
            m_events << "display " + text;
        };
        hooks.titleSink = [this](const QString &text) {
            m_title = text;
            m_events << "title " + text;
        };
        hooks.messagePump = [this] { m_events << "pump"; };
        // Shared by progressSink and runOver, so a repeated "cleared" also collapses into one
        // entry.
        const auto progress = [this](const QString &entry) {
            if (m_progress.isEmpty() || m_progress.last() != entry)
                m_progress << entry;
        };
        // The 'g' format with precision 3 keeps three significant digits: 1/3 becomes "0.333" and
        // 1/60 becomes "0.0167".
        hooks.progressSink = [progress](double passed) { progress(QString::number(passed, 'g', 3)); };
        hooks.runOver = [progress] { progress(QStringLiteral("cleared")); };
        // Apart from the tests setting m_now, the pause is the only thing that moves the clock, so
        // Start's 200 ms pause advances m_now by 200.
        hooks.pause = [this](std::uint32_t ms) {
            m_now += ms;
            m_events << "pause " + QString::number(ms);
        };
        hooks.minimize = [this] { m_events << "minimize"; };
        hooks.restore = [this] { m_events << "restore " + runningState(); };
        hooks.showAlertModally = [this] { m_events << "alert " + runningState(); };
        hooks.closeMainWindow = [this] { m_events << "close " + runningState(); };
        return hooks;
    }

    Countdown &countdown(std::uint32_t preset)
    {
        // emplace destroys any previous countdown first. The colon is the separator used in the
        // shown time, as in "03:00".
        m_countdown.emplace(fakeHooks(), QChar(u':'));
        m_countdown->SetSavedTitle(QStringLiteral("Brevolo"));
        m_countdown->SetPresetSeconds(preset);
        return *m_countdown;
    }

    // Starts at the given tick, then ticks once at the given milliseconds after it.
    void startAndTickAt(Countdown &c, std::uint32_t startTick, std::uint32_t elapsed)
    {
        // m_now is set again after Start, which overrides the 200 ms the pause added, so elapsed
        // is measured from the start tick. Clearing the events leaves only the tick's own effects
        // to compare.
        m_now = startTick;
        c.Start();
        m_now = startTick + elapsed;
        m_events.clear();
        c.Tick();
    }

private slots:
    // Runs before every slot, so no clock, log or countdown carries over from the previous slot.
    void init()
    {
        m_now = 0;
        m_events.clear();
        m_display.clear();
        m_title.clear();
        m_progress.clear();
        m_countdown.reset();
    }

    // A step up or down from a preset: the new preset, and whether it was shown (an unchanged one is not).
    void step_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<uint>("from");
        QTest::addColumn<uint>("to");
        QTest::addColumn<bool>("shown");
        // Presets move along a 15-second grid: 180 goes up to 195, and an off-grid 100 goes up to
        // 105 or down to 90.
        QTest::newRow("up 180") << true << 180u << 195u << true;
        QTest::newRow("up off the grid") << true << 100u << 105u << true;
        QTest::newRow("up 0") << true << 0u << 15u << true;
        QTest::newRow("up 3570") << true << 3570u << 3585u << true;
        QTest::newRow("up 3571") << true << 3571u << 3585u << true;
        QTest::newRow("up 3584") << true << 3584u << 3585u << true;
        // Up stops at 3585, the largest multiple of 15 below 3600; larger presets such as 3599 or
        // a huge one stay where they are.
        QTest::newRow("up 3585 stays") << true << 3585u << 3585u << false;
        QTest::newRow("up 3599 stays") << true << 3599u << 3599u << false;
        QTest::newRow("up saved huge stays") << true << 4294967295u << 4294967295u << false;
        QTest::newRow("down 180") << false << 180u << 165u << true;
        QTest::newRow("down off the grid") << false << 100u << 90u << true;
        QTest::newRow("down 30") << false << 30u << 15u << true;
        QTest::newRow("down 16") << false << 16u << 15u << true;
        QTest::newRow("down 3599") << false << 3599u << 3585u << true;
        // 4294967295 = 15 × 286331153, so it is already on the grid and one step down removes
        // exactly 15.
        QTest::newRow("down saved huge") << false << 4294967295u << 4294967280u << true;
        // Down stops at 15, and a preset of 0 stays at 0.
        QTest::newRow("down 15 stays") << false << 15u << 15u << false;
        QTest::newRow("down 0 stays") << false << 0u << 0u << false;
    }

    void step()
    {
        QFETCH(bool, up);
        QFETCH(uint, from);
        QFETCH(uint, to);
        QFETCH(bool, shown);
        Countdown &c = countdown(from);
        if (up)
            c.StepUp();
        else
            c.StepDown();
        QCOMPARE(c.PresetSeconds(), to);
        // A changed preset shows its time, then the saved title without any time, then one message
        // pump.
        const QStringList expected{"display " + F_Brev::TimeText(to, u':'), "title Brevolo", "pump"};
        QCOMPARE(m_events, shown ? expected : QStringList());
    }

    void start_recordsTicksPausesAndMinimises()
    {
        Countdown &c = countdown(180);
        m_now = 4294966296u; // 1000 ms before the tick count wraps
        c.Start();
        QVERIFY(c.Running());
        // The start tick is the one read before the pause, not the one after it.
        QCOMPARE(c.StartTick(), 4294966296u);
        // 4294966296 + 180000 = 4295146296, which wraps mod 2^32 to 179000.
        QCOMPARE(c.DeadlineTick(), 179000u);
        // nothing is shown before the first tick
        QCOMPARE(m_events, QStringList({"pause 200", "minimize"}));
    }

    void tick_data()
    {
        QTest::addColumn<uint>("preset");
        QTest::addColumn<uint>("startTick");
        QTest::addColumn<uint>("elapsed");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("ended");
        const uint beforeWrap = 4294966296u;
        // The shown time is the preset minus the whole seconds passed: after 999 ms it still shows
        // 03:00, after 1000 ms 02:59.
        QTest::newRow("0 ms") << 180u << 5000u << 0u << "03:00" << false;
        QTest::newRow("999 ms") << 180u << 5000u << 999u << "03:00" << false;
        QTest::newRow("1000 ms") << 180u << 5000u << 1000u << "02:59" << false;
        QTest::newRow("1999 ms") << 180u << 5000u << 1999u << "02:59" << false;
        QTest::newRow("179000 ms") << 180u << 5000u << 179000u << "00:01" << false;
        QTest::newRow("179999 ms") << 180u << 5000u << 179999u << "00:01" << false;
        QTest::newRow("180000 ms ends") << 180u << 5000u << 180000u << "00:00" << true;
        // A tick that arrives after the deadline still ends the run and shows 00:00.
        QTest::newRow("a late tick ends") << 180u << 5000u << 180199u << "00:00" << true;
        QTest::newRow("wrap: 999 ms") << 180u << beforeWrap << 999u << "03:00" << false;
        // The tick count here is 0, below the start tick, yet the elapsed time is still 1000 ms
        // because the difference is taken mod 2^32.
        QTest::newRow("wrap: 1000 ms, tick count 0") << 180u << beforeWrap << 1000u << "02:59" << false;
        QTest::newRow("wrap: 179999 ms") << 180u << beforeWrap << 179999u << "00:01" << false;
        QTest::newRow("wrap: 180000 ms ends") << 180u << beforeWrap << 180000u << "00:00" << true;
        QTest::newRow("preset 0 ends at once") << 0u << 5000u << 0u << "00:00" << true;
        QTest::newRow("preset 0 after the pause") << 0u << 5000u << 200u << "00:00" << true;
        QTest::newRow("preset 1 last ms") << 1u << 5000u << 999u << "00:01" << false;
        QTest::newRow("preset 1 ends") << 1u << 5000u << 1000u << "00:00" << true;
        // 4294967295 s is 71582788 minutes and 15 seconds. Its run length of 4294967295000 ms mod
        // 2^32 is 4294966296 ms, so the run does not end at once.
        QTest::newRow("saved -1 counts as huge") << 4294967295u << 5000u << 0u << "71582788:15" << false;
        // the run length is taken modulo 2^32 ms: 4294968 s make 704 ms
        QTest::newRow("run length wraps: 703 ms") << 4294968u << 5000u << 703u << "71582:48" << false;
        // 703 ms is still short of the 704 ms deadline, so the whole 4294968 s still show: 71582 ×
        // 60 + 48.
        QTest::newRow("run length wraps: 704 ms") << 4294968u << 5000u << 704u << "00:00" << true;
    }

    void tick()
    {
        QFETCH(uint, preset);
        QFETCH(uint, startTick);
        QFETCH(uint, elapsed);
        QFETCH(QString, display);
        QFETCH(bool, ended);
        Countdown &c = countdown(preset);
        startAndTickAt(c, startTick, elapsed);
        QCOMPARE(m_display, display);
        QCOMPARE(c.Running(), !ended);
        // Only an ended run closes the main window, and by then Running is already false.
        QCOMPARE(m_events.contains("close running=0"), ended);
    }

    void tick_runningTitleCarriesTheTime()
    {
        Countdown &c = countdown(180);
        startAndTickAt(c, 0, 1000);
        // While the run is going, the title is the saved title followed by " - [", the time and
        // "]".
        QCOMPARE(m_events, QStringList({"display 02:59", "title Brevolo - [02:59]", "pump"}));
    }

    void end_effectsInOrder()
    {
        Countdown &c = countdown(180);
        startAndTickAt(c, 0, 180000);
        // 00:00 is shown while still running, so the title keeps the running form during the alert
        QCOMPARE(m_events,
                 QStringList({"display 00:00", "title Brevolo - [00:00]", "pump", "restore running=0",
                              "alert running=0", "close running=0"}));
        m_events.clear();
        // Once the run has ended, later ticks change nothing.
        m_now += 200;
        c.Tick();
        QCOMPARE(m_events, QStringList());
        QCOMPARE(m_title, QStringLiteral("Brevolo - [00:00]"));
    }

    // What is held for a run (the session kept from ending, the progress) is taken at Start, before the pause,
    // and let go when the run is over: at Stop, or at the end before the window comes back and the alert shows.
    void run_beginsAndIsOver_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("Stop") << true
                              << QStringList{
                                         "run begins running=1", "pause 200",     "minimize",      "run over running=0",
                                         "buttons running=0",    "display 03:00", "title Brevolo", "pump"};
        // At the end the final 00:00 is shown before the run is over. The restore, alert and close
        // follow after that.
        QTest::newRow("the end")
                << false
                << QStringList{"run begins running=1",    "pause 200",      "minimize",           "display 00:00",
                               "title Brevolo - [00:00]", "pump",           "run over running=0", "restore running=0",
                               "alert running=0",         "close running=0"};
    }

    void run_beginsAndIsOver()
    {
        QFETCH(bool, stopped);
        QFETCH(QStringList, events);
        CountdownHooks hooks = fakeHooks();
        hooks.runBegins = [this] { m_events << "run begins " + runningState(); };
        hooks.runOver = [this] { m_events << "run over " + runningState(); };
        m_countdown.emplace(hooks, QChar(u':'));
        m_countdown->SetSavedTitle(QStringLiteral("Brevolo"));
        m_countdown->SetPresetSeconds(180);
        m_countdown->Start();
        if (stopped) {
            // Stop's callback runs after Running turns false and before the preset and the saved
            // title are shown again.
            m_countdown->Stop([this] { m_events << "buttons " + runningState(); });
        } else {
            m_now += 180000;
            m_countdown->Tick();
        }
        QCOMPARE(m_events, events);
    }

    void stop_showsPresetWithSavedTitleAfterButtons()
    {
        Countdown &c = countdown(180);
        startAndTickAt(c, 0, 5000);
        QCOMPARE(m_display, QStringLiteral("02:55"));
        m_events.clear();
        c.Stop([this] { m_events << "buttons " + runningState(); });
        QCOMPARE(m_events, QStringList({"buttons running=0", "display 03:00", "title Brevolo", "pump"}));

        m_events.clear();
        m_now = 200000; // past the old deadline: a stopped countdown never ends
        c.Tick();
        QCOMPARE(m_events, QStringList());
    }

    void restart_countsTheWholePresetAgain()
    {
        Countdown &c = countdown(180);
        startAndTickAt(c, 0, 90000);
        QCOMPARE(m_display, QStringLiteral("01:30"));
        c.Stop();
        startAndTickAt(c, 100000, 999);
        QCOMPARE(m_display, QStringLiteral("03:00"));
        QCOMPARE(m_title, QStringLiteral("Brevolo - [03:00]"));
        // 100000 + 180000: the new deadline counts from the new start tick.
        QCOMPARE(c.DeadlineTick(), 280000u);
    }

    void progress_data()
    {
        QTest::addColumn<uint>("preset");
        // Milliseconds after Start at which the countdown is stopped; 0 lets it run to its end.
        QTest::addColumn<uint>("stopAfter");
        QTest::addColumn<QStringList>("progress");
        // Progress is the whole seconds passed divided by the preset: a 2-second preset shows 0,
        // then 1/2, before the end clears it.
        QTest::newRow("2 s to the end") << 2u << 0u << QStringList{"0", "0.5", "cleared"};
        QTest::newRow("3 s to the end") << 3u << 0u << QStringList{"0", "0.333", "0.667", "cleared"};
        // One whole second out of 60 gives 1/60, printed as 0.0167.
        QTest::newRow("stopped after 1.2 s of 60") << 60u << 1200u << QStringList{"0", "0.0167", "cleared"};
        // A preset of 0 ends at its first tick, so "cleared" is the only entry.
        QTest::newRow("preset 0 ends at once") << 0u << 0u << QStringList{"cleared"};
        // No whole second passes within 400 ms, so only 0 shows before Stop clears it.
        QTest::newRow("saved -1 starts at 0") << 4294967295u << 400u << QStringList{"0", "cleared"};
    }

    // The share of the run that has passed goes out with every tick and is cleared at Stop and at the end.
    void progress()
    {
        QFETCH(uint, preset);
        QFETCH(uint, stopAfter);
        QFETCH(QStringList, progress);
        Countdown &c = countdown(preset);
        c.Start();
        // The time is read after Start, so stopAfter counts from the end of the 200 ms pause.
        const std::uint32_t started = m_now;
        while (c.Running()) {
            if (stopAfter != 0 && m_now - started >= stopAfter)
                c.Stop();
            else
                c.Tick();
            // Each pass moves the clock by one tick interval, until the run ends or Stop is
            // called.
            m_now += Countdown::TickIntervalMilliseconds;
        }
        QCOMPARE(m_progress, progress);
    }

    // The remaining seconds go out with every tick while running, the same that the display shows; never while
    // idle, and not at the end (the alert takes over there).
    void remaining_followsTheDisplay()
    {
        CountdownHooks hooks = fakeHooks();
        QList<std::uint32_t> remaining;
        QStringList displayed;
        hooks.remainingSink = [&](std::uint32_t seconds) {
            remaining << seconds;
            displayed << m_display;
        };
        Countdown c(hooks, u':');
        c.SetPresetSeconds(3);
        // A tick while the countdown is idle sends no remaining seconds.
        c.Tick();
        c.Start();
        while (c.Running()) {
            c.Tick();
            m_now += Countdown::TickIntervalMilliseconds;
        }
        // A tick after the end sends nothing either.
        c.Tick();
        // The first tick comes 200 ms after the start tick because of the pause, so four ticks
        // arrive before a whole second has passed. The tick at 3 s ends the run and sends no 0.
        QCOMPARE(remaining, (QList<std::uint32_t>{3, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1}));
        QCOMPARE(displayed.first(), QStringLiteral("00:03"));
        QCOMPARE(displayed.last(), QStringLiteral("00:01"));
    }

    void emptyHooks_doNothing()
    {
        // All hooks are left unset; Start, Tick and StepUp must still work without them.
        Countdown c(CountdownHooks{}, u':');
        c.SetPresetSeconds(0);
        c.Start();
        c.Tick();
        QVERIFY(!c.Running());
        c.StepUp();
        QCOMPARE(c.PresetSeconds(), 15u);
    }
};

QTEST_GUILESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
