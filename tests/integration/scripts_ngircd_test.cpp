// Script objects and an event sound against a real ngircd, with another user on a plain
// socket: a script made with the Scripts page's operations and saved in the program folder
// is loaded by the next start; its greeter and farewell reach the other user, its auto-op
// object ops it only while we are an operator, and a private message from it plays the
// sound linked to "Inbound Message" on a fake player.
#include "app/client.h"
#include "app/program_folder.h"
#include "automation/event_sounds.h"
#include "automation/scripts.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/tpickeritem.h"
#include "ngircd_login.h"
#include "session/raw_data.h"
#include "session/session.h"
#include "support/fake_sound_device.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QTest>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

constexpr char kChannel[] = "#norvu";

// What the user does on the Scripts page of a client that is not connected: adds the
// greeter, farewell and auto-op objects to a new script, fills them in, switches them on
// and saves the script; shutting down remembers it as the current one.
void MakeScriptOnThePage(const TempProgramFolder& folder) {
    // The objects the "Add Script Object" dialog offers: files holding only their type.
    folder.Write("scripts/objects/hello.obj", "[DATA]\ntype=channelautogreet\n");
    folder.Write("scripts/objects/bye.obj", "[DATA]\ntype=channelautofarewell\n");
    folder.Write("scripts/objects/ops.obj", "[DATA]\ntype=channelautoop\n");

    Client client(folder.Path() + "/");
    client.Startup();
    Scripts& scripts = client.ScriptObjects();
    // A new folder's first start loads the shipped example, so scripts are switched on.
    ASSERT_FALSE(scripts.Disabled());
    scripts.CreateNewScript();
    for (const char* object : {"hello.obj", "bye.obj", "ops.obj"})
        scripts.AddObject(QString::fromLatin1(object));
    ASSERT_EQ(scripts.Rows().size(), 3u);

    ScriptObjectFields greeter = DefaultObjectFields(ScriptObjectKind::Greeter);
    greeter.channel = kChannel;
    greeter.message = "Welcome to <channel>, <nick>! Ask <yournick>.";
    greeter.sendAs = "0"; // a private message
    ScriptObjectFields farewell = DefaultObjectFields(ScriptObjectKind::Farewell);
    farewell.channel = "ALL";
    farewell.message = "Bye <nick>, come back to <channel>.";
    farewell.sendAs = "1"; // a private notice
    ScriptObjectFields autoOp = DefaultObjectFields(ScriptObjectKind::AutoOp);
    autoOp.channel = kChannel;
    autoOp.addressList = "nobody!*@*,guest!*@*,";
    const ScriptObjectFields fields[] = {greeter, farewell, autoOp};
    for (int row = 0; row < 3; ++row) {
        ASSERT_TRUE(scripts.WriteObject(row, fields[row]));
        scripts.SetRowOn(row, true);
    }
    ASSERT_TRUE(scripts.SaveScript(folder.FilePath("scripts/welcome.sct")));
    client.Shutdown();
}

class ScriptsNgircd : public ::testing::Test {
protected:
    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        // A new program folder gets the shipped sounds and the example script.
        ASSERT_TRUE(PrepareProgramFolder(folder.Path() + "/").ok);
        folder.Write("norvu.ini", QByteArray(kTestClientSettings) + "[SOUND]\ns25=1," +
                                      folder.FilePath("sounds/ding.wav").toUtf8() + "\n");
        MakeScriptOnThePage(folder);
        if (HasFatalFailure())
            return;

