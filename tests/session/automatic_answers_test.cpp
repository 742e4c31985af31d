// Other users cannot crowd out what the user sends: the answers the program gives on its
// own (CTCP replies, the away text) wait behind everything else, and only a few wait.
#include "session/send_queue.h"
#include "support/fake_link_client.h"

#include <gtest/gtest.h>

namespace norvu::test {

TEST(AutomaticAnswers, ACtcpFloodNeitherDelaysTypedLinesNorQueuesWithoutLimit) {
    FakeLinkClient world;
    FakeLink* link = world.link;
    IrcSession& session = world.Session();
    qint64 nowMs = 0;
    session.SetClock([&nowMs] { return nowMs; }); // time stands still: the pace holds lines
    world.LogIn();
    nowMs += 60000; // a quiet minute: the whole burst is available again
    session.PumpSendQueue();
    link->TakeLines();

    QByteArray flood;
    for (int i = 0; i < 40; ++i)
        flood += ":pest!p@h PRIVMSG Me :\x01TIME\x01\r\n";
    link->Feed(flood);
    session.SendServerLine("PRIVMSG #c :typed by the user");
    session.PumpSendQueue();
    const QByteArrayList sent = link->TakeLines();

    // The typed line left at once, though 40 requests came first; of their answers only a
    // few were kept.
    EXPECT_TRUE(sent.contains("PRIVMSG #c :typed by the user"));
    EXPECT_LE(session.SendQueueWaiting(), SendQueue::kAutomaticLimit);
    for (int i = 0; i < 20; ++i) {
        nowMs += 2000;
        session.PumpSendQueue();
    }
    EXPECT_EQ(session.SendQueueWaiting(), 0);
}

TEST(AutomaticAnswers, InvitationsJoinBehindTheUsersLines) {
    FakeLinkClient world;
    FakeLink* link = world.link;
    IrcSession& session = world.Session();
    world.client->SettingsFile().Values().messages.joinOnInvite = true;
    qint64 nowMs = 0;
    session.SetClock([&nowMs] { return nowMs; });
    world.LogIn();
    nowMs += 60000;
    session.PumpSendQueue();
    link->TakeLines();

    // Anyone may invite; a flood of invitations must not take the user's turn.
    QByteArray flood;
    for (int i = 0; i < 40; ++i)
        flood += ":pest!p@h INVITE Me :#trap" + QByteArray::number(i) + "\r\n";
    link->Feed(flood);
    session.SendServerLine("PRIVMSG #c :typed by the user");
    session.PumpSendQueue();

    EXPECT_TRUE(link->TakeLines().contains("PRIVMSG #c :typed by the user"));
    EXPECT_LE(session.SendQueueWaiting(), SendQueue::kAutomaticLimit);
}

} // namespace norvu::test
