#include "platform/ProgramArguments.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace platform {

QStringList ProgramArguments()
{
    if (QCoreApplication::instance())
        return QCoreApplication::arguments();
    // Before the application object: the kernel's copy, arguments separated by NUL bytes.
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    if (!commandLine.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = commandLine.readAll();
    QStringList arguments;
    for (const QByteArray &argument : bytes.split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    if (!arguments.isEmpty() && bytes.endsWith('\0'))
        arguments.removeLast();
    return arguments;
}

QString ProgramFilePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

} // namespace platform
