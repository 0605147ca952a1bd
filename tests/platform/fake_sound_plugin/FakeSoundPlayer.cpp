// A sound plugin for the loader's tests: it plays nothing, records what it was asked on the owner, and answers
// by the resource's name.
//   ".../started.wav"      started
//   ".../late-error.wav"   started, then reported as failed from the event loop
//   anything else          not started

#include "platform/AsyncSoundPlayer.h"

#include <QTimer>

class FakeSoundPlayer : public QObject, public platform::AsyncSoundPlayer
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BREVOLO_ASYNC_SOUND_PLAYER_IID)
    Q_INTERFACES(platform::AsyncSoundPlayer)

public:
    bool play(const QString &resourcePath, QObject *owner, std::function<void()> failedLater) override
    {
        owner->setProperty("playedResource", resourcePath);
        if (resourcePath.endsWith(QStringLiteral("/late-error.wav"))) {
            QTimer::singleShot(0, owner, std::move(failedLater));
            return true;
        }
        return resourcePath.endsWith(QStringLiteral("/started.wav"));
    }
};

#include "FakeSoundPlayer.moc"
