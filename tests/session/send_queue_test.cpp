#include "session/send_queue.h"

#include <gtest/gtest.h>

using norvu::SendQueue;

TEST(SendQueue, LetsABurstThroughThenOneLineEveryTwoSeconds) {
    SendQueue queue(5, 2000);
    for (int i = 0; i < 8; ++i)
        queue.Push(QByteArray::number(i), false, 0);
    EXPECT_EQ(queue.TakeReady(0), (QList<QByteArray>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(queue.MsUntilNext(0), 2000);
    EXPECT_TRUE(queue.TakeReady(1999).isEmpty());
    EXPECT_EQ(queue.MsUntilNext(1999), 1);
    EXPECT_EQ(queue.TakeReady(2000), QList<QByteArray>{"5"});
    EXPECT_EQ(queue.TakeReady(3000), QList<QByteArray>{});
    EXPECT_EQ(queue.TakeReady(4000), QList<QByteArray>{"6"});
    // A late wake-up does not lose the credit earned meanwhile.
    EXPECT_EQ(queue.TakeReady(9000), QList<QByteArray>{"7"});
    EXPECT_EQ(queue.MsUntilNext(9000), -1);
}

TEST(SendQueue, CreditRefillsUpToTheBurstAfterQuiet) {
    SendQueue queue(5, 2000);
    for (int i = 0; i < 5; ++i)
        queue.Push("x", false, 0);
    EXPECT_EQ(queue.TakeReady(0).size(), 5);
    for (int i = 0; i < 7; ++i)
        queue.Push("y", false, 60000);
    EXPECT_EQ(queue.TakeReady(60000).size(), 5); // full burst again, not 30 lines
    EXPECT_EQ(queue.Waiting(), 2);
}

TEST(SendQueue, UrgentLinesGoFirstAndNeverWait) {
    SendQueue queue(5, 2000);
    for (int i = 0; i < 7; ++i)
        queue.Push("PRIVMSG #c :" + QByteArray::number(i), false, 0);
    queue.TakeReady(0);
    queue.Push("PONG :srv", true, 10);
    queue.Push("QUIT", true, 10);
    EXPECT_EQ(queue.MsUntilNext(10), 0);
    EXPECT_EQ(queue.TakeReady(10), (QList<QByteArray>{"PONG :srv", "QUIT"}));
    EXPECT_EQ(queue.Waiting(), 2);
    queue.Clear();
    EXPECT_EQ(queue.MsUntilNext(10), -1);
}

TEST(SendQueue, AutomaticLinesWaitBehindTheOthersAndOnlyAFewWait) {
    SendQueue queue(5, 2000);
    for (int i = 0; i < 20; ++i)
        queue.PushAutomatic("NOTICE peer :\x01VERSION x\x01", 0);
    EXPECT_EQ(queue.Waiting(), SendQueue::kAutomaticLimit);
    queue.Push("PRIVMSG #c :typed", false, 0);
    const QList<QByteArray> first = queue.TakeReady(0);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first(), "PRIVMSG #c :typed");
    // The typed line, then answers while they leave the user's reserve of the burst.
    EXPECT_EQ(first.size(), 1 + 5 - SendQueue::kUserReserve - 1);

    queue.PushAutomatic("NOTICE peer :\x01PING 1\x01", 0);
    queue.Push("PRIVMSG #c :later", false, 0);
    EXPECT_EQ(queue.TakeReady(2000), (QList<QByteArray>{"PRIVMSG #c :later"}));
    EXPECT_EQ(queue.TakeReady(4000), (QList<QByteArray>{"NOTICE peer :\x01VERSION x\x01"}));
    queue.Clear();
    EXPECT_EQ(queue.Waiting(), 0);
}
