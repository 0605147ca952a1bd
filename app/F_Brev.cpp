#include "app/F_Brev.h"

#include "app/MainStrings.h"
#include "app/WindowFonts.h"
#include "app/PresetSources.h"
#include "app/F_Brev2.h"
#include "app/WindowAccessibility.h"
#include "common/AboutBox.h"
#include "common/ApplicationTitle.h"
#include "common/LinkLabel.h"
#include "common/PxDialogs.h"
#include "common/PxUtils.h"
#include "display/QuelvorLiquidIndicator.h"
#include "resources/GlyphImages.h"
#include "resources/ProgramResources.h"
#include "ui_F_Brev.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QSessionManager>
#include <QWindow>

namespace F_Brev {

namespace {

// The X key symbols of the keypad's + and - (KP_Add, KP_Subtract), which the X11 and the Wayland plugins of Qt
// report as the key's native virtual key.
constexpr std::uint32_t KeySymbolKeypadAdd = 0xffab;
constexpr std::uint32_t KeySymbolKeypadSubtract = 0xffad;

// Qt's Wayland plugin sets no keypad modifier, so the key symbol tells the keypad's keys from the main keyboard's.
bool IsKeypadKey(const QKeyEvent &key, std::uint32_t keypadSymbol)
{
    return key.modifiers().testFlag(Qt::KeypadModifier) || key.nativeVirtualKey() == keypadSymbol;
}

} // namespace

bool HasStartSwitch(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (PxUtils::IsSwitch(argument)
            && QStringView(argument).sliced(1).compare(QLatin1String("START"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TFBrev::TFBrev(MainWindowSetup setup, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_setup(std::move(setup)),
      m_ui(std::make_unique<Ui::TFBrev>()),
      m_countdown(windowHooks(), m_setup.timeSeparator),
      m_trayFeed(m_setup.tray, m_setup.timeSeparator)
{
    ProgramResources::Initialize();
    InstallWindowAccessibility();
    // The window's font before the form builds the controls, which inherit it: text laid out while they are built
    // is laid out once, in that font, and no font of Qt's own is loaded for it first.
    setFont(TahomaPixels(11));
    m_ui->setupUi(this);
    // The form has set the display's stored properties.
    m_ui->LCD->Loaded();

    setFixedSize(248, 128);
    m_ui->BBStart->setFont(TahomaPixels(13, true));
    m_ui->BBStop->setFont(TahomaPixels(13, true));
    m_ui->LWeb->setText(QString::fromUtf16(PxDialogs::MakerSite));
    m_ui->LWeb->adjustSize();
    m_ui->BBInc->setIcon(glyphIcon(ProgramResources::GlyphPlus, 1));
    m_ui->BBInc->setIconSize({14, 14});
    m_ui->BBDec->setIcon(glyphIcon(ProgramResources::GlyphMinus, 1));
    m_ui->BBDec->setIconSize({14, 14});
    m_ui->BBStart->setIcon(glyphIcon(ProgramResources::GlyphStopwatch, 2));
    m_ui->BBStop->setIcon(glyphIcon(ProgramResources::GlyphStop, 2));

    // Key preview: every key of this window passes the window first. The same application-wide filter sees the
    // step buttons' mouse buttons, so no filter of their own is installed: each event would pass twice.
    qApp->installEventFilter(this);
    connect(m_ui->BBStart, &QPushButton::clicked, this, &TFBrev::BBStartClick);
    connect(m_ui->BBStop, &QPushButton::clicked, this, &TFBrev::BBStopClick);
    connect(m_ui->BBInc, &QPushButton::clicked, this, &TFBrev::BBIncClick);
    connect(m_ui->BBDec, &QPushButton::clicked, this, &TFBrev::BBDecClick);
    connect(m_ui->LWeb, &LinkLabel::clicked, this, &TFBrev::LWebClick);
    // Logging out asks the window the same question as its close button.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        if (!FormCloseQuery() && manager.allowsInteraction())
            manager.cancel();
    });

    m_timer.setInterval(Countdown::TickIntervalMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &TFBrev::TimerTimer);
    m_timerBtn.setInterval(200);
    connect(&m_timerBtn, &QTimer::timeout, this, &TFBrev::TimerBtnTimer);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_ui->BBStart->setFocus();

    if (m_setup.tray)
        m_setup.tray->SetActions([this] { showWindowForUser(); },
                                 [this] {
                                     if (m_countdown.Running())
                                         BBStopClick();
                                 });

    FormCreate();
    m_timer.start();
}

TFBrev::~TFBrev()
{
    if (m_setup.tray) {
        m_setup.tray->SetActions({}, {});
        m_setup.tray->Hide();
    }
    qApp->removeEventFilter(this);
    FormDestroy();
}

TQuelvorLiquidIndicator *TFBrev::LCD() const
{
    return m_ui->LCD;
}
QPushButton *TFBrev::BBInc() const
{
    return m_ui->BBInc;
}
QPushButton *TFBrev::BBDec() const
{
    return m_ui->BBDec;
}
QPushButton *TFBrev::BBStart() const
{
    return m_ui->BBStart;
}
QPushButton *TFBrev::BBStop() const
{
    return m_ui->BBStop;
}
QLabel *TFBrev::LWeb() const
{
    return m_ui->LWeb;
}
QFrame *TFBrev::Bevel() const
{
    return m_ui->Bevel;
}

CountdownHooks TFBrev::windowHooks()
{
    CountdownHooks hooks;
    hooks.tickSource = [this] { return m_setup.tickSource(); };
    hooks.pause = [this](std::uint32_t milliseconds) { m_setup.pause(milliseconds); };
    hooks.displaySink = [this](const QString &text) { m_ui->LCD->setIndicatorstring(text); };
    hooks.titleSink = [this](const QString &title) {
        // The tick repeats the same title five times a second; only a new text goes to the window system.
        if (title == PxUtils::ApplicationTitle())
            return;
        PxUtils::SetApplicationTitle(title);
        showTitle();
    };
    hooks.progressSink = [this](double passed) {
        if (m_setup.taskbarProgress)
            m_setup.taskbarProgress->Show(passed);
    };
    hooks.remainingSink = [this](std::uint32_t remaining) {
        m_trayFeed.Show({remaining, m_countdown.PresetSeconds(), false});
    };
    hooks.runBegins = [this] {
        const std::uint32_t preset = m_countdown.PresetSeconds();
        m_trayFeed.Show({preset, preset, false});
        if (m_setup.sessionEnd)
            m_setup.sessionEnd->Inhibit(QString::fromUtf16(SessionEndReasons[PxDialogs::LangIndex]));
    };
    hooks.runOver = [this] {
        // The window takes its caption back: once restored at the end it is no longer where the time is read,
        // while the application title keeps the time it showed last.
        showTitle();
        if (m_setup.taskbarProgress)
            m_setup.taskbarProgress->Clear();
        if (m_setup.sessionEnd)
            m_setup.sessionEnd->Release();
    };
    hooks.messagePump = [] { QCoreApplication::processEvents(); };
    hooks.minimize = [this] { showMinimized(); };
    hooks.restore = [this] {
        showNormal();
        raise();
        activateWindow();
    };
    hooks.showAlertModally = [this] {
        // The tray asks for attention while the alert is open, and goes with it.
        m_trayFeed.Show({0, m_countdown.PresetSeconds(), true});
        if (m_setup.showAlertModally)
            m_setup.showAlertModally();
        else if (F_Brev2::FBrev2)
            F_Brev2::FBrev2->exec();
        m_trayFeed.Hide();
    };
    hooks.closeMainWindow = [this] { close(); };
    return hooks;
}

void TFBrev::FormCreate()
{
    m_countdown.SetSavedTitle(PxUtils::ApplicationTitle());
    setWindowTitle(QStringLiteral("%1 %2").arg(m_countdown.SavedTitle(),
                                               PxUtils::ShortVersion(PxUtils::FileVersionString(m_setup.programPath))));

    const LoadedPreset loaded = LoadPreset(m_setup.arguments, m_setup.timeSeparator, m_setup.store);
    m_cmdLinePreset = loaded.CmdLinePreset;
    m_countdown.SetPresetSeconds(loaded.PresetSeconds);
    m_countdown.ShowTime(m_countdown.PresetSeconds());

    PxDialogs::PickLanguage();
    m_ui->BBStart->setText(QString::fromUtf16(MainStrings[PxDialogs::LangIndex][0]));
    m_ui->BBStop->setText(QString::fromUtf16(MainStrings[PxDialogs::LangIndex][1]));
    // The step buttons show only a glyph: their tooltip and the name a screen reader reads say what they do.
    for (auto [button, entry] : {std::pair{m_ui->BBInc, 0}, std::pair{m_ui->BBDec, 1}}) {
        const QString what = QString::fromUtf16(StepStrings[PxDialogs::LangIndex][entry]);
        button->setToolTip(what);
        button->setAccessibleName(what);
    }

    // The bevel starts 4 pixels right of the web address, however long it is, and ends with the Stop button.
    QFrame *bevel = m_ui->Bevel;
    const int bevelLeft = m_ui->LWeb->x() + m_ui->LWeb->width() + 4;
    const int stopRight = m_ui->BBStop->x() + m_ui->BBStop->width();
    bevel->setGeometry(bevelLeft, bevel->y(), stopRight - bevelLeft, bevel->height());
}

void TFBrev::showTitle()
{
    // The task bar lists the window under the title it shows. While counting, the window shows the application
    // title, so the remaining time is what one reads there; idle, it shows its caption alone. The rule does not
    // hang on the window being minimised: a Wayland compositor never tells the program that it is.
    QWindow *handle = windowHandle();
    if (!handle)
        return;
    handle->setTitle(m_countdown.Running() ? PxUtils::ApplicationTitle() : windowTitle());
}

void TFBrev::showWindowForUser()
{
    showNormal();
    raise();
    activateWindow();
    if (F_Brev2::FBrev2 && F_Brev2::FBrev2->isVisible()) {
        F_Brev2::FBrev2->raise();
        F_Brev2::FBrev2->activateWindow();
    }
}

void TFBrev::FormDestroy()
{
    SavePreset(m_countdown.PresetSeconds(), m_cmdLinePreset, m_setup.store);
}

void TFBrev::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown by the program, not brought back by the window manager after minimising.
    if (!event->spontaneous())
        QCoreApplication::postEvent(this, new AutoStartEvent(AutoStartParameter, AutoStartParameter));
}

bool TFBrev::event(QEvent *event)
{
    if (event->type() == WM_AUTOSTART) {
        WMAutoStart(static_cast<const AutoStartEvent &>(*event));
        return true;
    }
    return QWidget::event(event);
}

void TFBrev::WMAutoStart(const AutoStartEvent &message)
{
    if (message.WParam != AutoStartParameter || message.LParam != AutoStartParameter)
        return;
    if (HasStartSwitch(m_setup.arguments))
        BBStartClick();
}

void TFBrev::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TFBrev::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != this)
            return false;
        const auto &key = static_cast<const QKeyEvent &>(*event);
        const bool handled = FormShortCut(key) || FormKeyDown(key);
        // A shortcut override is only claimed here, so that the key press follows and is consumed.
        if (handled && type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        return handled;
    }
    if (watched == m_ui->BBInc || watched == m_ui->BBDec) {
        auto *button = static_cast<QPushButton *>(watched);
        const auto &mouse = static_cast<const QMouseEvent &>(*event);
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (button->isEnabled())
                armRepeat(button);
            // The left button also makes the ordinary click; the others only repeat.
            return mouse.button() != Qt::LeftButton;
        }
        if (type == QEvent::MouseButtonRelease) {
            disarmRepeat();
            return mouse.button() != Qt::LeftButton;
        }
    }
    return false;
}

