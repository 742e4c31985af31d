// Our client and a second, raw client on a real ngircd: the raw client speaks in a channel
// both have joined and privately; the lines land in the right chats, names fill the nick
// list, and the end of the session removes every chat.
#include "app/client.h"
#include "chat/chat_registry.h"
#include "ngircd_login.h"
#include "session/raw_data.h"
#include "session/session.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

QStringList Lines(Tpickeritem* chat) {
    QStringList lines;
    ChatTextModel& model = *chat->chatText;
    for (int w = 0; w < model.WordCount(); ++w) {
        if (model.LineStart(w) || lines.isEmpty())
            lines.append(model.WordText(w));
        else
            lines.last() += model.WordText(w);
    }
    return lines;
}

TEST(ChatNgircd, ChannelAndPrivateLinesReachTheirChats) {
    NORVU_REQUIRE_NGIRCD();
    NgircdServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    TempProgramFolder folder;
    folder.Write("norvu.ini", kTestClientSettings);
    Client client(folder.Path() + "/");
    client.Startup();
    client.Raw().SetShowRawData(true);
    QStringList raw;
    QObject::connect(&client.Raw(), &RawData::LineShown,
                     [&](const QString& text, bool) { raw.append(text); });
    ASSERT_TRUE(LogIn(client, server.Port()));

    IrcPeer peer;
    ASSERT_TRUE(peer.Connect(server.Port(), "peer"));
    peer.Send("JOIN #room");
    ASSERT_TRUE(peer.WaitFor(" 366 "));

    ChatRegistry& chats = client.Chats();
    chats.JoinChannel("#room");
    ASSERT_TRUE(WaitUntil([&] {
        return raw.filter(":norvutest!").filter(" JOIN ").size() > 0 &&
               raw.filter(" 366 ").size() > 0;
    }));
    // Our own JOIN opens the chat, and the names the server sends with it fill its nick list.
    Tpickeritem* room = chats.FindChannelChat("#ROOM");
    ASSERT_NE(room, nullptr) << "the JOIN did not open the channel chat";
    ASSERT_TRUE(WaitUntil([&] { return room->nicks.Count() == 2; }));
    EXPECT_EQ(room->nicks.RankOf("peer"), 'a'); // the first to join is operator
    EXPECT_EQ(room->nicks.RankOf("NORVUTEST"), 'c');
    EXPECT_EQ(room->channel.ownRank, "slime");

    peer.Send("PRIVMSG #room :hello room");
    peer.Send("NOTICE #room :room notice");
    peer.Send("PRIVMSG norvutest :just you");
    ASSERT_TRUE(WaitUntil([&] { return chats.FindPrivateChat("peer") != nullptr; }));
    ASSERT_TRUE(WaitUntil([&] { return Lines(room).size() >= 2; }));
    EXPECT_EQ(Lines(room), QStringList({"<peer> hello room", "NOTICE: room notice"}));
    Tpickeritem* privateChat = chats.FindPrivateChat("peer");
    EXPECT_EQ(Lines(privateChat), QStringList({"<peer> just you"}));
    EXPECT_TRUE(privateChat->address.endsWith("@127.0.0.1")) << privateChat->address.constData();
    EXPECT_TRUE(privateChat->newText);

    client.Session().Disconnect();
    EXPECT_EQ(chats.Count(), 5);
    EXPECT_EQ(chats.FindChannelChat("#room"), nullptr);
}

} // namespace
} // namespace norvu::test
