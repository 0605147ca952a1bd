#include "platform/SaveLeftovers.h"

#include "platform/SettingsFileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

void RemoveSaveLeftovers(const QString& settingsPath)
{
    const QFileInfo settings(settingsPath);
    const QString name = QRegularExpression::escape(settings.fileName());
    const QRegularExpression removalLock(QStringLiteral("^%1\\.lock(\\.rmlock)+$").arg(name));
    const QRegularExpression temporary(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(name));
    const QDir folder = settings.dir();
    // Hidden included (a settings file may start with a dot); links are listed but are not regular files here.
    const QStringList entries =
        folder.entryList({settings.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        const QString path = folder.filePath(entry);
        if (removalLock.match(entry).hasMatch()) {
            RemoveUnheldLockFile(path);
        } else if (temporary.match(entry).hasMatch()) {
            const QFileInfo file(path);
            if (file.isFile() && !file.isSymLink())
                QFile::remove(path);
        }
    }
}

} // namespace platform
