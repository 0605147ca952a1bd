/*
 * Shared helpers. They format a file's four-part version and shorten it, open only web and mail
 * URLs through a replaceable opener, and bring a window to the front through a FrontRequest that
 * waits for the window to be exposed, then for it to be activated. They also colour link labels by
 * palette lightness and pick non-switch command-line arguments. Only FrontRequest holds state; it
 * lives as a child of its window until it finishes and deletes itself.
 */
#include "common/PxUtils.h"

#include "platform/FileVersionNote.h"
#include "platform/ProgramArguments.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace PxUtils {

QString FileVersionString(const QString &path)
{
    // An empty optional means no version could be read; otherwise its four parts are joined with
    // dots.
    const auto version = platform::ReadFileVersion(path);
    if (!version)
        return {};
    return QStringLiteral("%1.%2.%3.%4").arg((*version)[0]).arg((*version)[1]).arg((*version)[2]).arg((*version)[3]);
}

QString ShortVersion(const QString &version)
{
    const qsizetype firstDot = version.indexOf(u'.');
    if (firstDot < 0)
        return version;
    const qsizetype secondDot = version.indexOf(u'.', firstDot + 1);
    return secondDot < 0 ? version : version.left(secondDot);
}

bool DesktopUrlOpener(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool ShellOpen(const QString &target, const UrlOpener &opener)
{
    // An empty target also counts as blank, since all_of over no characters is true.
    if (std::all_of(target.begin(), target.end(), [](QChar c) { return c.unicode() <= u' '; }))
        return false;
    // StrictMode leaves malformed text invalid instead of repairing it, so the isValid check below
    // rejects it.
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool webOrMail = scheme == u"http" || scheme == u"https" || scheme == u"mailto";
    // A web URL also needs a host; a mailto URL carries its address in the path and has none.
    if (!url.isValid() || !webOrMail || (scheme != u"mailto" && url.host().isEmpty()))
        return false;
    return opener(url);
}

namespace {

// Carries one ForceWindowToFront through: waits until the window is on screen, then raises and activates it, and
// asks for attention only when the window manager has not given it the focus within the wait. A child of the
// window, so that it goes with the window; it removes itself when done.
class FrontRequest : public QObject
{
public:
    // There are three starts. A window that is already exposed goes straight to bringForward; a
    // native window that is not yet exposed waits for its Expose; a widget with no native window
    // ends at once.
    FrontRequest(QWidget *window, AttentionRequest requestAttention, std::chrono::milliseconds focusWait)
        : QObject(window), m_window(window), m_requestAttention(std::move(requestAttention))
    {
        m_focusWait.setSingleShot(true);
        m_focusWait.setInterval(focusWait);
        // When the wait ends the window is checked once more, and attention is asked for only if
        // it is still not active.
        connect(&m_focusWait, &QTimer::timeout, this, [this] {
            if (!m_window->isActiveWindow())
                m_requestAttention(m_window);
            finish();
        });
        // The filter on the widget catches WindowActivate, which ends the wait early.
        m_window->installEventFilter(this);
        QWindow *handle = m_window->windowHandle();
        if (handle && handle->isExposed())
            bringForward();
        else if (handle)
            handle->installEventFilter(this);
        else
            finish();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window->windowHandle() && event->type() == QEvent::Expose
            && m_window->windowHandle()->isExposed()) {
            // Only the first Expose that shows the window is acted on; the filter comes off, so
            // later exposes do nothing.
            watched->removeEventFilter(this);
            bringForward();
        } else if (watched == m_window && event->type() == QEvent::WindowActivate && m_focusWait.isActive()) {
            finish();
        }
        // Returning false lets every watched event reach its target as usual.
        return false;
    }

private:
    void bringForward()
    {
        if (m_window->isActiveWindow()) {
            finish();
            return;
        }
        m_window->raise();
        m_window->activateWindow();
        m_focusWait.start();
    }

    void finish()
    {
        // Stopping the timer keeps its timeout from running finish again before the deferred
        // deletion.
        m_focusWait.stop();
        m_window->removeEventFilter(this);
        if (QWindow *handle = m_window->windowHandle())
            handle->removeEventFilter(this);
        deleteLater();
    }

    QWidget *m_window;
    AttentionRequest m_requestAttention;
    QTimer m_focusWait;
};

} // namespace

void RequestAttention(QWidget *window)
{
    QApplication::alert(window);
}

void ForceWindowToFront(QWidget *window, const AttentionRequest &requestAttention, std::chrono::milliseconds focusWait)
{
    if (!window)
        return;
    // Clearing only the minimised bit keeps a maximised or full-screen state when the window is
    // restored.
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    // Only a window on screen can take the focus: until then it is never the active one, whatever happens next.
    new FrontRequest(window, requestAttention, focusWait);
}

QColor LinkColour(const QPalette &palette)
{
    // Dark: below the middle of HSL lightness (0 to 255).
    constexpr int darkBelow = 128;
    // A window colour of lightness 40 counts as dark and takes the palette's link colour; one of
    // lightness 200 gives pure blue.
    if (palette.color(QPalette::Window).lightness() < darkBelow)
        return palette.color(QPalette::Link);
    return QColor(0, 0, 255);
}

void ColourAsLink(QWidget *label)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, LinkColour(colours));
    label->setPalette(colours);
}

bool IsSwitch(const QString &argument)
{
    return argument.startsWith(u'-') || argument.startsWith(u'/');
}

QString NonSwitchParam(const QStringList &arguments, int index)
{
    // Index 0 returns the first entry as it is, even if it looks like a switch; higher indexes
    // count only non-switch entries from position 1. For {prog, -v, a.txt, b}, index 2 gives b.
    if (index < 0 || arguments.isEmpty())
        return {};
    if (index == 0)
        return arguments.first();
    int found = 0;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!IsSwitch(arguments[i]) && ++found == index)
            return arguments[i];
    }
    return {};
}

QString NonSwitchParam(int index)
{
    return NonSwitchParam(platform::ProgramArguments(), index);
}

} // namespace PxUtils