bool TFBrev::FormShortCut(const QKeyEvent &key)
{
    if (m_countdown.Running() || (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter))
        return false;
    if (key.type() == QEvent::KeyPress)
        BBStartClick();
    return true;
}

bool TFBrev::FormKeyDown(const QKeyEvent &key)
{
    if (m_countdown.Running())
        return false;
    const bool press = key.type() == QEvent::KeyPress;
    switch (key.key()) {
    case Qt::Key_Plus:
        // Only the keypad's plus steps; the main keyboard's goes to the focused control.
        if (!IsKeypadKey(key, KeySymbolKeypadAdd))
            return false;
        [[fallthrough]];
    case Qt::Key_PageUp:
        if (press)
            m_countdown.StepUp();
        return true;
    case Qt::Key_Minus:
        if (!IsKeypadKey(key, KeySymbolKeypadSubtract))
            return false;
        [[fallthrough]];
    case Qt::Key_PageDown:
        if (press)
            m_countdown.StepDown();
        return true;
    case Qt::Key_F1:
        if (press)
            PxDialogs::ShowAbout();
        return true;
    default:
        return false;
    }
}

void TFBrev::BBStartClick()
{
    m_ui->BBInc->setEnabled(false);
    m_ui->BBDec->setEnabled(false);
    m_ui->BBStart->setEnabled(false);
    m_ui->BBStop->setEnabled(true);
    m_countdown.Start();
}

