// Slash commands typed into a channel's entry against ngircd, with the peer in the channel:
// what the peer receives, and the answers of the server shown in the chat typed in.
#include "talk_harness.h"

namespace norvu::test {
namespace {

class SlashNgircdTest : public TalkNgircdTest {};

TEST_F(SlashNgircdTest, ChannelCommandsReachThePeer) {
    Tpickeritem* chat = JoinWithPeer(channel);
    ASSERT_NE(chat, nullptr);

    Type(chat, "/ME waves");
    EXPECT_TRUE(WaitForPeer(" PRIVMSG " + channel +
                            " :\x01"
                            "ACTION waves\x01"));
    Type(chat, "/msg " + QString::fromUtf8(peerNick) + " just you");
    EXPECT_TRUE(WaitForPeer(" PRIVMSG " + peerNick + " :just you"));
    Type(chat, "/topic a new topic");
    EXPECT_TRUE(WaitForPeer(" TOPIC " + channel + " :a new topic"));
    Type(chat, "/kick " + QString::fromUtf8(peerNick) + " out you go");
    EXPECT_TRUE(WaitForPeer(" KICK " + channel + " " + peerNick + " :out you go"));
    EXPECT_TRUE(WaitForChatLine(chat, "* " + QString::fromUtf8(nick) + " waves"));
    EXPECT_TRUE(
        WaitForChatLine(chat, "-- Message to " + QString::fromUtf8(peerNick) + ": just you"));

    Type(chat, "/leave");
    EXPECT_TRUE(WaitForStatus("Left " + QString::fromUtf8(channel) + "."));
    EXPECT_EQ(Chats().FindChannelChat(channel), nullptr);
    EXPECT_TRUE(WaitForSent("PART :" + channel));
}

TEST_F(SlashNgircdTest, InquiriesAnswerInTheChatTypedIn) {
    Tpickeritem* chat = JoinWithPeer(channel);
    ASSERT_NE(chat, nullptr);
    const QByteArray other = channel + "x";
    peer.Send("JOIN " + other);
    ASSERT_TRUE(WaitForPeer(" 366 "));

    // The nick in other letter case: the answer still finds the inquiry.
    const QString shouted = QString::fromUtf8(peerNick.toUpper());
    Type(chat, "/whois " + shouted);
    EXPECT_TRUE(WaitForChatLine(chat, "********  Who Is Response For " + shouted + "  ********"));
    EXPECT_TRUE(WaitForChatLine(chat, "*******************************"));

    Type(chat, "/names " + QString::fromUtf8(other));
    EXPECT_TRUE(WaitForChatLine(chat, "--- Names list for " + QString::fromUtf8(other) + "..."));
    EXPECT_TRUE(WaitForChatLine(chat, "- @" + QString::fromUtf8(peerNick)));
    EXPECT_TRUE(WaitForChatLine(chat, "--- End of Names List."));

    // A channel open here needs no question to the server.
    Type(chat, "/names " + QString::fromUtf8(channel));
    EXPECT_TRUE(WaitForChatLine(chat, "*** You are already on " + QString::fromUtf8(channel)));
    EXPECT_FALSE(sent.contains("NAMES " + channel));
}

} // namespace
} // namespace norvu::test
