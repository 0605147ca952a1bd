#pragma once

// The main window: the segment display with the preset or the remaining time, the step buttons with auto-repeat,
// Start and Stop, the web address. It wires the countdown to buttons, keys and timers, loads the preset when it is
// created and saves it when it is destroyed, refuses to close while a countdown runs, and starts the countdown by
// itself when the command line asks for it.

#include "app/Countdown.h"
#include "app/CountdownTrayFeed.h"
#include "app/LocaleFormat.h"
#include "platform/CountdownTray.h"
#include "platform/ProgramArguments.h"
#include "platform/SessionEndInhibitor.h"
#include "platform/SettingsStore.h"
#include "platform/TaskbarProgress.h"
#include "platform/TickCount.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TFBrev;
}
class QPushButton;
class QLabel;
class QFrame;
class TQuelvorLiquidIndicator;

namespace F_Brev {

// What the main window takes from the system; tests replace the parts they need.
struct MainWindowSetup
{
    QStringList arguments = platform::ProgramArguments();
    QString programPath = platform::ProgramFilePath();
    platform::SettingsStore store = platform::SettingsStore::forCurrentUser();
    QChar timeSeparator = LocaleFormat.TimeSeparator;
    std::function<std::uint32_t()> tickSource = platform::SystemTickCount;
    std::function<void(std::uint32_t)> pause = platform::PauseMilliseconds;
    // Shows the alert window modally; by default FBrev2, the program's alert window.
    std::function<void()> showAlertModally;
    // Where the progress of a countdown is shown besides the window.
    std::shared_ptr<platform::TaskbarProgress> taskbarProgress = platform::LauncherEntryTaskbarProgress();
    // Asks the desktop session not to end while a countdown runs.
    std::shared_ptr<platform::SessionEndInhibitor> sessionEnd = platform::DesktopSessionEndInhibitor();
    // The item in the desktop's tray from Start to the end of the alert.
    std::shared_ptr<platform::CountdownTray> tray = platform::DesktopCountdownTray();
};

// True when the arguments after the program's path hold the switch START after "-" or "/", in any letter case.
bool HasStartSwitch(const QStringList &arguments);

// The main window's own posted message: start the countdown once the window is on screen, if asked to.
inline constexpr QEvent::Type WM_AUTOSTART = QEvent::Type(0x0A66);
inline constexpr int AutoStartParameter = 0x0A66;

class AutoStartEvent : public QEvent
{
public:
    AutoStartEvent(int wordParameter, int longParameter)
        : QEvent(WM_AUTOSTART), WParam(wordParameter), LParam(longParameter)
    {
    }
    const int WParam;
    const int LParam;
};

class TFBrev : public QWidget
{
    Q_OBJECT

public:
    explicit TFBrev(MainWindowSetup setup = {}, QWidget *parent = nullptr);
    ~TFBrev() override;

    // The controls, named as in the form.
    TQuelvorLiquidIndicator *LCD() const;
    QPushButton *BBInc() const;
    QPushButton *BBDec() const;
    QPushButton *BBStart() const;
    QPushButton *BBStop() const;
    QLabel *LWeb() const;
    QFrame *Bevel() const;
    QTimer &Timer() { return m_timer; }
    QTimer &TimerBtn() { return m_timerBtn; }

    const Countdown &countdown() const { return m_countdown; }
    std::int32_t CmdLinePreset() const { return m_cmdLinePreset; }

    // The window may close exactly when no countdown runs.
    bool FormCloseQuery() const { return !m_countdown.Running(); }

public slots:
    void BBStartClick();
    void BBStopClick();
    void BBIncClick();
    void BBDecClick();
    void LWebClick();
    void TimerTimer();
    void TimerBtnTimer();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void WMAutoStart(const AutoStartEvent &message);
    // Keys seen before the focused control; true when handled (the control never sees the key).
    bool FormKeyDown(const QKeyEvent &key);
    bool FormShortCut(const QKeyEvent &key);
    void armRepeat(QPushButton *button);
    void disarmRepeat();
    CountdownHooks windowHooks();
    // Gives the window system the title this window shows now: its caption, or the application title.
    void showTitle();
    // Brings the main window back for the user (the tray's click), and the alert above it while it is open.
    void showWindowForUser();

    MainWindowSetup m_setup;
    std::unique_ptr<Ui::TFBrev> m_ui;
    Countdown m_countdown;
    CountdownTrayFeed m_trayFeed;
    std::int32_t m_cmdLinePreset = 0;
    QTimer m_timer;
    QTimer m_timerBtn;
    // The step button under a pressed mouse button, and the one that repeats from the second tick on.
    QPushButton *PressedButton = nullptr;
    QPushButton *RepeatButton = nullptr;
};

// The program's main window, while it exists.
inline TFBrev *FBrev = nullptr;

} // namespace F_Brev
