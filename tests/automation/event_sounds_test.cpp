/*
 * Tests the event sounds against two fake sound devices, one for wave files and one for MIDI, in a
 * temporary folder holding three sound files. The fixture helpers link an event to a path, raise
 * an event with an optional chat, and list what each fake player was asked to play. The cases
 * cover when a linked sound plays: a shown chat with sounds on, the global switch, busy players,
 * and the events that cut in. They also cover which event rows cut in, that a link is found by its
 * event alone, how a stored path is resolved when its file name differs in case, and that StopAll
 * stops only a playing device.
 */
#include "automation/event_sounds.h"
#include "chat/tpickeritem.h"
#include "support/fake_sound_device.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

class EventSoundsTest : public ::testing::Test {
protected:
    EventSoundsTest() {
        // Ding.WAV has mixed capitals for the case lookups. beep.mid sits in a folder whose name
        // holds ".wav", for the player choice.
        for (const char* name : {"sounds/Ding.WAV", "sounds/tune.mid", "Sounds.wav/beep.mid"})
            folder.Write(QString::fromLatin1(name), "RIFF");
    }

    QString Path(const char* relative) const {
        return folder.FilePath(QString::fromLatin1(relative));
    }
    void LinkTo(ProgramEventId event, const QString& path, bool on = true) {
        // Fails the test at once if the link is refused.
        ASSERT_TRUE(sounds.SetLink(event, {on, path}));
    }
    void Raise(ProgramEventId event, Tpickeritem* chat = nullptr) {
        ProgramEvent raised;
        raised.event = event;
        raised.chat = chat;
        sounds.EventSound(raised);
    }
    // "wave <path>" and "midi <path>" in the order the players were asked.
    QStringList Played() const {
        QStringList all;
        for (const QString& path : wave.played)
            all << "wave " + path;
        for (const QString& path : midi.played)
            all << "midi " + path;
        return all;
    }

    TempProgramFolder folder;
    FakeSoundDevice wave;
    FakeSoundDevice midi;
    // Declared after both devices, so they exist when it is built from them.
    EventSounds sounds{wave, midi};
};

// kNoChat raises the event with a null chat; the other three differ only in the chat's shown and
// sound flags.
enum ChatState { kNoChat, kShownSoundOn, kShownSoundOff, kNotShown };

struct EventCase {
    const char* label;
    ProgramEventId raised;
    ChatState chat;
    bool allDisabled;
    bool waveBusy;
    bool midiBusy;
    const char* expected; // "wave", "midi" or nothing
};

// InboundMessage is linked to a wave file and UserJoiningChannel to a MIDI file, both
// waiting while their player plays; YouJoiningChannel (a wave file) cuts in.
TEST_F(EventSoundsTest, AnEventPlaysItsLinkedSoundOnlyWhereItShould) {
    // "interrupting, all disabled" shows that the global switch silences even an event that cuts
    // in. "switched off" has a link stored with its flag off. "no sound row" raises an event that
    // is never linked.
    const EventCase cases[] = {
        {"no chat", ProgramEventId::InboundMessage, kNoChat, false, false, false, "wave"},
        {"shown chat with sounds", ProgramEventId::InboundMessage, kShownSoundOn, false, false,
         false, "wave"},
        {"chat not shown", ProgramEventId::InboundMessage, kNotShown, false, false, false, ""},
        {"chat with sounds off", ProgramEventId::InboundMessage, kShownSoundOff, false, false,
         false, ""},
        {"all disabled", ProgramEventId::InboundMessage, kNoChat, true, false, false, ""},
        {"interrupting, all disabled", ProgramEventId::YouJoiningChannel, kNoChat, true, true,
         false, ""},
        {"waits for its player", ProgramEventId::InboundMessage, kNoChat, false, true, false, ""},
        {"the other player is busy", ProgramEventId::InboundMessage, kNoChat, false, false, true,
         "wave"},
        {"midi waits for midi", ProgramEventId::UserJoiningChannel, kNoChat, false, false, true,
         ""},
        {"midi beside a wave", ProgramEventId::UserJoiningChannel, kNoChat, false, true, false,
         "midi"},
        {"cuts in", ProgramEventId::YouJoiningChannel, kShownSoundOn, false, true, true, "wave"},
        {"nothing linked", ProgramEventId::TopicChanged, kNoChat, false, false, false, ""},
        {"switched off", ProgramEventId::UserLeavingChannel, kNoChat, false, false, false, ""},
        {"no sound row", ProgramEventId::InboundSound, kNoChat, false, false, false, ""},
    };
    // The links are set again on every pass, and assigning {} clears each device's played list and
    // stop count, so no case sees another's state.
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.label);
        sounds.SetLink(ProgramEventId::InboundMessage, {true, Path("sounds/Ding.WAV")});
        sounds.SetLink(ProgramEventId::UserJoiningChannel, {true, Path("sounds/tune.mid")});
        sounds.SetLink(ProgramEventId::YouJoiningChannel, {true, Path("sounds/Ding.WAV")});
        sounds.SetLink(ProgramEventId::UserLeavingChannel, {false, Path("sounds/Ding.WAV")});
        sounds.SetAllSoundsDisabled(c.allDisabled);
        wave = {};
        midi = {};
        wave.playing = c.waveBusy;
        midi.playing = c.midiBusy;
        Tpickeritem chat;
        chat.shown = c.chat != kNotShown;
        // kNotShown keeps sounds on, so only the shown flag differs from kShownSoundOn.
        chat.soundEnabled = c.chat != kShownSoundOff;
        ProgramEvent raised;
        raised.event = c.raised;
        raised.chat = c.chat == kNoChat ? nullptr : &chat;
        sounds.EventSound(raised);
        const QString expected = QString::fromLatin1(c.expected);
        if (expected.isEmpty())
            EXPECT_EQ(Played(), QStringList());
        else
            EXPECT_EQ(Played(), QStringList(expected + " " +
                                            Path(expected == "wave" ? "sounds/Ding.WAV"
                                                                    : "sounds/tune.mid")));
    }
}