void TFBrev::BBStopClick()
{
    m_countdown.Stop([this] {
        m_ui->BBStop->setEnabled(false);
        m_ui->BBStart->setEnabled(true);
        m_ui->BBDec->setEnabled(true);
        m_ui->BBInc->setEnabled(true);
    });
    m_trayFeed.Hide();
    m_ui->BBStart->setFocus();
}

void TFBrev::BBIncClick()
{
    m_countdown.StepUp();
}

void TFBrev::BBDecClick()
{
    m_countdown.StepDown();
}

void TFBrev::LWebClick()
{
    PxUtils::ShellOpen(m_ui->LWeb->text());
}

void TFBrev::TimerTimer()
{
    m_countdown.Tick();
}

void TFBrev::armRepeat(QPushButton *button)
{
    PressedButton = button;
    m_timerBtn.start();
}

void TFBrev::disarmRepeat()
{
    m_timerBtn.stop();
    RepeatButton = nullptr;
    PressedButton = nullptr;
}

void TFBrev::TimerBtnTimer()
{
    if (!RepeatButton) {
        RepeatButton = PressedButton;
        return;
    }
    if (RepeatButton == m_ui->BBInc)
        m_countdown.StepUp();
    else if (RepeatButton == m_ui->BBDec)
        m_countdown.StepDown();
}

} // namespace F_Brev
