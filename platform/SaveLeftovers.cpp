#include "platform/SaveLeftovers.h"

#include "platform/LeftoverNames.h"
#include "platform/SettingsFileLock.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

void RemoveSaveLeftovers(const QString& settingsPath)
{
    const QFileInfo settings(settingsPath);
    const QString name = settings.fileName();
    const QDir folder = settings.dir();
    // Hidden included (a settings file may start with a dot); links are listed but are not regular files here.
    // No name filter: QDir would match it with a regular expression.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        const QString path = folder.filePath(entry);
        if (IsRemovalLockOf(entry, name)) {
            RemoveUnheldLockFile(path);
        } else if (IsTemporaryFileOf(entry, name)) {
            const QFileInfo file(path);
            if (file.isFile() && !file.isSymLink())
                QFile::remove(path);
        }
    }
}

} // namespace platform
