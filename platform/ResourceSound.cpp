#include "platform/ResourceSound.h"

#include "platform/AsyncSoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace platform {

QString SoundPluginFileName()
{
    return QStringLiteral("libbrevolo_sound.so");
}

QStringList SoundPluginFolders(const QString &programFolder)
{
    // BREVOLO_SOUND_PLUGIN_FROM_PROGRAM: the installed plugin folder relative to the installed program, set by
    // the build ("../lib/brevolo" for the usual prefixes).
    return {programFolder, QDir::cleanPath(programFolder + QStringLiteral("/" BREVOLO_SOUND_PLUGIN_FROM_PROGRAM))};
}

bool PlayResourceSoundAsync(const QString &resourcePath, QObject *owner, std::function<void()> failedLater)
{
    return PlayResourceSoundAsync(resourcePath, owner, std::move(failedLater),
                                  SoundPluginFolders(QCoreApplication::applicationDirPath()));
}

bool PlayResourceSoundAsync(const QString &resourcePath, QObject *owner, std::function<void()> failedLater,
                            const QStringList &pluginFolders)
{
    for (const QString &folder : pluginFolders) {
        const QString file = QDir(folder).filePath(SoundPluginFileName());
        if (!QFileInfo(file).isFile())
            continue;
        // A plugin stays loaded once loaded; a second loader of the same file gives the same instance.
        QPluginLoader loader(file);
        if (auto *player = qobject_cast<AsyncSoundPlayer *>(loader.instance()))
            return player->play(resourcePath, owner, std::move(failedLater));
    }
    return false;
}

} // namespace platform
