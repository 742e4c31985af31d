// Our client and two raw clients in one channel on a real ngircd: joins, parts, quits,
// nick changes, kicks, topic and mode changes made by the others show in our channel
// chat, its nick list and its record.
#include "app/client.h"
#include "chat/chat_registry.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/chat_lines.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Each test starts its own server and a fresh client; the settings file is written before the
// client is built, so the nick norvutest that every expectation below uses comes from it.
class MembershipNgircdTest : public ::testing::Test {
protected:
    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        folder.Write("norvu.ini", kTestClientSettings);
        client = std::make_unique<Client>(folder.Path() + "/");
        client->Startup();
        ASSERT_TRUE(LogIn(*client, server.Port()));
    }
    // Waits until the channel chat shows the line; on failure the lines it has are shown.
    ::testing::AssertionResult WaitForLine(Tpickeritem* chat, const QString& line) {
        // Because WaitUntil is given no timeout, the default one applies; on timeout the failure
        // message lists every line the chat holds.
        if (WaitUntil([&] { return ChatLines(chat).contains(line); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "missing \"" << line.toStdString() << "\" in:\n"
                                             << ChatLines(chat).join('\n').toStdString();
    }

    NgircdServer server;
    TempProgramFolder folder;
    std::unique_ptr<Client> client;
};

TEST_F(MembershipNgircdTest, OthersChangesShowInOurChannel) {
    IrcPeer op;
    ASSERT_TRUE(op.Connect(server.Port(), "chanop"));
    op.Send("JOIN #room");
    // Waiting for 366, the end of the names list, means chanop is in #room before our client
    // joins, so chanop holds ops and sets the modes.
    ASSERT_TRUE(op.WaitFor(" 366 "));
    op.Send("MODE #room +ms");
    // Waiting for the echo means +ms is already in place when we join, so our client learns these
    // modes from its MODE request rather than from a change.
    ASSERT_TRUE(op.WaitFor("MODE #room +ms"));

    ChatRegistry& chats = client->Chats();
    QStringList raised;
    // The handler is attached before the join so that the "You Joining Channel" event is recorded.
    client->Events().Attach(
        [&](const ProgramEvent& e) { raised.append(ProgramEventText(e.event)); });
    chats.JoinChannel("#room");
    ASSERT_TRUE(WaitUntil([&] { return chats.FindChannelChat("#room") != nullptr; }));
    Tpickeritem* room = chats.FindChannelChat("#room");
    ASSERT_TRUE(WaitUntil([&] { return room->nicks.Count() == 2; }));
    // Each entry starts with the rank letter that RankOf reports: chanop, the channel's op, has
    // 'a', and our plain nick has 'c'.
    EXPECT_EQ(NickListItems(room), QByteArrayList({"achanop", "cnorvutest"}));
    EXPECT_TRUE(client->Status().Lines().contains("Joined #room"));
    EXPECT_TRUE(raised.contains("You Joining Channel"));
    // The initial modes (the answer to our MODE request) arrive silently.
    ASSERT_TRUE(WaitUntil([&] { return room->channel.moderated && room->channel.secret; }));
    // This is checked only after moderated and secret are set, so the mode answer has been handled
    // before the empty chat is asserted.
    EXPECT_TRUE(ChatLines(room).isEmpty()) << ChatLines(room).join('\n').toStdString();
    op.Send("MODE #room +t");
    ASSERT_TRUE(WaitForLine(room, "*** chanop has changed the Channel Mode to: Topic Changes by "
                                  "Ops Only."));

    IrcPeer other;
    ASSERT_TRUE(other.Connect(server.Port(), "other"));
    other.Send("JOIN #room");
    ASSERT_TRUE(WaitForLine(room, "*** other (~other@127.0.0.1) has Joined the Channel."));
    // The literal is split because "\x02f" would be read as a single hex escape. The chat line and
    // the top strip show the text without the bold bytes, while channel.topic keeps them.
    op.Send("TOPIC #room :\x02"
            "fresh\x02 topic");
    ASSERT_TRUE(WaitForLine(room, "TOPIC by chanop: fresh topic"));
    EXPECT_EQ(room->channel.topic, "\x02"
                                   "fresh\x02 topic");
    EXPECT_EQ(room->topStrip, "#room: fresh topic");

    op.Send("MODE #room +o norvutest");
    ASSERT_TRUE(WaitForLine(room, "*** chanop has given norvutest Ops."));
    EXPECT_EQ(room->channel.ownRank, "op");
    op.Send("MODE #room +v other");
    ASSERT_TRUE(WaitForLine(room, "*** chanop has given other Voice."));
    // Both parameters are taken in order: 5 for l and sesame for k. Only the password line is
    // waited for, and the limit is then read from the record.
    op.Send("MODE #room +lk 5 sesame");
    ASSERT_TRUE(WaitForLine(room, "*** chanop has set Channel Password to sesame."));
    EXPECT_TRUE(room->channel.hasUserLimit);
    EXPECT_EQ(room->channel.userLimit, 5);
    EXPECT_EQ(room->channel.password, "sesame");
    // The server sends "-l" without a parameter: the o after it keeps its nick.
    op.Send("MODE #room -l+o other");
    ASSERT_TRUE(WaitForLine(room, "*** chanop has given other Ops."));
    EXPECT_FALSE(room->channel.hasUserLimit);
    // The limit line is written before the ops line that was waited for, so contains needs no wait
    // here.
    EXPECT_TRUE(ChatLines(room).contains("*** chanop has removed Channel User Limit."));
    op.Send("MODE #room -m");
    ASSERT_TRUE(WaitForLine(room, "*** chanop has changed the Channel Mode to: UnModerated."));
    EXPECT_FALSE(room->channel.moderated);
    // After +o, other now has 'a', and the earlier voice no longer shows in its entry.
    EXPECT_EQ(NickListItems(room), QByteArrayList({"achanop", "anorvutest", "aother"}));

    other.Send("NICK otherone");
    ASSERT_TRUE(WaitForLine(room, "*** other is now otherone."));
    // The rank moves with the entry to the new nick.
    EXPECT_EQ(room->nicks.RankOf("otherone"), 'a');
    op.Send("KICK #room otherone :enough");
    ASSERT_TRUE(WaitForLine(room, "*** otherone has been Kicked by chanop (enough)"));
    EXPECT_FALSE(room->nicks.Contains("otherone"));

    // The key sesame set by +k is needed to get back in.
    other.Send("JOIN #room sesame");
    ASSERT_TRUE(WaitUntil([&] { return room->nicks.Contains("otherone"); }));
    other.Send("PART #room :later");
    ASSERT_TRUE(WaitForLine(room, "*** otherone has Left the Channel."));
    EXPECT_FALSE(room->nicks.Contains("otherone"));
    other.Send("JOIN #room sesame");
    ASSERT_TRUE(WaitUntil([&] { return room->nicks.Contains("otherone"); }));
    other.Send("QUIT :gone home");
    // The wait is on the nick list because the quit reason in the line is not pinned. The filter
    // then allows exactly one quit line.
    ASSERT_TRUE(WaitUntil([&] { return !room->nicks.Contains("otherone"); }));
    EXPECT_TRUE(ChatLines(room).filter("*** otherone has Quit IRC (").size() == 1)
        << ChatLines(room).join('\n').toStdString();

    // Our own nick and, last, our own kick.
    client->Chats().ChangeNick(QStringLiteral("norvunew"));
    ASSERT_TRUE(WaitForLine(room, "*** norvutest is now norvunew."));
    // The new nick becomes the session's current nick and is also added to the saved nick list.
    EXPECT_EQ(client->Session().CurrentNick(), "norvunew");
    EXPECT_TRUE(client->Session().Settings().nicks.contains("norvunew"));
    EXPECT_EQ(NickListItems(room), QByteArrayList({"achanop", "anorvunew"}));
    op.Send("KICK #room norvunew :bye");
    // Our own kick closes the channel chat, and its reason goes to the status window.
    ASSERT_TRUE(WaitUntil([&] { return chats.FindChannelChat("#room") == nullptr; }));
    EXPECT_EQ(client->Status().Last(), "You were Kicked from #room by chanop (bye).");
}

} // namespace
} // namespace norvu::test
