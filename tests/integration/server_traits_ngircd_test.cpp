// What a real ngircd announces in its 005 lines reaches the session, and the handlers read
// by it: owner ranks set by an IRC operator, and messages in every kind of channel the
// server has.
#include "app/client.h"
#include "chat/chat_registry.h"
#include "ngircd_login.h"
#include "session/server_traits.h"
#include "session/session.h"
#include "support/chat_line_wait.h"
#include "support/chat_lines.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

class ServerTraitsNgircdTest : public ::testing::Test {
protected:
    // Owners (+q) can only be made by an IRC operator: "boss" may become one.
    ServerTraitsNgircdTest()
        : server({}, "OperCanUseMode = yes\n[Operator]\nName = boss\nPassword = secret\n") {}

    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        folder.Write("norvu.ini", kTestClientSettings);
        client = std::make_unique<Client>(folder.Path() + "/");
        client->Startup();
        WithoutSendPacing(client->Session());
        ASSERT_TRUE(LogIn(*client, server.Port()));
    }
    // Our chat of a channel we asked to join, once it is open; null when it did not open.
    Tpickeritem* Join(const QByteArray& name) {
        client->Chats().JoinChannel(name);
        WaitUntil([&] { return client->Chats().FindChannelChat(name) != nullptr; });
        return client->Chats().FindChannelChat(name);
    }

    NgircdServer server;
    TempProgramFolder folder;
    std::unique_ptr<Client> client;
};

TEST_F(ServerTraitsNgircdTest, OwnersSetByAnOperatorAreOperators) {
    // ngircd: PREFIX=(qaohv)~&@%+ CHANTYPES=#&+ CHANMODES=beI,k,l,imMnOPQRstVz.
    const ServerTraits& traits = client->Session().Traits();
    ASSERT_TRUE(WaitUntil([&] { return traits.ChannelTypes() == "#&+"; }))
        << traits.ChannelTypes().toStdString();
    EXPECT_EQ(traits.RankModes(), "qaohv");
    EXPECT_EQ(traits.RankMarks(), "~&@%+");
    EXPECT_EQ(traits.ListModes(), "beI");
    EXPECT_EQ(traits.SetParameterModes(), "l");
    EXPECT_EQ(traits.NickLength(), 30); // MaxNickLength of the test server

    IrcPeer boss;
    ASSERT_TRUE(boss.Connect(server.Port(), "boss"));
    boss.Send("OPER boss secret");
    ASSERT_TRUE(boss.WaitFor(" 381 ")) << boss.Received().toStdString();
    boss.Send("JOIN #owners");
    ASSERT_TRUE(boss.WaitFor(" 366 "));
    IrcPeer helper;
    ASSERT_TRUE(helper.Connect(server.Port(), "helper"));
    helper.Send("JOIN #owners");
    ASSERT_TRUE(helper.WaitFor(" 366 "));
    Tpickeritem* room = Join("#owners");
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return room->nicks.Count() == 3; }));
    EXPECT_EQ(room->channel.ownRank, "slime");

    boss.Send("MODE #owners +q norvutest");
    ASSERT_TRUE(WaitForChatLine(room, "*** boss has given norvutest Ops."));
    EXPECT_EQ(room->channel.ownRank, "op");
    EXPECT_EQ(room->nicks.RankOf("norvutest"), NickList::kOp);
    boss.Send("MODE #owners +h helper");
    ASSERT_TRUE(WaitForChatLine(room, "*** boss has given helper Voice."));

    // Names again: the owner's "~" and the half-operator's "%" fold into the list's ranks.
    room->nicks.Clear();
    room->channel.ownRank.clear();
    client->Session().SendServerLine("NAMES #owners");
    ASSERT_TRUE(WaitUntil([&] { return room->nicks.Count() == 3; }));
    EXPECT_EQ(NickListItems(room), QByteArrayList({"aboss", "anorvutest", "bhelper"}));
    EXPECT_EQ(room->channel.ownRank, "op");
}

TEST_F(ServerTraitsNgircdTest, MessagesReachEveryKindOfChannel) {
    IrcPeer peer;
    ASSERT_TRUE(peer.Connect(server.Port(), "peer"));
    for (const QByteArray& name :
         {QByteArray("#hash"), QByteArray("&local"), QByteArray("+plain")}) {
        SCOPED_TRACE(name.toStdString());
        Tpickeritem* chat = Join(name);
        ASSERT_NE(chat, nullptr);
        peer.Send("JOIN " + name);
        ASSERT_TRUE(WaitUntil([&] { return chat->nicks.Count() == 2; }));
        peer.Send("PRIVMSG " + name + " :hello " + name);
        peer.Send("NOTICE " + name + " :note " + name);
        EXPECT_TRUE(WaitForChatLine(chat, "<peer> hello " + QString::fromLatin1(name)));
        EXPECT_TRUE(WaitForChatLine(chat, "NOTICE: note " + QString::fromLatin1(name)));
    }
    EXPECT_EQ(client->Chats().FindPrivateChat("peer"), nullptr);
}

} // namespace
} // namespace norvu::test
