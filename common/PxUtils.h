#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>

class QWidget;

// Small stateless helpers shared by the windows and the About box.
namespace PxUtils {

// The four-part file version of the file at the path ("2.1.15.35"), empty when it has none or cannot be read.
QString FileVersionString(const QString &path);

// The version up to, not including, its second dot: "2.1.15.35" gives "2.1"; with fewer than two dots, all of it.
QString ShortVersion(const QString &version);

// Hands a URL to the desktop; true when the desktop accepted it.
using UrlOpener = std::function<bool(const QUrl &)>;
bool DesktopUrlOpener(const QUrl &url);

// Opens a web address in the browser or a "mailto:" address in the mail program. A blank target (only
// characters at or below the blank) opens nothing. Only web and mail addresses are passed on: a local file or
// any other scheme is refused, so that no text ever gets a local program run. True when the opener accepted it.
bool ShellOpen(const QString &target, const UrlOpener &opener = DesktopUrlOpener);

// Asks the desktop to draw the user's attention to a window (the urgency hint).
using AttentionRequest = std::function<void(QWidget *)>;
void RequestAttention(QWidget *window);

// How long the window manager may take to give a window the focus it asked for, in milliseconds.
inline constexpr std::chrono::milliseconds FocusWait{500};

// Brings a top-level window to the front: restores it when minimised and shows it; once it is on screen, stops if
// it already has the focus, else raises and activates it, and asks for the user's attention only when the window
// manager has not given it the focus within `focusWait`. Returns at once; the rest follows from the event loop.
void ForceWindowToFront(QWidget *window, const AttentionRequest &requestAttention = RequestAttention,
                        std::chrono::milliseconds focusWait = FocusWait);

// Whether a command-line argument is a switch: it begins with '-' or '/'.
bool IsSwitch(const QString &argument);

// The colour of a clickable web or mail address on a window of `palette`: pure blue on a light window, and the
// palette's own link colour on a dark one, where that blue could hardly be read.
QColor LinkColour(const QPalette &palette);

// Shows a label's text in LinkColour of its palette.
void ColourAsLink(QWidget *label);

// The n-th argument that is not a switch (a switch begins with '-' or '/'); index 0 gives the program's path.
// Empty text for a negative index, or when there are fewer such arguments.
QString NonSwitchParam(int index);
QString NonSwitchParam(const QStringList &arguments, int index);

} // namespace PxUtils
