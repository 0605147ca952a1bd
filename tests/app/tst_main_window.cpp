#include "app/F_Brev.h"
#include "app/GlyphButton.h"
#include "common/ApplicationTitle.h"
#include "common/PxDialogs.h"
#include "display/QuelvorLiquidIndicator.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"

#include "BuildVersion.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QWindow>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace F_Brev;
using BrevoloDisplay::internals;

namespace {

// Keeps a list of what the window asks of the session instead of asking a desktop.
class SessionEndRecorder : public platform::SessionEndInhibitor
{
public:
    QStringList calls;
    void Inhibit(const QString &reason) override { calls << QStringLiteral("inhibit: ") + reason; }
    void Release() override { calls << QStringLiteral("release"); }
};

// A main window on a fake clock and a settings file of its own; the alert is only counted.
struct Fixture
{
    QTemporaryDir settings;
    std::uint32_t now = 5000;
    int alerts = 0;
    // The title the window system shows for the main window while the alert is open.
    QString titleUnderAlert;
    std::shared_ptr<SessionEndRecorder> sessionEnd = std::make_shared<SessionEndRecorder>();
    std::unique_ptr<TFBrev> window;

    explicit Fixture(QStringList extraArguments = {})
    {
        MainWindowSetup setup;
        setup.arguments = QStringList{QStringLiteral("brevolo")} + extraArguments;
        setup.programPath = QCoreApplication::applicationFilePath();
        setup.store = platform::SettingsStore(settings.filePath(QStringLiteral("Vantreo/Brev.conf")));
        setup.timeSeparator = u':';
        setup.tickSource = [this] { return now; };
        setup.pause = [](std::uint32_t) {};
        setup.showAlertModally = [this] {
            ++alerts;
            if (window && window->windowHandle())
                titleUnderAlert = window->windowHandle()->title();
            sessionEnd->calls << QStringLiteral("alert");
        };
        setup.sessionEnd = sessionEnd;
        window = std::make_unique<TFBrev>(std::move(setup));
    }

    QString shown() const { return window->LCD()->Indicatorstring(); }
    std::uint32_t preset() const { return window->countdown().PresetSeconds(); }
    QString savedFile() const { return settings.filePath(QStringLiteral("Vantreo/Brev.conf")); }

    // The four buttons' enabled states, in the order BBInc, BBDec, BBStart, BBStop.
    QList<bool> buttons() const
    {
        return {window->BBInc()->isEnabled(), window->BBDec()->isEnabled(), window->BBStart()->isEnabled(),
                window->BBStop()->isEnabled()};
    }
};

// Counts the web addresses the program hands to the desktop.
class UrlCounter : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

const QList<bool> idleButtons{true, true, true, false};
const QList<bool> runningButtons{false, false, false, true};

// The program's state at start, as the tests expect it: English, the title "Brevolo".
void resetGlobals()
{
    qputenv("LANG", "en_US.UTF-8");
    PxDialogs::LangIndex = PxDialogs::English;
    PxUtils::SetApplicationTitle(QStringLiteral("Brevolo"));
}

// The caption while idle: the program's title and the major and minor parts of the version in its file.
const QString idleCaption = QStringLiteral("Brevolo ") + QLatin1String(BuildVersion::shortForm);

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // The language, the application title and the language index are the program's globals: every test starts
    // from the program's own state and leaves it so, whether it passed or not.
    void init() { resetGlobals(); }
    void cleanup() { resetGlobals(); }

    void creation()
    {
        Fixture f;
        QCOMPARE(f.window->windowTitle(), idleCaption);
        QCOMPARE(f.shown(), QStringLiteral("03:00"));
        QCOMPARE(PxUtils::ApplicationTitle(), QStringLiteral("Brevolo"));
        QCOMPARE(f.buttons(), idleButtons);
        QCOMPARE(f.window->size(), QSize(248, 128));
        QCOMPARE(f.window->LCD()->geometry(), QRect(8, 8, 193, 65));
        QVERIFY(internals(*f.window->LCD()).isLoaded());
        QCOMPARE(f.window->LCD()->IndicatorKind(), BrevoloDisplay::ik9segment);
        // The bevel runs from 4 pixels right of the web address to the right edge of Stop.
        const QLabel *web = f.window->LWeb();
        QCOMPARE(f.window->Bevel()->x(), web->x() + web->width() + 4);
        QCOMPARE(f.window->Bevel()->geometry().right() + 1, 241);
        QCOMPARE(f.window->Bevel()->height(), 2);
        QCOMPARE(qobject_cast<GlyphButton *>(f.window->BBStart())->Spacing(), 8);
        QCOMPARE(qobject_cast<GlyphButton *>(f.window->BBStop())->Spacing(), 8);
    }