        LaterSubsystems later;
        later.wavePlayer = &wave;
        later.midiPlayer = &midi;
        client = std::make_unique<Client>(folder.Path() + "/", nullptr, later);
        client->Startup();
        WithoutSendPacing(client->Session());
        // What we send, as the raw data view shows it: the server refuses a MODE from
        // someone who is not an operator, so the other user would never see it.
        client->Raw().SetShowRawData(true);
        QObject::connect(&client->Raw(), &RawData::LineShown,
                         [this](const QString& text, bool ours) {
                             if (ours)
                                 sent.append(text);
                         });
        ASSERT_TRUE(LogIn(*client, server.Port()));
    }

    // Waits for the peer to have received text after the mark (an offset into what it has).
    static bool ArrivesAfter(IrcPeer& peer, qsizetype mark, const QByteArray& text) {
        return WaitUntil([&] {
            peer.WaitFor(text, 50);
            return peer.Received().indexOf(text, mark) >= 0;
        });
    }
    bool WeAreOperator(bool op) {
        return WaitUntil([&] {
            Tpickeritem* chat = client->Chats().FindChannelChat(kChannel);
            return chat != nullptr && (chat->channel.ownRank == QLatin1String("op")) == op;
        });
    }

    NgircdServer server;
    TempProgramFolder folder;
    FakeSoundDevice wave;
    FakeSoundDevice midi;
    std::unique_ptr<Client> client;
    QStringList sent;
};

TEST_F(ScriptsNgircd, TheSavedScriptGreetsBidsFarewellAndOpsOnlyWhileWeAreOperator) {
    Scripts& scripts = client->ScriptObjects();
    EXPECT_EQ(scripts.CurrentScriptName(), "welcome.sct");
    ASSERT_FALSE(scripts.Disabled());
    ASSERT_EQ(scripts.ActiveObjects().size(), 3u);

    client->Chats().JoinChannel(kChannel);
    ASSERT_TRUE(WeAreOperator(true)); // the channel is new: its first member is operator

    IrcPeer guest;
    ASSERT_TRUE(guest.Connect(server.Port(), "guest"));
    guest.Send("JOIN #norvu");
    ASSERT_TRUE(guest.WaitFor("MODE #norvu +o guest"));
    ASSERT_EQ(sent.filter("+o guest").size(), 1) << sent.join("\n").toStdString();
    ASSERT_TRUE(guest.WaitFor("PRIVMSG guest :Welcome to #norvu, guest! Ask norvutest.\r\n"));

    qsizetype mark = guest.Received().size();
    guest.Send("PART #norvu :later");
    ASSERT_TRUE(ArrivesAfter(guest, mark, "NOTICE guest :Bye guest, come back to #norvu.\r\n"));

    // We give our operator status away: the guest coming back is greeted but not opped.
    client->Session().SendServerLine("MODE #norvu -o norvutest", SendLane::User);
    ASSERT_TRUE(WeAreOperator(false));
    mark = guest.Received().size();
    guest.Send("JOIN #norvu");
    ASSERT_TRUE(ArrivesAfter(guest, mark, "PRIVMSG guest :Welcome to #norvu, guest!"));
    // A MODE would have gone in the user's lane during the JOIN's reaction: a line sent in
    // that lane afterwards arrives after it.
    client->Session().SendServerLine("PRIVMSG guest :checked", SendLane::User);
    ASSERT_TRUE(ArrivesAfter(guest, mark, "PRIVMSG guest :checked"));
    EXPECT_EQ(sent.filter("+o guest").size(), 1) << sent.join("\n").toStdString();
}

TEST_F(ScriptsNgircd, AMessageFromAnotherUserPlaysTheSoundOfInboundMessage) {
    IrcPeer guest;
    ASSERT_TRUE(guest.Connect(server.Port(), "guest"));
    // The first message opens a private chat: that event has no sound linked.
    guest.Send("PRIVMSG norvutest :are you there?");
    ASSERT_TRUE(WaitUntil([&] { return client->Chats().FindPrivateChat("guest") != nullptr; }));
    EXPECT_TRUE(wave.played.isEmpty());

    // A chat's sounds play while it is the page on screen: the user picks it.
    client->Picker().Select(client->Chats().FindPrivateChat("guest"));
    guest.Send("PRIVMSG norvutest :hello?");
    ASSERT_TRUE(WaitUntil([&] { return !wave.played.isEmpty(); }));
    EXPECT_EQ(wave.played, QStringList(folder.FilePath("sounds/ding.wav")));
    EXPECT_TRUE(wave.playing);
    EXPECT_TRUE(midi.played.isEmpty());
}

} // namespace
} // namespace norvu::test
