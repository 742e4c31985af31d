#pragma once

#include "interfaces/sound_device.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <memory>

namespace norvu {

// One player of the platform's sound service: a QMediaPlayer with an audio output of its
// own, so the wave and the MIDI player never share a stream. QSoundEffect would play only
// PCM wave files and can report "playing" for ever where there is no audio device.
class MediaSoundDevice final : public QObject, public SoundDevice {
    Q_OBJECT
public:
    explicit MediaSoundDevice(QObject* parent = nullptr);
    ~MediaSoundDevice() override;

    void Play(const QString& path) override;
    void Stop() override;
    bool IsPlaying() const override;

private:
    // Made at the first sound: opening the audio service writes platform warnings to
    // stderr where there is no sound device, and a run that plays nothing stays quiet.
    void MakePlayer();

    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_; // after its output, so it goes first
};

} // namespace norvu
