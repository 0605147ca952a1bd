#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// The file name of the sound plugin, and the folders searched for it: the program's own folder (the build tree)
// and the installed plugin folder relative to it.
QString SoundPluginFileName();
QStringList SoundPluginFolders(const QString &programFolder);

// Plays a sound of the program's resources asynchronously through the sound plugin, loaded on first use from
// `pluginFolders` (by default those of the running program). False when the sound cannot be started: the plugin
// is missing or does not load, or there is no audio output. `owner` and `failedLater` as for
// AsyncSoundPlayer::play.
bool PlayResourceSoundAsync(const QString &resourcePath, QObject *owner, std::function<void()> failedLater);
bool PlayResourceSoundAsync(const QString &resourcePath, QObject *owner, std::function<void()> failedLater,
                            const QStringList &pluginFolders);

} // namespace platform
