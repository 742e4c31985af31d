/*
 * Tests SendQueue, which holds lines in lanes and lets them out at a limited rate. Push takes a
 * line, a lane and the time in milliseconds. TakeReady(now) returns the lines that may leave now,
 * and MsUntilNext(now) gives the wait: 0 when a line can leave at once, -1 when nothing waits.
 * Credit starts at the burst size and earns one line per interval, capped at the burst. PONG and
 * QUIT leave without credit. Otherwise the user lane goes first, then the automatic lane and then
 * background; both of those leave a reserve for the user and hold a bounded number of lines.
 */
#include "session/send_queue.h"

#include <gtest/gtest.h>

using norvu::SendLane;
using norvu::SendQueue;

TEST(SendQueue, LetsABurstThroughThenOneLineEveryTwoSeconds) {
    SendQueue queue(5, 2000);
    for (int i = 0; i < 8; ++i)
        queue.Push(QByteArray::number(i), SendLane::User, 0);
    EXPECT_EQ(queue.TakeReady(0), (QList<QByteArray>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(queue.MsUntilNext(0), 2000);
    EXPECT_TRUE(queue.TakeReady(1999).isEmpty());
    EXPECT_EQ(queue.MsUntilNext(1999), 1);
    EXPECT_EQ(queue.TakeReady(2000), QList<QByteArray>{"5"});
    EXPECT_EQ(queue.TakeReady(3000), QList<QByteArray>{});
    EXPECT_EQ(queue.TakeReady(4000), QList<QByteArray>{"6"});
    // A late wake-up does not lose the credit earned meanwhile.
    EXPECT_EQ(queue.TakeReady(9000), QList<QByteArray>{"7"});
    // Nothing is left waiting, so there is no time to wait for.
    EXPECT_EQ(queue.MsUntilNext(9000), -1);
}

// Sixty quiet seconds would earn 30 credits, but the cap of 5 lets only 5 of the 7 leave and 2
// wait.
TEST(SendQueue, CreditRefillsUpToTheBurstAfterQuiet) {
    SendQueue queue(5, 2000);
    for (int i = 0; i < 5; ++i)
        queue.Push("x", SendLane::User, 0);
    EXPECT_EQ(queue.TakeReady(0).size(), 5);
    for (int i = 0; i < 7; ++i)
        queue.Push("y", SendLane::User, 60000);
    EXPECT_EQ(queue.TakeReady(60000).size(), 5); // full burst again, not 30 lines
    EXPECT_EQ(queue.Waiting(), 2);
}

// The burst is spent and two user lines still wait, yet PONG and QUIT leave at once, ahead of them
// and with MsUntilNext 0. Clear then leaves nothing, so the wait is -1.
TEST(SendQueue, UrgentLinesGoFirstAndNeverWait) {
    SendQueue queue(5, 2000);
    for (int i = 0; i < 7; ++i)
        queue.Push("PRIVMSG #c :" + QByteArray::number(i), SendLane::User, 0);
    queue.TakeReady(0);
    queue.Push("PONG :srv", SendLane::User, 10);
    queue.Push("QUIT", SendLane::User, 10);
    EXPECT_EQ(queue.MsUntilNext(10), 0);
    EXPECT_EQ(queue.TakeReady(10), (QList<QByteArray>{"PONG :srv", "QUIT"}));
    EXPECT_EQ(queue.Waiting(), 2);
    queue.Clear();
    EXPECT_EQ(queue.MsUntilNext(10), -1);
}

// Of 20 automatic pushes only kAutomaticLimit are kept. The typed line takes one credit, and
// answers take the rest only down to kUserReserve.
TEST(SendQueue, AutomaticLinesWaitBehindTheOthersAndOnlyAFewWait) {
    SendQueue queue(5, 2000);
    for (int i = 0; i < 20; ++i)
        queue.Push("NOTICE peer :\x01VERSION x\x01", SendLane::Automatic, 0);
    EXPECT_EQ(queue.Waiting(), SendQueue::kAutomaticLimit);
    queue.Push("PRIVMSG #c :typed", SendLane::User, 0);
    const QList<QByteArray> first = queue.TakeReady(0);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first(), "PRIVMSG #c :typed");
    // The typed line, then answers while they leave the user's reserve of the burst.
    EXPECT_EQ(first.size(), 1 + 5 - SendQueue::kUserReserve - 1);

    queue.Push("NOTICE peer :\x01PING 1\x01", SendLane::Automatic, 0);
    queue.Push("PRIVMSG #c :later", SendLane::User, 0);
    // The one credit earned by 2000 goes to the user line pushed after the PING answer; at 4000
    // the oldest waiting answer leaves, not the newer PING.
    EXPECT_EQ(queue.TakeReady(2000), (QList<QByteArray>{"PRIVMSG #c :later"}));
    EXPECT_EQ(queue.TakeReady(4000), (QList<QByteArray>{"NOTICE peer :\x01VERSION x\x01"}));
    queue.Clear();
    EXPECT_EQ(queue.Waiting(), 0);
}

// Push still returns true for background lines past the limit; the oldest are dropped, which is
// why "ISON n5" is the first poll to leave at 2000.
TEST(SendQueue, BackgroundLinesGoLastAndTheOldestGiveWayWhenTooManyWait) {
    SendQueue queue(5, 2000);
    for (qsizetype i = 0; i < SendQueue::kBackgroundLimit + 5; ++i)
        EXPECT_TRUE(queue.Push("ISON n" + QByteArray::number(i), SendLane::Background, 0));
    EXPECT_EQ(queue.Waiting(SendLane::Background), SendQueue::kBackgroundLimit);
    queue.Push("NOTICE peer :\x01TIME x\x01", SendLane::Automatic, 0);
    queue.Push("PRIVMSG #c :typed", SendLane::User, 0);
    queue.Push("PONG :srv", SendLane::Background, 0); // urgent whatever its lane
    // Urgent, user, automatic, then polling while the user's reserve is left: the five
    // oldest polls were dropped.
    EXPECT_EQ(queue.TakeReady(0),
              (QList<QByteArray>{"PONG :srv", "PRIVMSG #c :typed", "NOTICE peer :\x01TIME x\x01"}));
    EXPECT_EQ(queue.TakeReady(2000), QList<QByteArray>{"ISON n5"});
    // A typed line overtakes the polls that still wait.
    queue.Push("PRIVMSG #c :again", SendLane::User, 2000);
    EXPECT_EQ(queue.TakeReady(4000), QList<QByteArray>{"PRIVMSG #c :again"});
}

// Only the automatic lane refuses past its limit; the user lane takes 2000 lines.
TEST(SendQueue, OnlyTheAutomaticLaneRefusesNewLines) {
    SendQueue queue(5, 2000);
    for (qsizetype i = 0; i < SendQueue::kAutomaticLimit; ++i)
        EXPECT_TRUE(queue.Push("NOTICE a :x", SendLane::Automatic, 0));
    EXPECT_FALSE(queue.Push("NOTICE a :one too many", SendLane::Automatic, 0));
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(queue.Push("PRIVMSG #c :paste", SendLane::User, 0));
    EXPECT_EQ(queue.Waiting(SendLane::User), 2000);
}

// A line made again as it leaves carries the moment it leaves; one dropped from a full lane
// is never made.
TEST(SendQueue, ALineMadeAsItLeavesIsMadeOnlyThen) {
    SendQueue queue(3, 2000); // the background lane waits while only the user's reserve is left
    qint64 now = 0;
    int made = 0;
    // Counts calls and stamps the time at the moment of the call, so the text shows when the line
    // was made.
    const auto stamped = [&] {
        ++made;
        return "PING " + QByteArray::number(now);
    };
    queue.Push("first", SendLane::User, now);
    queue.Push("PING 0", SendLane::Background, now, stamped);
    EXPECT_EQ(queue.TakeReady(now), QList<QByteArray>{"first"});
    now = 1000;
    // No credit has been earned by 1000, so the factory is not called yet.
    EXPECT_TRUE(queue.TakeReady(now).isEmpty());
    EXPECT_EQ(made, 0);
    now = 2000;
    EXPECT_EQ(queue.TakeReady(now), QList<QByteArray>{"PING 2000"});
    EXPECT_EQ(made, 1);

    made = 0;
    // One push more than the background limit; the dropped line's factory never runs, so the count
    // equals the limit.
    for (qsizetype i = 0; i <= SendQueue::kBackgroundLimit; ++i)
        queue.Push("PING 0", SendLane::Background, now, stamped);
    EXPECT_EQ(queue.Waiting(SendLane::Background), SendQueue::kBackgroundLimit);
    while (queue.Waiting() > 0)
        queue.TakeReady(now += 2000);
    EXPECT_EQ(made, SendQueue::kBackgroundLimit);
}
