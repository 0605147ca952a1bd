#pragma once

#include <QObject>
#include <QString>
#include <QtPlugin>

#include <functional>

namespace platform {

// Plays a sound file of the program's resources without waiting for it to end. It lives in a plugin of its own
// (platform/sound) because the audio stack it needs (Qt Multimedia, PulseAudio, codecs) costs start-up time and
// memory that most runs, which end without an alert, should not pay.
class AsyncSoundPlayer
{
public:
    virtual ~AsyncSoundPlayer() = default;

    // Starts the sound at `resourcePath` (":/…") and returns at once. False when it cannot be started: no
    // output device, no audio service. When it turns out only later that the sound cannot be played (the file
    // does not decode, say), `failedLater` is called from the event loop. The playing sound is a child of
    // `owner`: it stops when the owner is destroyed, and frees itself when it has ended.
    virtual bool play(const QString &resourcePath, QObject *owner, std::function<void()> failedLater) = 0;
};

} // namespace platform

#define BREVOLO_ASYNC_SOUND_PLAYER_IID "com.vantreo.Brevolo.AsyncSoundPlayer/1"
Q_DECLARE_INTERFACE(platform::AsyncSoundPlayer, BREVOLO_ASYNC_SOUND_PLAYER_IID)
