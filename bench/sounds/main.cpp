// The cost of a program event to the event sounds: every one of the 35 events has a linked,
// ticked sound file, the event's chat is the shown one with sounds on, and both players
// report "playing", so the events that wait for their player start nothing. Measured:
// thread CPU time per raised event through the client's event hub (the reaction list and
// its guard included), over the 25 events that wait and over all 35.
#include "automation/event_sounds.h"
#include "base/program_events.h"
#include "chat/tpickeritem.h"
#include "support/loopback_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using namespace norvu;

constexpr int kRounds = 200000;

// Always busy: what a machine playing a long sound looks like to the players' users.
struct BusyDevice final : SoundDevice {
    void Play(const QString&) override { ++started; }
    void Stop() override {}
    bool IsPlaying() const override { return true; }
    long started = 0;
};

double NanosecondsPerEvent(const ProgramEvents& hub, const std::vector<ProgramEvent>& events) {
    const double start = bench::ThreadCpuSeconds();
    for (int round = 0; round < kRounds; ++round)
        hub.RaiseEvent(events[static_cast<std::size_t>(round) % events.size()]);
    return (bench::ThreadCpuSeconds() - start) * 1e9 / kRounds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    BusyDevice wave;
    BusyDevice midi;
    EventSounds sounds(wave, midi);
    for (int row = 0; row < kSoundRowCount; ++row) {
        const QString path =
            folder.filePath(QStringLiteral("Event %1.%2")
                                .arg(row)
                                .arg(row % 2 ? QStringLiteral("WAV") : QStringLiteral("mid")));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        sounds.SetLink(static_cast<ProgramEventId>(row), {true, path});
    }
    ProgramEvents hub;
    hub.Attach([&sounds](const ProgramEvent& event) { sounds.EventSound(event); });

    Tpickeritem chat;
    chat.shown = true;
    chat.soundEnabled = true;
    std::vector<ProgramEvent> waiting;
    std::vector<ProgramEvent> all;
    for (int row = 0; row < kSoundRowCount; ++row) {
        ProgramEvent event;
        event.chat = &chat;
        event.event = static_cast<ProgramEventId>(row);
        event.nick = "somebody";
        all.push_back(event);
        if (EventSounds::InterruptionOf(event.event) == SoundInterruption::DoNotInterrupt)
            waiting.push_back(event);
    }

    NanosecondsPerEvent(hub, waiting); // warm up
    const double waitingNs = NanosecondsPerEvent(hub, waiting);
    const long startedBefore = wave.started + midi.started;
    const double allNs = NanosecondsPerEvent(hub, all);
    std::printf("%d events raised per measure, 35 linked sounds, both players playing\n", kRounds);
    std::printf("per event, the %zu that wait for their player  %8.3f us  (target <= 2)\n",
                waiting.size(), waitingNs / 1000.0);
    std::printf("per event, all 35 (the 10 urgent ones start)  %8.3f us  (%ld started)\n",
                allNs / 1000.0, wave.started + midi.started - startedBefore);
    return 0;
}
