// Messages the server refuses on a real ngircd: its error reply reaches the status
// history, and nothing reaches the other user.
#include "talk_harness.h"

namespace norvu::test {
namespace {

using RefusalsNgircdTest = TalkNgircdTest;

TEST_F(RefusalsNgircdTest, RefusedMessagesShowTheServersErrorInTheStatus) {
    Tpickeritem* room = JoinWithPeer(channel);
    ASSERT_NE(room, nullptr);
    // The peer owns a channel we are not on, and a moderated one that we join.
    const QByteArray closed = "#closed" + channel.mid(5);
    const QByteArray quiet = "#quiet" + channel.mid(5);
    peer.Send("JOIN " + closed);
    peer.Send("MODE " + closed + " +n");
    peer.Send("JOIN " + quiet);
    peer.Send("MODE " + quiet + " +m");
    ASSERT_TRUE(WaitForPeer(" MODE " + quiet + " +m"));
    Chats().JoinChannel(quiet);
    ASSERT_TRUE(WaitUntil([&] { return Chats().FindChannelChat(quiet) != nullptr; }));
    Tpickeritem* quietRoom = Chats().FindChannelChat(quiet);
    ASSERT_TRUE(WaitUntil([&] { return quietRoom->channel.moderated; }));

    struct Case {
        Tpickeritem* chat;
        QString typed;
        QString status;
    };
    const Case cases[] = {
        {quietRoom, "may I speak?", quiet + ": Cannot send to channel."},
        {room, "/msg " + closed + " anyone there?", closed + ": Cannot send to channel."},
        {room, "/msg nobody" + channel.mid(5) + " hello",
         "nobody" + channel.mid(5) + ": No such nick or channel name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(c.chat, c.typed);
        EXPECT_TRUE(WaitForStatus(c.status));
    }
    EXPECT_FALSE(peer.Received().contains("may I speak?"));
    EXPECT_FALSE(peer.Received().contains("anyone there?"));
}

} // namespace
} // namespace norvu::test