    // The captions, and what the step buttons do (their tooltips, and the names a screen reader reads).
    void captionsFollowTheLanguage_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        QTest::newRow("English") << QByteArray("en_GB.UTF-8") << "Start"
                                 << "Stop"
                                 << "15 seconds longer"
                                 << "15 seconds shorter";
        QTest::newRow("German") << QByteArray("de_DE.UTF-8") << "Start"
                                << "Stopp"
                                << "15 Sekunden länger"
                                << "15 Sekunden kürzer";
        QTest::newRow("Russian") << QByteArray("ru_RU.UTF-8") << "Старт"
                                 << "Стоп"
                                 << "На 15 секунд больше"
                                 << "На 15 секунд меньше";
    }

    void captionsFollowTheLanguage()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QFETCH(QString, up);
        QFETCH(QString, down);
        qputenv("LANG", lang);
        Fixture f;
        QCOMPARE(f.window->BBStart()->text(), start);
        QCOMPARE(f.window->BBStop()->text(), stop);
        for (auto [button, what] : {std::pair{f.window->BBInc(), up}, std::pair{f.window->BBDec(), down}}) {
            QCOMPARE(button->toolTip(), what);
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), what);
        }
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("running");
        QTest::addColumn<uint>("preset");
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << false << 195u;
        QTest::newRow("Shift+Page Up") << int(Qt::Key_PageUp) << int(Qt::ShiftModifier) << false << 195u;
        QTest::newRow("Ctrl+Alt+Page Up")
                << int(Qt::Key_PageUp) << int(Qt::ControlModifier | Qt::AltModifier) << false << 195u;
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << false << 195u;
        QTest::newRow("main +") << int(Qt::Key_Plus) << 0 << false << 180u;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << false << 165u;
        QTest::newRow("Ctrl+Page Down") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << false << 165u;
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << false << 165u;
        QTest::newRow("main -") << int(Qt::Key_Minus) << 0 << false << 180u;
        QTest::newRow("Page Up running") << int(Qt::Key_PageUp) << 0 << true << 180u;
        QTest::newRow("keypad + running") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << true << 180u;
        QTest::newRow("Page Down running") << int(Qt::Key_PageDown) << 0 << true << 180u;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, running);
        QFETCH(uint, preset);
        Fixture f;
        f.window->show();
        if (running)
            f.window->BBStartClick();
        QTest::keyClick(f.window->BBStart(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.preset(), preset);
        QCOMPARE(f.window->countdown().Running(), running);
    }

    // A key as a platform plugin delivers it: with its native virtual key, which Qt's X11 and Wayland plugins fill
    // with the X key symbol. Qt 6.4's Wayland plugin sets no keypad modifier on the keypad's keys.
    void keysByNativeSymbol_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<uint>("symbol");
        QTest::addColumn<uint>("preset");
        QTest::newRow("keypad + from Wayland") << int(Qt::Key_Plus) << 0 << 0xffabu << 195u;
        QTest::newRow("keypad - from Wayland") << int(Qt::Key_Minus) << 0 << 0xffadu << 165u;
        QTest::newRow("Shift+keypad + from Wayland") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << 0xffabu << 195u;
        QTest::newRow("keypad + from X11") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 0xffabu << 195u;
        QTest::newRow("main + (Shift+=)") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << 0x2bu << 180u;
        QTest::newRow("main -") << int(Qt::Key_Minus) << 0 << 0x2du << 180u;
        QTest::newRow("+ with the keypad minus symbol") << int(Qt::Key_Plus) << 0 << 0xffadu << 180u;
    }

    void keysByNativeSymbol()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(uint, symbol);
        QFETCH(uint, preset);
        Fixture f;
        f.window->show();
        QWidget *focus = f.window->BBStart();
        const auto mods = Qt::KeyboardModifiers(modifiers);
        // The order in which Qt hands a key to a widget: the shortcut override first, the press only if it is
        // not claimed by a shortcut, then the release.
        QKeyEvent override(QEvent::ShortcutOverride, key, mods, 0, symbol, 0);
        QApplication::sendEvent(focus, &override);
        QKeyEvent press(QEvent::KeyPress, key, mods, 0, symbol, 0);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, 0, symbol, 0);
        QApplication::sendEvent(focus, &release);
        QCOMPARE(f.preset(), preset);
    }

    void f1_opensTheAboutBoxOnlyWhileIdle()
    {
        Fixture f;
        f.window->show();
        QString seen;
        QTimer::singleShot(0, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                seen = box->windowTitle();
                box->close();
            }
        });
        QTest::keyClick(f.window->BBInc(), Qt::Key_F1);
        QCOMPARE(seen, QStringLiteral("About..."));

        f.window->BBStartClick();
        seen.clear();
        QTimer::singleShot(0, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                seen = box->windowTitle();
                box->close();
            }
        });
        QTest::keyClick(f.window->BBStop(), Qt::Key_F1);
        QCoreApplication::processEvents();
        QCOMPARE(seen, QString());
    }

    void enter_startsFromAnyControl()
    {
        Fixture f;
        f.window->show();
        f.window->BBInc()->setFocus();
        QTest::keyClick(f.window->BBInc(), Qt::Key_Return);
        QVERIFY(f.window->countdown().Running());
        QCOMPARE(f.preset(), 180u);
        QCOMPARE(f.buttons(), runningButtons);
        // While running, Enter starts nothing again.
        f.now += 1000;
        QTest::keyClick(f.window->BBStop(), Qt::Key_Enter);
        QCOMPARE(f.window->countdown().StartTick(), 5000u);
    }

    // The title the window system shows: the caption while idle, and the remaining time while counting, whether
    // the window is minimised (the task bar is where it is read then) or restored by the user. At the end the
    // window, restored behind the alert, has its caption back, while the application title keeps the time it
    // showed last.
    void shownTitle_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("end");
        QTest::addColumn<QString>("title");
        QTest::newRow("idle") << false << false << false << idleCaption;
        QTest::newRow("counting, minimised") << true << false << false << "Brevolo - [02:59]";
        QTest::newRow("counting, restored by the user") << true << true << false << "Brevolo - [02:59]";
        QTest::newRow("the end, under the alert") << true << false << true << idleCaption;
    }

    void shownTitle()
    {
        QFETCH(bool, start);
        QFETCH(bool, restore);
        QFETCH(bool, end);
        QFETCH(QString, title);
        Fixture f;
        f.window->show();
        if (start) {
            f.window->BBStartClick();
            f.now += end ? 180000 : 1000;
            f.window->TimerTimer();
        }
        if (end) {
            QCOMPARE(f.alerts, 1);
            QCOMPARE(f.titleUnderAlert, title);
            QCOMPARE(PxUtils::ApplicationTitle(), QStringLiteral("Brevolo - [00:00]"));
            return;
        }
        if (restore)
            f.window->showNormal();
        QCOMPARE(f.window->windowHandle()->title(), title);
        if (start) {
            f.window->BBStopClick();
            QCOMPARE(f.window->windowHandle()->title(), idleCaption);
        }
    }

    // One left click on the web address opens it once; other buttons, a release outside it and a click on
    // something else open nothing. Space opens it from the keyboard.
    void webAddress_opensOnce_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("opens");
        const QPoint inside(5, 5);
        QTest::newRow("left click") << int(Qt::LeftButton) << inside << 1;
        QTest::newRow("right click") << int(Qt::RightButton) << inside << 0;
        QTest::newRow("middle click") << int(Qt::MiddleButton) << inside << 0;
        QTest::newRow("left released outside") << int(Qt::LeftButton) << QPoint(-5, 5) << 0;
        QTest::newRow("Space") << int(Qt::NoButton) << QPoint() << 1;
    }

    void webAddress_opensOnce()
    {
        QFETCH(int, button);
        QFETCH(QPoint, release);
        QFETCH(int, opens);
        Fixture f;
        f.window->show();
        UrlCounter counter;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &counter, "open");
        QLabel *web = f.window->LWeb();
        if (button == Qt::NoButton) {
            web->setFocus();
            QTest::keyClick(web, Qt::Key_Space);
        } else {
            QTest::mousePress(web, Qt::MouseButton(button), {}, QPoint(5, 5));
            QTest::mouseRelease(web, Qt::MouseButton(button), {}, release);
        }
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(counter.urls.size(), opens);
        if (opens)
            QCOMPARE(counter.urls.front(), QUrl(web->text()));
        QVERIFY(!f.window->countdown().Running());
    }

    // What a screen reader finds: the window by its caption, and the web address as a link it can press.
    void accessibleWindowAndLink()
    {
        Fixture f;
        const auto accessible = [](QObject *object) { return QAccessible::queryAccessibleInterface(object); };
        QCOMPARE(accessible(f.window.get())->role(), QAccessible::Window);
        QCOMPARE(accessible(f.window.get())->text(QAccessible::Name), idleCaption);

        QAccessibleInterface *web = accessible(f.window->LWeb());
        QCOMPARE(web->role(), QAccessible::Link);
        QCOMPARE(web->text(QAccessible::Name), f.window->LWeb()->text());
        QVERIFY(f.window->LWeb()->focusPolicy() & Qt::TabFocus);
        QVERIFY(web->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        UrlCounter counter;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &counter, "open");
        web->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(counter.urls.size(), 1);
    }

    void startThenStop_buttonsAndDisplay()
    {
        Fixture f;
        f.window->show();
        f.window->BBStartClick();
        QCOMPARE(f.buttons(), runningButtons);
        QVERIFY(f.window->isMinimized());
        f.now += 1000;
        f.window->TimerTimer();
        QCOMPARE(f.shown(), QStringLiteral("02:59"));
        QCOMPARE(PxUtils::ApplicationTitle(), QStringLiteral("Brevolo - [02:59]"));
        QCOMPARE(f.window->windowTitle(), idleCaption);
        f.window->BBStopClick();
        QCOMPARE(f.buttons(), idleButtons);
        QCOMPARE(f.shown(), QStringLiteral("03:00"));
        QCOMPARE(PxUtils::ApplicationTitle(), QStringLiteral("Brevolo"));
        QCOMPARE(QApplication::focusWidget() == f.window->BBStart() || !f.window->isActiveWindow(), true);
    }

    // Holding the left button a little over a second: four repeats from the second tick on, and the click.
    void autoRepeat_leftButtonStepsWithTheClick()
    {
        Fixture f;
        f.window->show();
        QTest::mousePress(f.window->BBInc(), Qt::LeftButton);
        QVERIFY(f.window->TimerBtn().isActive());
        for (int tick = 0; tick < 5; ++tick)
            f.window->TimerBtnTimer();
        QCOMPARE(f.preset(), 240u);
        QTest::mouseRelease(f.window->BBInc(), Qt::LeftButton);
        QVERIFY(!f.window->TimerBtn().isActive());
        QCOMPARE(f.preset(), 255u);
    }

    void autoRepeat_rightButtonStepsWithoutTheClick()
    {
        Fixture f;
        f.window->show();
        QTest::mousePress(f.window->BBDec(), Qt::RightButton);
        for (int tick = 0; tick < 3; ++tick)
            f.window->TimerBtnTimer();
        QTest::mouseRelease(f.window->BBDec(), Qt::RightButton);
        QCOMPARE(f.preset(), 150u);
        // A short left click steps once.
        QTest::mouseClick(f.window->BBInc(), Qt::LeftButton);
        QCOMPARE(f.preset(), 165u);
    }

    // While a countdown runs the session is asked not to end, in the window's language; Stop and the end of the
    // countdown (before the alert) let it end again.
    void sessionEnd_heldWhileCounting_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Stop") << QByteArray("en_US.UTF-8") << true
                              << QStringList{"inhibit: The tea is steeping", "release"};
        QTest::newRow("the end") << QByteArray("en_US.UTF-8") << false
                                 << QStringList{"inhibit: The tea is steeping", "release", "alert"};
        QTest::newRow("German, Stop") << QByteArray("de_DE.UTF-8") << true
                                      << QStringList{"inhibit: Der Tee zieht", "release"};
    }

    void sessionEnd_heldWhileCounting()
    {
        QFETCH(QByteArray, lang);
        QFETCH(bool, stopped);
        QFETCH(QStringList, calls);
        qputenv("LANG", lang);
        Fixture f;
        f.window->show();
        QVERIFY(f.sessionEnd->calls.isEmpty());
        f.window->BBStartClick();
        if (stopped) {
            f.window->BBStopClick();
        } else {
            f.now += 180000;
            f.window->TimerTimer();
        }
        QCOMPARE(f.sessionEnd->calls, calls);
    }

    void close_refusedWhileRunning()
    {
        Fixture f;
        f.window->show();
        f.window->BBStartClick();
        QVERIFY(!f.window->close());
        QVERIFY(f.window->isVisible());
        f.window->BBStopClick();
        QVERIFY(f.window->close());
    }

    void autoStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("starts");
        QTest::newRow("/START") << QStringList{"/START"} << true;
        QTest::newRow("-start") << QStringList{"-start"} << true;
        QTest::newRow("with preset") << QStringList{"/Start", "2:30"} << true;
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("other switch") << QStringList{"/STARTX"} << false;
        QTest::newRow("no prefix") << QStringList{"START"} << false;
    }

    void autoStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, starts);
        Fixture f(arguments);
        QVERIFY(!f.window->countdown().Running());
        f.window->show();
        QCoreApplication::sendPostedEvents(f.window.get(), WM_AUTOSTART);
        QCOMPARE(f.window->countdown().Running(), starts);
    }

    void autoStart_needsBothParameters()
    {
        Fixture f({QStringLiteral("/START")});
        AutoStartEvent wrong(AutoStartParameter, 0);
        QCoreApplication::sendEvent(f.window.get(), &wrong);
        QVERIFY(!f.window->countdown().Running());
    }

    // The end: 00:00 shown, stopped, restored, the alert, then the window closes by itself; the preset from the
    // command line is not saved.
    void end_alertsClosesAndSavesNothingFromTheCommandLine()
    {
        Fixture f({QStringLiteral("0:02"), QStringLiteral("/START")});
        f.window->show();
        QCoreApplication::sendPostedEvents(f.window.get(), WM_AUTOSTART);
        QVERIFY(f.window->countdown().Running());
        f.now += 2000;
        f.window->TimerTimer();
        QCOMPARE(f.alerts, 1);
        QCOMPARE(f.shown(), QStringLiteral("00:00"));
        QVERIFY(!f.window->countdown().Running());
        QVERIFY(!f.window->isVisible());
        QCOMPARE(PxUtils::ApplicationTitle(), QStringLiteral("Brevolo - [00:00]"));
        f.window.reset();
        QVERIFY(!QFile::exists(f.savedFile()));
    }

    void destruction_savesTheStepPreset()
    {
        Fixture f;
        f.window->BBIncClick();
        f.window->BBIncClick();
        f.window.reset();
        QCOMPARE(platform::SettingsStore(f.savedFile()).readDword(QStringLiteral("Preset")),
                 std::optional<std::uint32_t>(210));
    }

    void hasStartSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("expected");
        QTest::newRow("program path only") << QStringList{"/START"} << false;
        QTest::newRow("mixed case") << QStringList{"brevolo", "-StArT"} << true;
        QTest::newRow("double dash") << QStringList{"brevolo", "--start"} << false;
        QTest::newRow("empty") << QStringList{} << false;
    }

    void hasStartSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, expected);
        QCOMPARE(HasStartSwitch(arguments), expected);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
