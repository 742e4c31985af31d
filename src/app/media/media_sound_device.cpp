#include "app/media/media_sound_device.h"

#include "base/guard.h"
#include "base/log_categories.h"
#include "base/log_limiter.h"

#include <QUrl>

namespace norvu {

MediaSoundDevice::MediaSoundDevice(QObject* parent) : QObject(parent) {
    player_.setAudioOutput(&output_);
    // A missing or unplayable file, a missing decoder or no audio device at all: the sound
    // ends there, unheard and unreported, and the player is ready for the next one.
    connect(&player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) {
                Guarded([&] {
                    // Other users ask for sounds, so this can repeat at their pace.
                    if (AdmitNetworkLog(LogAutomation(), QtDebugMsg))
                        qCDebug(LogAutomation) << "sound stopped:" << text;
                    player_.stop();
                });
            });
}

MediaSoundDevice::~MediaSoundDevice() {
    player_.stop();
}

void MediaSoundDevice::Play(const QString& path) {
    player_.stop();
    player_.setSource(QUrl::fromLocalFile(path));
    player_.play();
}

void MediaSoundDevice::Stop() {
    player_.stop();
}

bool MediaSoundDevice::IsPlaying() const {
    return player_.playbackState() == QMediaPlayer::PlayingState;
}

} // namespace norvu
