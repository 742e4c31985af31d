#include "app/media/media_sound_device.h"
#include "support/required_tool.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// A MIDI file of one middle C held for half a second.
QByteArray OneNoteMidi() {
    const QByteArray track("\x00\x90\x3c\x64"     // note on, middle C
                           "\x83\x60\x80\x3c\x00" // 480 ticks later, note off
                           "\x00\xff\x2f\x00",    // end of track
                           13);
    QByteArray file("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0", 14); // one track, 480/beat
    file += "MTrk";
    file += QByteArray("\x00\x00\x00", 3) + char(track.size());
    return file + track;
}

// A mono 16-bit wave file of a short tone.
QByteArray ToneWave(int milliseconds) {
    const int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const qint16 sample = (i / 10) % 2 ? 8000 : -8000;
        data.append(reinterpret_cast<const char*>(&sample), 2);
    }
    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    return "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
           le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data.size()) + data;
}

// The largest sample of a 16-bit wave file, whatever chunks come before its data.
int PeakOfWave(const QByteArray& wave) {
    qsizetype at = 12;
    while (at + 8 <= wave.size()) {
        const quint32 size = qFromLittleEndian<quint32>(wave.constData() + at + 4);
        if (wave.mid(at, 4) == "data") {
            int peak = 0;
            const qsizetype end = std::min<qsizetype>(wave.size(), at + 8 + size);
            for (qsizetype i = at + 8; i + 1 < end; i += 2)
                peak =
                    std::max(peak, std::abs(int(qFromLittleEndian<qint16>(wave.constData() + i))));
            return peak;
        }
        at += 8 + size + (size & 1);
    }
    return -1;
}

// The MIDI sounds are rendered by gstreamer's MIDI parser and fluidsynth with the General
// MIDI soundfont; Qt's player cannot write into a file, so the same elements are run here
// through gst-launch-1.0.
TEST(MediaSound, AMidiFileDecodesToAudibleSound) {
    const QString launch = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    NORVU_REQUIRE_TOOL(!launch.isEmpty(), "gst-launch-1.0 (gstreamer1.0-tools)");
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Write("note.mid", OneNoteMidi()));
    QProcess gst;
    gst.setProcessChannelMode(QProcess::MergedChannels);
    gst.start(launch, {"-q", "filesrc", "location=" + folder.FilePath("note.mid"), "!", "midiparse",
                       "!", "fluiddec", "!", "audioconvert", "!", "audio/x-raw,format=S16LE", "!",
                       "wavenc", "!", "filesink", "location=" + folder.FilePath("note.wav")});
    ASSERT_TRUE(gst.waitForFinished(60000)) << "gst-launch-1.0 did not finish";
    ASSERT_EQ(gst.exitCode(), 0) << gst.readAll().toStdString();
    const QByteArray wave = folder.Read("note.wav");
    // Half a second of 44.1 kHz stereo or mono: far more than a header.
    EXPECT_GT(wave.size(), 20000);
    EXPECT_GT(PeakOfWave(wave), 100) << "the note decoded to silence";
}

// Whatever the machine has (no audio device here), the players neither crash nor hang, a
// file that cannot play ends at once, and Stop always stops.
// gstreamer and PulseAudio leave threads that end while the process exits; the leak
// sanitizer's check at exit crashes when it races them ("Tracer caught signal 11"), so a
// test process that started the real players skips that check (every other keeps it).
bool mediaFrameworkStarted = false;

TEST(MediaSound, PlayersSurviveMissingFilesAndMachinesWithoutSound) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Write("tone.wav", ToneWave(300)));
    ASSERT_TRUE(folder.Write("broken.mid", "MThd but nothing more"));
    {
        MediaSoundDevice wave;
        MediaSoundDevice midi;
        for (const char* bad : {"missing.wav", "broken.mid"}) {
            SCOPED_TRACE(bad);
            MediaSoundDevice& player = QString::fromLatin1(bad).endsWith(".wav") ? wave : midi;
            player.Play(folder.FilePath(QString::fromLatin1(bad)));
            EXPECT_TRUE(WaitUntil([&] { return !player.IsPlaying(); }, 10000));
        }
        wave.Play(folder.FilePath("tone.wav"));
        midi.Play(folder.FilePath("missing.mid"));
        QTest::qWait(100);
        wave.Stop();
        EXPECT_FALSE(wave.IsPlaying());
        wave.Play(folder.FilePath("tone.wav"));
        wave.Play(folder.FilePath("tone.wav")); // cut off and started again
    }                                           // destroyed while a sound may still be playing
    mediaFrameworkStarted = true;
}

} // namespace
} // namespace norvu::test

extern "C" __attribute__((used, visibility("default"))) int __lsan_is_turned_off() {
    return norvu::test::mediaFrameworkStarted ? 1 : 0;
}
