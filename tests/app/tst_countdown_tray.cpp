// What the tray shows of a countdown: its texts in the eight languages, the feed that hands them to the tray, and
// the main window's wiring from Start to the end of the alert, against a tray that records what it is asked.

#include "app/CountdownTrayFeed.h"
#include "app/F_Brev.h"
#include "common/ApplicationTitle.h"
#include "common/PxDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace F_Brev;

namespace {

// Records every call instead of showing anything.
class TrayRecorder : public platform::CountdownTray
{
public:
    QList<platform::CountdownTrayState> shown;
    int hidden = 0;
    bool visible = false;
    std::function<void()> showWindow;
    std::function<void()> stop;

    void SetActions(std::function<void()> showWindowAction, std::function<void()> stopAction) override
    {
        showWindow = std::move(showWindowAction);
        stop = std::move(stopAction);
    }
    void Show(const platform::CountdownTrayState &state) override
    {
        shown << state;
        visible = true;
    }
    void Hide() override
    {
        ++hidden;
        visible = false;
    }
    // The label of every Show, in order.
    QStringList labels() const
    {
        QStringList texts;
        for (const auto &state : shown)
            texts << state.label;
        return texts;
    }
};

// A main window on a fake clock with a recording tray; the alert only records the tray's state when it opens.
struct Fixture
{
    QTemporaryDir settings;
    std::uint32_t now = 5000;
    std::shared_ptr<TrayRecorder> tray = std::make_shared<TrayRecorder>();
    std::optional<platform::CountdownTrayState> duringAlert;
    std::unique_ptr<TFBrev> window;

    Fixture()
    {
        MainWindowSetup setup;
        setup.arguments = QStringList{QStringLiteral("brevolo")};
        setup.programPath = QCoreApplication::applicationFilePath();
        setup.store = platform::SettingsStore(settings.filePath(QStringLiteral("Vantreo/Brev.conf")));
        setup.timeSeparator = u':';
        setup.tickSource = [this] { return now; };
        setup.pause = [](std::uint32_t) {};
        setup.showAlertModally = [this] {
            if (tray->visible && !tray->shown.isEmpty())
                duringAlert = tray->shown.last();
        };
        setup.taskbarProgress = nullptr;
        setup.sessionEnd = nullptr;
        setup.tray = tray;
        window = std::make_unique<TFBrev>(std::move(setup));
    }

    void tickAt(std::uint32_t millisecondsAfterStart, std::uint32_t start)
    {
        now = start + millisecondsAfterStart;
        window->TimerTimer();
    }
};

} // namespace

