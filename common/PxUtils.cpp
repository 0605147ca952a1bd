#include "common/PxUtils.h"

#include "platform/FileVersionNote.h"
#include "platform/ProgramArguments.h"

#include <QApplication>
#include <QDesktopServices>
#include <QWidget>

#include <algorithm>

namespace PxUtils {

QString FileVersionString(const QString& path)
{
    const auto version = platform::ReadFileVersion(path);
    if (!version)
        return {};
    return QStringLiteral("%1.%2.%3.%4").arg((*version)[0]).arg((*version)[1]).arg((*version)[2]).arg((*version)[3]);
}

QString ShortVersion(const QString& version)
{
    const qsizetype firstDot = version.indexOf(u'.');
    if (firstDot < 0)
        return version;
    const qsizetype secondDot = version.indexOf(u'.', firstDot + 1);
    return secondDot < 0 ? version : version.left(secondDot);
}

bool DesktopUrlOpener(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool ShellOpen(const QString& target, const UrlOpener& opener)
{
    if (std::all_of(target.begin(), target.end(), [](QChar c) { return c.unicode() <= u' '; }))
        return false;
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool webOrMail = scheme == u"http" || scheme == u"https" || scheme == u"mailto";
    if (!url.isValid() || !webOrMail || (scheme != u"mailto" && url.host().isEmpty()))
        return false;
    return opener(url);
}

void ForceWindowToFront(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    if (window->isActiveWindow())
        return;
    window->raise();
    window->activateWindow();
    if (!window->isActiveWindow())
        QApplication::alert(window);
}

void ColourAsLink(QWidget* label)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(colours);
}

bool IsSwitch(const QString& argument)
{
    return argument.startsWith(u'-') || argument.startsWith(u'/');
}

QString NonSwitchParam(const QStringList& arguments, int index)
{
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