// Only the events the user caused or must see at once cut off a playing sound; every other
// one waits. Each of the 35 is linked and raised while the wave player is busy.
TEST_F(EventSoundsTest, OnlyTheUrgentEventsCutOffAPlayingSound) {
    // The event rows expected to cut in. The loop below turns each row number into an event id, so
    // this list follows the order of the enum.
    const std::vector<int> cutting = {0, 1, 4, 5, 6, 12, 22, 24, 28, 32};
    std::vector<int> cut;
    for (int row = 0; row < kSoundRowCount; ++row) {
        const auto event = static_cast<ProgramEventId>(row);
        LinkTo(event, Path("sounds/Ding.WAV"));
        wave.played.clear();
        // The wave player is busy before every raise, so the sound plays only if the event cuts
        // in.
        wave.playing = true;
        Raise(event);
        if (!wave.played.isEmpty())
            cut.push_back(row);
    }
    EXPECT_EQ(cut, cutting);
}

// A link is found by its event alone: a path that holds another event's name, or a name
// that holds another's, plays nothing for that other event.
TEST_F(EventSoundsTest, AnEventNeverTakesTheSoundOfAnotherRow) {
    // A file named after another event, so a link matched by name rather than by event would play
    // it.
    folder.Write("sounds/Inbound Message.wav", "RIFF");
    LinkTo(ProgramEventId::YouConnectingToServer, Path("sounds/Inbound Message.wav"));
    LinkTo(ProgramEventId::UserOpped, Path("sounds/Ding.WAV"));
    Raise(ProgramEventId::InboundMessage);
    Raise(ProgramEventId::YouOpped); // "A User is Promoted to ..." holds "Promoted to ..."
    EXPECT_EQ(Played(), QStringList());
    Raise(ProgramEventId::YouConnectingToServer);
    EXPECT_EQ(Played(), QStringList("wave " + Path("sounds/Inbound Message.wav")));
}

struct PathCase {
    const char* label;
    QString stored;
    QStringList played;
};

TEST_F(EventSoundsTest, TheStoredPathIsPlayedAsItIsElseFoundIgnoringCase) {
    const PathCase cases[] = {
        {"exact, capitals kept", Path("sounds/Ding.WAV"), {"wave " + Path("sounds/Ding.WAV")}},
        {"lower-cased by an old settings file",
         Path("sounds/ding.wav"),
         {"wave " + Path("sounds/Ding.WAV")}},
        {"midi in another case", Path("sounds/TUNE.MID"), {"midi " + Path("sounds/tune.mid")}},
        {"missing", Path("sounds/gone.wav"), {}},
        {"a folder, not a file", Path("sounds"), {}},
        {"folder name ignoring case is not searched", Path("SOUNDS/Ding.WAV"), {}},
        // The player is chosen by ".wav" anywhere, in any case.
        {"'.wav' in a folder name",
         Path("Sounds.wav/beep.mid"),
         {"wave " + Path("Sounds.wav/beep.mid")}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Both devices start idle and empty, and Interrupt is passed, so only path resolution
        // decides the outcome.
        wave = {};
        midi = {};
        sounds.PlaySound(SoundInterruption::Interrupt, c.stored);
        EXPECT_EQ(Played(), c.played);
    }
}

TEST_F(EventSoundsTest, StopAllStopsOnlyThePlayersThatPlay) {
    // Only the wave device plays, so it alone gets a stop, and its playing flag is cleared.
    wave.playing = true;
    sounds.StopAll();
    EXPECT_EQ(wave.stops, 1);
    EXPECT_EQ(midi.stops, 0);
    EXPECT_FALSE(wave.playing);
}

} // namespace
} // namespace norvu::test