class TestCountdownTray : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        PxDialogs::LangIndex = PxDialogs::English;
        PxUtils::SetApplicationTitle(QStringLiteral("Brevolo"));
    }

    void cleanup()
    {
        PxDialogs::LangIndex = PxDialogs::English;
        PxUtils::SetApplicationTitle(QStringLiteral("Brevolo"));
    }

    void texts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("showWindow");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("alert");
        QTest::newRow("English") << int(PxDialogs::English) << "02:59 left"
                                 << "Show Brevolo"
                                 << "Stop"
                                 << "Your tea is prepared";
        QTest::newRow("Czech") << int(PxDialogs::Czech) << "Zbývá 02:59"
                               << "Zobrazit Brevolo"
                               << "Stop"
                               << "Váš čaj je připraven";
        QTest::newRow("German") << int(PxDialogs::German) << "Noch 02:59"
                                << "Brevolo anzeigen"
                                << "Stopp"
                                << "Ihr Tee ist fertig";
        QTest::newRow("Spanish") << int(PxDialogs::Spanish) << "Quedan 02:59"
                                 << "Mostrar Brevolo"
                                 << "Stop"
                                 << "Your tea is prepared";
        QTest::newRow("Portuguese") << int(PxDialogs::Portuguese) << "Faltam 02:59"
                                    << "Mostrar Brevolo"
                                    << "Stop"
                                    << "Your tea is prepared";
        QTest::newRow("French") << int(PxDialogs::French) << "Il reste 02:59"
                                << "Afficher Brevolo"
                                << "Stop"
                                << "Your tea is prepared";
        QTest::newRow("Italian") << int(PxDialogs::Italian) << "Mancano 02:59"
                                 << "Mostra Brevolo"
                                 << "Stop"
                                 << "Il suo tè è pronto";
        QTest::newRow("Russian") << int(PxDialogs::Russian) << "Осталось 02:59"
                                 << "Показать Brevolo"
                                 << "Стоп"
                                 << "Ваш чай готов";
    }

    // The tooltip's second line while counting and once the time is up, and the menu, in each language.
    void texts()
    {
        QFETCH(int, language);
        QFETCH(QString, toolTip);
        QFETCH(QString, showWindow);
        QFETCH(QString, stop);
        QFETCH(QString, alert);
        const auto counting = CountdownTrayTexts({179, 180, false}, u':', std::uint8_t(language));
        QCOMPARE(counting.toolTip, toolTip);
        QCOMPARE(counting.label, QStringLiteral("02:59"));
        QCOMPARE(counting.showWindowText, showWindow);
        QCOMPARE(counting.stopText, stop);
        QVERIFY(counting.stopEnabled);
        QVERIFY(!counting.needsAttention);
        const auto ended = CountdownTrayTexts({0, 180, true}, u':', std::uint8_t(language));
        QCOMPARE(ended.toolTip, alert);
        QCOMPARE(ended.label, QStringLiteral("00:00"));
        QVERIFY(ended.needsAttention);
        QVERIFY(!ended.stopEnabled);
    }

    // The label is the remaining time as the window shows it; its guide, the widest text of the run.
    void label_data()
    {
        QTest::addColumn<uint>("remaining");
        QTest::addColumn<uint>("preset");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("guide");
        QTest::newRow("three minutes") << 180u << 180u << QChar(u':') << "03:00"
                                       << "00:00";
        QTest::newRow("the last second") << 1u << 180u << QChar(u':') << "00:01"
                                         << "00:00";
        QTest::newRow("a point between") << 179u << 180u << QChar(u'.') << "02.59"
                                         << "00.00";
        QTest::newRow("a hundred minutes") << 5999u << 6000u << QChar(u':') << "99:59"
                                           << "000:00";
    }

    void label()
    {
        QFETCH(uint, remaining);
        QFETCH(uint, preset);
        QFETCH(QChar, separator);
        QFETCH(QString, label);
        QFETCH(QString, guide);
        const auto state = CountdownTrayTexts({remaining, preset, false}, separator, PxDialogs::English);
        QCOMPARE(state.label, label);
        QCOMPARE(state.labelGuide, guide);
    }

    // The same moment is handed on once; a new picture is drawn only when the pie moves on.
    void feed_sendsOnlyWhatChanged()
    {
        auto tray = std::make_shared<TrayRecorder>();
        CountdownTrayFeed feed(tray, u':');
        feed.Show({180, 180, false});
        feed.Show({180, 180, false});
        feed.Show({179, 180, false});
        feed.Show({135, 180, false});
        feed.Show({0, 180, true});
        QCOMPARE(tray->labels(), QStringList({"03:00", "02:59", "02:15", "00:00"}));
        QStringList pictures;
        for (const auto &state : tray->shown)
            pictures << state.picture.name;
        QCOMPARE(pictures,
                 QStringList({"brevolo_countdown_00", "brevolo_countdown_00", "brevolo_countdown_15",
                              "brevolo_countdown_60"}));
        QVERIFY(tray->shown[1].picture.svg == tray->shown[0].picture.svg);
        QVERIFY(tray->shown[2].picture.svg != tray->shown[1].picture.svg);
        QVERIFY(!tray->shown[2].picture.symbolicSvg.isEmpty());
        feed.Hide();
        QCOMPARE(tray->hidden, 1);
        // After Hide the next run starts afresh, even at the same moment.
        feed.Show({180, 180, false});
        QCOMPARE(tray->shown.size(), 5);
    }

    // Nothing reaches the tray while idle; from Start it follows the countdown once a second; Stop takes it away.
    void mainWindow_fromStartToStop()
    {
        Fixture f;
        f.window->show();
        f.window->BBIncClick();
        QVERIFY(f.tray->shown.isEmpty());
        QCOMPARE(f.tray->hidden, 0);

        const std::uint32_t start = f.now;
        f.window->BBStartClick();
        QCOMPARE(f.tray->labels(), QStringList({"03:15"}));
        for (std::uint32_t ms : {200u, 400u, 1000u, 1200u, 2000u})
            f.tickAt(ms, start);
        QCOMPARE(f.tray->labels(), QStringList({"03:15", "03:14", "03:13"}));
        QCOMPARE(f.tray->shown.last().toolTip, QStringLiteral("03:13 left"));
        QVERIFY(f.tray->visible);

        f.window->BBStopClick();
        QVERIFY(!f.tray->visible);
        // Idle again: the ticks leave the tray alone.
        f.tickAt(3000, start);
        QCOMPARE(f.tray->shown.size(), 3);
    }

    // At the deadline the tray asks for attention while the alert is open, and goes when it is closed.
    void mainWindow_toTheEndOfTheAlert()
    {
        Fixture f;
        f.window->show();
        const std::uint32_t start = f.now;
        f.window->BBStartClick();
        f.tickAt(180000, start);
        QVERIFY(f.duringAlert.has_value());
        QVERIFY(f.duringAlert->needsAttention);
        QCOMPARE(f.duringAlert->label, QStringLiteral("00:00"));
        QCOMPARE(f.duringAlert->picture.name, QStringLiteral("brevolo_countdown_60"));
        QCOMPARE(f.duringAlert->toolTip, QStringLiteral("Your tea is prepared"));
        QVERIFY(!f.tray->visible);
        QCOMPARE(f.tray->hidden, 1);
    }

    // The tray's menu: Stop stops the countdown as the button does; the window entry brings the window back.
    void mainWindow_trayActions()
    {
        Fixture f;
        f.window->show();
        QVERIFY(f.tray->showWindow && f.tray->stop);
        f.window->BBStartClick();
        f.window->showMinimized();
        f.tray->showWindow();
        QVERIFY(!f.window->isMinimized());
        QVERIFY(f.window->countdown().Running());
        f.tray->stop();
        QVERIFY(!f.window->countdown().Running());
        QVERIFY(f.window->BBStart()->isEnabled());
        QVERIFY(!f.tray->visible);
        // Stop from a menu left open after the run: nothing more happens.
        const int hidden = f.tray->hidden;
        f.tray->stop();
        QCOMPARE(f.tray->hidden, hidden);
    }
};

QTEST_MAIN(TestCountdownTray)
#include "tst_countdown_tray.moc"
