// The sound plugin: plays through Qt Multimedia, which brings the desktop's audio service with it. Only the
// alert loads it.

#include "platform/AsyncSoundPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

class QtMultimediaSoundPlayer : public QObject, public AsyncSoundPlayer
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BREVOLO_ASYNC_SOUND_PLAYER_IID)
    Q_INTERFACES(platform::AsyncSoundPlayer)

public:
    bool play(const QString &resourcePath, QObject *owner, std::function<void()> failedLater) override
    {
        if (QMediaDevices::audioOutputs().isEmpty())
            return false;
        auto *sound = new QSoundEffect(owner);
        sound->setSource(QUrl(QStringLiteral("qrc") + resourcePath));
        // Loading is asynchronous: a file that turns out to be unplayable is reported afterwards.
        connect(sound, &QSoundEffect::statusChanged, sound, [sound, failedLater = std::move(failedLater)] {
            if (sound->status() == QSoundEffect::Error) {
                if (failedLater)
                    failedLater();
                sound->deleteLater();
            }
        });
        connect(sound, &QSoundEffect::playingChanged, sound, [sound] {
            if (!sound->isPlaying() && sound->status() == QSoundEffect::Ready)
                sound->deleteLater();
        });
        sound->play();
        if (sound->status() == QSoundEffect::Error) {
            delete sound;
            return false;
        }
        return true;
    }
};

} // namespace platform

#include "QtMultimediaSoundPlayer.moc"
