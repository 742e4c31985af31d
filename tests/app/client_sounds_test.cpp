#include "app/client.h"
#include "base/ini_file.h"
#include "chat/chat_registry.h"
#include "handlers/entry_sender.h"
#include "support/fake_link_client.h"
#include "support/fake_sound_device.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// The client's own event sounds over fake players: the links come from norvu.ini and go
// back to it, events reach them through the event hub, a peer's sound waits for a playing
// one and the user's own "/sound" cuts it off.
TEST(ClientSounds, EventsPeersAndTheUserPlayThroughTheTwoPlayers) {
    FakeSoundDevice wave;
    FakeSoundDevice midi;
    LaterSubsystems later;
    later.wavePlayer = &wave;
    later.midiPlayer = &midi;
    FakeLinkClient world(later);
    const QString sounds = world.folder.FilePath("sounds");
    ASSERT_TRUE(world.folder.Write("sounds/Ding.WAV", "RIFF"));
    ASSERT_TRUE(world.folder.Write("sounds/tune.mid", "MThd"));
    ASSERT_TRUE(world.folder.Write("norvu.ini",
                                   "[USER]\nnicks=Me,\nlastnick=Me\n[SOUND]\ns25=1," +
                                       sounds.toUtf8() + "/Ding.WAV\ns7=0," + sounds.toUtf8() +
                                       "/tune.mid\npdefaultsoundpath=" + sounds.toUtf8() + "\n"));
    Client& client = *world.client;
    client.Startup();
    EXPECT_EQ(client.Sounds().Link(ProgramEventId::UserJoiningChannel).path, sounds + "/tune.mid");

    client.Events().RaiseEvent(nullptr, ProgramEventId::InboundMessage);
    client.Events().RaiseEvent(nullptr, ProgramEventId::UserJoiningChannel); // switched off
    EXPECT_EQ(wave.played, QStringList(sounds + "/Ding.WAV"));
    EXPECT_EQ(midi.played, QStringList());

    world.LogIn();
    const char* peerSound = ":bob!b@h PRIVMSG Me :\x01SOUND ding.wav\x01\r\n";
    world.link->Feed(peerSound); // the wave player is still playing
    EXPECT_EQ(wave.played.size(), 1);
    wave.playing = false;
    world.link->Feed(peerSound);
    EXPECT_EQ(wave.played.size(), 2);

    world.link->Feed(":Me!u@h JOIN :#room\r\n");
    Tpickeritem* room = client.Chats().FindChannelChat("#room");
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(wave.playing);
    client.Entry().Enter(*room, QStringLiteral("/sound DING.wav"));
    EXPECT_EQ(wave.played.size(), 3);

    // "Disable all Sound Events" silences events and peers, never the user himself.
    client.Sounds().SetAllSoundsDisabled(true);
    wave = {};
    client.Events().RaiseEvent(nullptr, ProgramEventId::YouConnectingToServer);
    client.Events().RaiseEvent(nullptr, ProgramEventId::InboundMessage);
    world.link->Feed(peerSound);
    EXPECT_EQ(wave.played, QStringList());
    client.Entry().Enter(*room, QStringLiteral("/sound tune.mid"));
    EXPECT_EQ(midi.played, QStringList(sounds + "/tune.mid"));

    client.Sounds().SetLink(ProgramEventId::TopicChanged, {true, sounds + "/Tune.MID"});
    client.Shutdown();
    IniFile ini;
    ASSERT_TRUE(ini.Load(world.folder.FilePath("norvu.ini")));
    EXPECT_EQ(ini.ReadString("SOUND", "s25"), "1," + sounds + "/Ding.WAV");
    EXPECT_EQ(ini.ReadString("SOUND", "s7"), "0," + sounds + "/tune.mid");
    EXPECT_EQ(ini.ReadString("SOUND", "s33"), "1," + sounds + "/Tune.MID");
    EXPECT_EQ(ini.ReadString("SOUND", "s0"), "0,");
}

} // namespace
} // namespace norvu::test
