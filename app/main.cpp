#include "app/F_Brev.h"
#include "app/F_Brev2.h"
#include "app/FirstFrame.h"
#include "app/UnitInitialization.h"
#include "common/ApplicationTitle.h"
#include "platform/DesktopEntry.h"
#include "platform/FontConfigWarmup.h"
#include "platform/TeardownDeadline.h"
#include "platform/TerminationSignals.h"
#include "resources/ProgramResources.h"

#include <QApplication>

#include <chrono>
#include <optional>

namespace {

// How long the libraries' teardown may take once the windows are gone. It normally takes a few milliseconds; 1000
// whole runs beside a busy compiler were gone at most 518 ms after the alert's dismissal, windows included.
constexpr std::chrono::milliseconds TeardownLimit{1000};

// The windows, from their creation to their destruction, which saves the preset; returns the event loop's status.
int RunWindows()
{
    // The alert window stays hidden until a countdown ends, so the main window's first frame does not wait for it:
    // it is built right after that frame, or when a countdown ends before the frame was painted (a window
    // minimised at once), whichever comes first.
    std::optional<F_Brev2::TFBrev2> alertWindow;
    F_Brev::TFBrev *mainWindowBuilt = nullptr;
    const auto buildAlertWindow = [&alertWindow, &mainWindowBuilt]() -> F_Brev2::TFBrev2 & {
        if (!alertWindow) {
            alertWindow.emplace(mainWindowBuilt);
            F_Brev2::FBrev2 = &*alertWindow;
        }
        return *alertWindow;
    };
    F_Brev::MainWindowSetup setup;
    setup.showAlertModally = [&buildAlertWindow] { buildAlertWindow().exec(); };

    F_Brev::TFBrev mainWindow(std::move(setup));
    mainWindowBuilt = &mainWindow;
    F_Brev::FBrev = &mainWindow;
    F_Brev::AfterFirstFrame(&mainWindow, buildAlertWindow);
    mainWindow.show();

    const int status = QApplication::exec();

    // The alert window goes first, as it came after the main window.
    F_Brev2::FBrev2 = nullptr;
    alertWindow.reset();
    F_Brev::FBrev = nullptr;
    return status;
}

// The program from the application object to its destruction. `endingSignal` receives the signal that ended it,
// if one did.
int RunProgram(int argc, char *argv[], int &endingSignal)
{
    // Runs while the application object connects to the display; the windows are the first to need fonts.
    platform::FontConfigWarmup fontConfig;
    // Armed once the windows are gone; destroyed after the application object, whose destruction it bounds.
    std::optional<platform::TeardownDeadline> teardown;

    F_Brev::InitializeUnit();

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brevolo"));
    QApplication::setOrganizationName(QStringLiteral("Vantreo"));
    QApplication::setDesktopFileName(QString::fromLatin1(platform::DesktopId));
    QApplication::setWindowIcon(ProgramResources::WindowIcon());
    // The application title is the program's own: Qt's display name stays unset, or Qt would append it to every
    // window title.
    PxUtils::SetApplicationTitle(QStringLiteral("Brevolo"));

    // The session ending, the terminal closing or Ctrl+C leave every event loop, a modal one included, even while
    // a countdown runs, and also when they come before the event loop runs; the windows are then destroyed as at
    // any other end, and the preset is saved.
    platform::TerminationSignals terminationSignals([](int) { platform::ExitApplicationLoop(0); });

    fontConfig.wait();
    const int status = RunWindows();
    endingSignal = terminationSignals.Received();
    // The windows are gone and the preset is saved: what remains is the libraries' own teardown, which must not
    // keep the process alive. Qt 6.4's Wayland client can wait forever in it, for its event thread.
    teardown.emplace(TeardownLimit, status, endingSignal);
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    int endingSignal = 0;
    const int status = RunProgram(argc, argv, endingSignal);
    if (endingSignal != 0)
        platform::EndBySignal(endingSignal);
    return status;
}
