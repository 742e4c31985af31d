// Channel commands typed into a channel window on a real ngircd: the server carries them
// out and the other user sees the result.
#include "talk_harness.h"

namespace norvu::test {
namespace {

using ChannelCommandsNgircdTest = TalkNgircdTest;

TEST_F(ChannelCommandsNgircdTest, TopicModeAndInviteReachTheChannel) {
    Tpickeritem* room = JoinWithPeer(channel);
    ASSERT_NE(room, nullptr);

    // Bold typed with its key.
    Type(room, "/topic a ", false);
    TypeKey(room, Qt::Key_B, Qt::ControlModifier);
    Type(room, "new", false);
    TypeKey(room, Qt::Key_B, Qt::ControlModifier);
    Type(room, " topic");
    EXPECT_TRUE(WaitForPeer(" TOPIC " + channel + " :a \x02new\x02 topic\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return room->channel.topic == "a \x02new\x02 topic"; }));
    EXPECT_EQ(room->topStrip, channel + ": a new topic");

    Type(room, "/mode " + channel + " +v " + peerNick);
    EXPECT_TRUE(WaitForChatLine(room, "-- MODE: " + channel + " +v " + peerNick));
    EXPECT_TRUE(WaitForPeer(" MODE " + channel + " +v " + peerNick));
    EXPECT_TRUE(WaitUntil([&] { return room->nicks.RankOf(peerNick) == 'b'; }));
    // A mode without an argument.
    Type(room, "/MODE " + channel + " +m");
    EXPECT_TRUE(WaitForPeer(" MODE " + channel + " +m"));
    EXPECT_TRUE(WaitUntil([&] { return room->channel.moderated; }));

    const QByteArray secret = "#secret" + channel.mid(5);
    Type(room, "/invite " + peerNick + " " + secret);
    EXPECT_TRUE(WaitForStatus("Invited " + peerNick + " to " + secret + "."));
    EXPECT_TRUE(WaitForPeer(" INVITE " + peerNick));
    EXPECT_TRUE(PeerLineWith(" INVITE " + peerNick).endsWith(secret))
        << PeerLineWith(" INVITE " + peerNick).toStdString();
}

} // namespace
} // namespace norvu::test
