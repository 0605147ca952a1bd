#include "app/F_Brev.h"
#include "app/GlyphButton.h"
#include "app/TimeText.h"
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
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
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
    // What the user does while the alert is open, and the names given when the time is saved as a tea.
    std::function<void()> duringAlert;
    int alertsClosed = 0;
    QStringList teaNames;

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
            if (duringAlert)
                duringAlert();
        };
        setup.closeAlert = [this] { ++alertsClosed; };
        setup.askTeaName = [this](QWidget *, const QString &, const QString &) -> std::optional<QString> {
            if (teaNames.isEmpty())
                return std::nullopt;
            return teaNames.takeFirst();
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

// The entries of a menu as their texts, "---" for a separator, "[x]" or "[ ]" before a checkable one, a submenu's
// entries in brackets after its title.
QStringList entriesOf(const QMenu &menu)
{
    QStringList entries;
    for (QAction *action : menu.actions()) {
        if (action->isSeparator()) {
            entries << QStringLiteral("---");
            continue;
        }
        QString text = action->text();
        if (action->isCheckable())
            text.prepend(action->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] "));
        if (!action->isEnabled())
            text.prepend(QStringLiteral("(off) "));
        if (action->menu())
            text += QStringLiteral(" {") + entriesOf(*action->menu()).join(QStringLiteral(" | ")) + u'}';
        entries << text;
    }
    return entries;
}

QAction *entryNamed(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions())
        if (action->text() == text)
            return action;
    qWarning() << "no entry" << text << "in" << entriesOf(menu);
    static QAction none;
    return &none;
}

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

    // P pauses and resumes while counting (so does the Pause key); with Ctrl, Alt or Meta it does not, and while
    // idle it goes on to the focused control as before.
    void pauseKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("paused");
        QTest::newRow("P") << int(Qt::Key_P) << 0 << true << true;
        QTest::newRow("Shift+P") << int(Qt::Key_P) << int(Qt::ShiftModifier) << true << true;
        QTest::newRow("Pause key") << int(Qt::Key_Pause) << 0 << true << true;
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << true << false;
        QTest::newRow("Alt+P") << int(Qt::Key_P) << int(Qt::AltModifier) << true << false;
        QTest::newRow("Q") << int(Qt::Key_Q) << 0 << true << false;
        QTest::newRow("P idle") << int(Qt::Key_P) << 0 << false << false;
        QTest::newRow("Pause key idle") << int(Qt::Key_Pause) << 0 << false << false;
    }

    void pauseKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, running);
        QFETCH(bool, paused);
        Fixture f;
        f.window->show();
        if (running)
            f.window->BBStartClick();
        QWidget *focused = running ? static_cast<QWidget *>(f.window->BBStop()) : f.window->BBStart();
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.window->countdown().Paused(), paused);
        QCOMPARE(f.window->countdown().Running(), running);
        QCOMPARE(f.preset(), 180u);
        if (paused) {
            QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QVERIFY(!f.window->countdown().Paused());
        }
    }

    // Paused, the display and the title hold the time, marked, on the window the task bar lists; Stop works and
    // the next Start counts unpaused. Resumed, the end comes the time paused later.
    void pause_holdsTheTimeAndStopWorks()
    {
        Fixture f;
        f.window->show();
        f.window->BBStartClick();
        f.now += 1000;
        f.window->TimerTimer();
        QTest::keyClick(f.window.get(), Qt::Key_P);
        QVERIFY(f.window->countdown().Paused());
        QCOMPARE(PxUtils::ApplicationTitle(), QStringLiteral("Brevolo - [02:59] (paused)"));
        QVERIFY(f.window->windowHandle());
        QCOMPARE(f.window->windowHandle()->title(), QStringLiteral("Brevolo - [02:59] (paused)"));
        f.now += 5000;
        f.window->TimerTimer();
        QCOMPARE(f.shown(), QStringLiteral("02:59"));
        QCOMPARE(f.buttons(), runningButtons);
        f.window->BBStopClick();
        QVERIFY(!f.window->countdown().Paused());
        QCOMPARE(f.buttons(), idleButtons);
        QCOMPARE(f.shown(), QStringLiteral("03:00"));
        QCOMPARE(PxUtils::ApplicationTitle(), QStringLiteral("Brevolo"));

        const std::uint32_t start = f.now;
        f.window->BBStartClick();
        QVERIFY(!f.window->countdown().Paused());
        f.now = start + 100000;
        f.window->TimerTimer();
        f.window->PauseClick();
        f.now = start + 103000;
        f.window->TimerTimer();
        QCOMPARE(f.shown(), QStringLiteral("01:20"));
        f.window->PauseClick();
        QCOMPARE(PxUtils::ApplicationTitle(), QStringLiteral("Brevolo - [01:20]"));
        f.now = start + 182999;
        f.window->TimerTimer();
        QCOMPARE(f.alerts, 0);
        QCOMPARE(f.shown(), QStringLiteral("00:01"));
        f.now = start + 183000;
        f.window->TimerTimer();
        QCOMPARE(f.alerts, 1);
    }

    // Idle, the menu offers the teas with their times, saving the time, removing a tea and the reminder; a tea
    // chosen sets the preset as a step would, and it is saved at exit, the list itself left unwritten.
    void contextMenu_choosesATea()
    {
        {
            Fixture f;
            f.window->show();
            // The menu is the window's child: it goes before the window does.
            auto menu = f.window->ContextMenu();
            QCOMPARE(menu->accessibleName(), QStringLiteral("Teas"));
            QCOMPARE(entriesOf(*menu),
                     QStringList({"Green tea\t02:00", "White tea\t04:30", "Oolong\t03:00", "Black tea\t04:00",
                                  "Rooibos\t05:00", "Herbal tea\t06:00", "---", "Save this time as a tea…",
                                  "Remove a tea {Green tea | White tea | Oolong | Black tea | Rooibos | Herbal tea}",
                                  "---", "[ ] Chime every minute until OK"}));
            entryNamed(*menu, QStringLiteral("White tea\t04:30"))->trigger();
            QCOMPARE(f.preset(), 270u);
            QCOMPARE(f.shown(), QStringLiteral("04:30"));
            QCOMPARE(PxUtils::ApplicationTitle(), QStringLiteral("Brevolo"));
            QVERIFY(QFileInfo::exists(f.savedFile()));
            menu.reset();
            f.window.reset();
            const platform::SettingsStore store(f.savedFile());
            QCOMPARE(store.readDword(QStringLiteral("Preset")), std::optional<std::uint32_t>(270));
            QCOMPARE(store.readGroup(QStringLiteral("Teas")), std::nullopt);
        }
        // From the command line's preset nothing is saved, a tea chosen included.
        Fixture f({QStringLiteral("2:30")});
        entryNamed(*f.window->ContextMenu(), QStringLiteral("Oolong\t03:00"))->trigger();
        QCOMPARE(f.preset(), 180u);
        f.window.reset();
        QCOMPARE(platform::SettingsStore(f.savedFile()).readDword(QStringLiteral("Preset")), std::nullopt);
    }

    // The time saved under a name, kept as typed, and a tea removed go into the settings file at once, where a
    // Qt program reads them as an array, and the next window offers them.
    void contextMenu_savesAndRemovesTeas()
    {
        Fixture f;
        f.window->show();
        f.window->BBDecClick();
        f.teaNames = QStringList{QStringLiteral("Sencha=1;Пуэр & more"), QStringLiteral("GREEN TEA")};
        entryNamed(*f.window->ContextMenu(), QStringLiteral("Save this time as a tea…"))->trigger();
        f.window->BBDecClick();
        entryNamed(*f.window->ContextMenu(), QStringLiteral("Save this time as a tea…"))->trigger();
        {
            const auto menu = f.window->ContextMenu();
            QAction *remove = entryNamed(*menu, QStringLiteral("Remove a tea"));
            QVERIFY(remove && remove->menu());
            entryNamed(*remove->menu(), QStringLiteral("Oolong"))->trigger();
        }
        // Cancelled: nothing changes.
        entryNamed(*f.window->ContextMenu(), QStringLiteral("Save this time as a tea…"))->trigger();
        {
            QSettings settings(f.savedFile(), QSettings::IniFormat);
            QCOMPARE(settings.beginReadArray(QStringLiteral("Teas")), 6);
            settings.setArrayIndex(5);
            QCOMPARE(settings.value(QStringLiteral("Name")).toString(), QStringLiteral("Sencha=1;Пуэр & more"));
            QCOMPARE(settings.value(QStringLiteral("Seconds")).toInt(), 165);
            settings.setArrayIndex(0);
            QCOMPARE(settings.value(QStringLiteral("Shipped")).toString(), QStringLiteral("green"));
            QCOMPARE(settings.value(QStringLiteral("Seconds")).toInt(), 150);
        }
        f.window.reset();
        const auto menu = [&f] {
            MainWindowSetup setup;
            setup.arguments = QStringList{QStringLiteral("brevolo")};
            setup.programPath = QCoreApplication::applicationFilePath();
            setup.store = platform::SettingsStore(f.savedFile());
            setup.timeSeparator = u':';
            setup.tray = nullptr;
            TFBrev window(std::move(setup));
            return entriesOf(*window.ContextMenu());
        }();
        QCOMPARE(menu.mid(0, 6),
                 QStringList({"Green tea\t02:30", "White tea\t04:30", "Black tea\t04:00", "Rooibos\t05:00",
                              "Herbal tea\t06:00", "Sencha=1;Пуэр && more\t02:45"}));
    }

    // A time a tea cannot keep (a saved 0) cannot be saved as one; a list emptied stays empty.
    void contextMenu_limits()
    {
        Fixture f;
        f.window.reset();
        const platform::SettingsStore store(f.savedFile());
        QVERIFY(store.writeGroup(QStringLiteral("Teas"), {{QStringLiteral("size"), QStringLiteral("0")}}));
        QVERIFY(store.writeDword(QStringLiteral("Preset"), 0));
        MainWindowSetup setup;
        setup.arguments = QStringList{QStringLiteral("brevolo")};
        setup.programPath = QCoreApplication::applicationFilePath();
        setup.store = store;
        setup.timeSeparator = u':';
        setup.tray = nullptr;
        TFBrev window(std::move(setup));
        QCOMPARE(entriesOf(*window.ContextMenu()),
                 QStringList({"(off) Save this time as a tea…", "(off) Remove a tea {}", "---",
                              "[ ] Chime every minute until OK"}));
    }

    // Counting, the menu offers pause or resume alone.
    void contextMenu_whileCountingOnlyPause()
    {
        Fixture f;
        f.window->show();
        f.window->BBStartClick();
        auto menu = f.window->ContextMenu();
        QCOMPARE(entriesOf(*menu), QStringList({"Pause"}));
        menu->actions().first()->trigger();
        QVERIFY(f.window->countdown().Paused());
        QCOMPARE(entriesOf(*f.window->ContextMenu()), QStringList({"Resume"}));
    }

    // The reminder is off by default and kept in the settings file once set.
    void contextMenu_reminderIsKept()
    {
        Fixture f;
        QVERIFY(!f.window->ReminderOn());
        const auto menu = f.window->ContextMenu();
        QAction *reminder = entryNamed(*menu, QStringLiteral("Chime every minute until OK"));
        QVERIFY(reminder && !reminder->isChecked());
        reminder->trigger();
        QVERIFY(f.window->ReminderOn());
        QCOMPARE(platform::SettingsStore(f.savedFile()).readDword(QStringLiteral("Reminder")),
                 std::optional<std::uint32_t>(1));
        QCOMPARE(QSettings(f.savedFile(), QSettings::IniFormat).value(QStringLiteral("Reminder")).toInt(), 1);
    }

    // The menu opens with the right button on the window and from the keyboard (Shift+F10), not on a step button,
    // where the right button repeats the step.
    void contextMenu_opensWhereItShould_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right button on the display") << "display" << true;
        QTest::newRow("right button on the window") << "window" << true;
        QTest::newRow("right button on a step button") << "step" << false;
        QTest::newRow("Shift+F10") << "Shift+F10" << true;
        QTest::newRow("Menu key on a step button") << "menu key on step" << true;
    }

    void contextMenu_opensWhereItShould()
    {
        QFETCH(QString, how);
        QFETCH(bool, opens);
        Fixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QString opened;
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, [&opened] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                opened = popup->accessibleName();
                popup->close();
            }
        });
        closer.start();
        const auto menuEvent = [](QWidget *target, QContextMenuEvent::Reason reason) {
            QContextMenuEvent event(reason, target->rect().center(), target->mapToGlobal(target->rect().center()));
            QApplication::sendEvent(target, &event);
        };
        if (how == "display")
            menuEvent(f.window->LCD(), QContextMenuEvent::Mouse);
        else if (how == "window")
            menuEvent(f.window.get(), QContextMenuEvent::Mouse);
        else if (how == "step")
            menuEvent(f.window->BBInc(), QContextMenuEvent::Mouse);
        else if (how == "menu key on step")
            menuEvent(f.window->BBDec(), QContextMenuEvent::Keyboard);
        else
            QTest::keyClick(f.window->BBStart(), Qt::Key_F10, Qt::ShiftModifier);
        QTest::qWait(60);
        QCOMPARE(opened, opens ? QStringLiteral("Teas") : QString());
        QCOMPARE(f.preset(), 180u);
    }

    // "Steep again" and "+1 minute" while the alert is open close it and start that time at once, minimised, as
    // Start does; the next end brings the alert again, and without another request the window closes.
    void anotherRun_fromTheAlert_data()
    {
        QTest::addColumn<bool>("oneMinute");
        QTest::addColumn<uint>("seconds");
        QTest::newRow("Steep again") << false << 180u;
        QTest::newRow("+1 minute") << true << 60u;
    }

    void anotherRun_fromTheAlert()
    {
        QFETCH(bool, oneMinute);
        QFETCH(uint, seconds);
        Fixture f;
        f.window->show();
        // Outside the alert nothing happens.
        f.window->SteepAgainClick();
        f.window->OneMinuteMoreClick();
        QVERIFY(!f.window->countdown().Running());
        f.duringAlert = [&f, oneMinute] {
            f.duringAlert = nullptr;
            if (oneMinute)
                f.window->OneMinuteMoreClick();
            else
                f.window->SteepAgainClick();
        };
        f.window->BBStartClick();
        f.now += 180000;
        f.window->TimerTimer();
        QCOMPARE(f.alerts, 1);
        QCOMPARE(f.alertsClosed, 1);
        QVERIFY(f.window->countdown().Running());
        QVERIFY(f.window->isVisible());
        QVERIFY(f.window->isMinimized());
        QCOMPARE(f.buttons(), runningButtons);
        QCOMPARE(f.window->countdown().RunSeconds(), seconds);
        QCOMPARE(f.preset(), 180u);
        f.now += 1000;
        f.window->TimerTimer();
        QCOMPARE(f.shown(), TimeText(seconds - 1, u':'));
        f.now += seconds * 1000 - 1000;
        f.window->TimerTimer();
        QCOMPARE(f.alerts, 2);
        QVERIFY(!f.window->countdown().Running());
        QVERIFY(!f.window->isVisible());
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
