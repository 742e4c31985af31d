#include "app/media/media_sound_device.h"

#include "base/guard.h"
#include "base/log_categories.h"
#include "base/log_limiter.h"

#include <QUrl>

namespace norvu {

MediaSoundDevice::MediaSoundDevice(QObject* parent) : QObject(parent) {}

MediaSoundDevice::~MediaSoundDevice() {
    Stop();
}

void MediaSoundDevice::MakePlayer() {
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
    // A missing or unplayable file, a missing decoder or no audio device at all: the sound
    // ends there, unheard and unreported, and the player is ready for the next one.
    connect(player_.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) {
                Guarded([&] {
                    // Other users ask for sounds, so this can repeat at their pace.
                    if (AdmitNetworkLog(LogAutomation(), QtDebugMsg))
                        qCDebug(LogAutomation) << "sound stopped:" << text;
                    player_->stop();
                });
            });
}

void MediaSoundDevice::Play(const QString& path) {
    if (!player_)
        MakePlayer();
    player_->stop();
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
}

void MediaSoundDevice::Stop() {
    if (player_)
        player_->stop();
}

bool MediaSoundDevice::IsPlaying() const {
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

} // namespace norvu
