/*
 * Checks RecentServers, a list of ten slots that holds joined label, host and port strings, newest
 * first. Adding an entry that is already present moves it to the front; a new entry goes first and
 * pushes out the oldest one beyond ten. Join and Split convert between the three fields and the
 * single stored string. The tests also check the Changed signal and the connect tooltip flag.
 */
#include "servers/recent_servers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using norvu::RecentServers;

namespace {
// Builds the expected slot text for server n. Add takes the port as a number, while Entry passes
// "6667" as text.
QString Entry(int n) {
    return RecentServers::Join(QString("Net - s%1").arg(n), "h", "6667");
}
} // namespace

TEST(RecentServers, LoggingOnAgainMovesTheSlotToTheFront) {
    RecentServers recent;
    for (int n = 0; n < 4; ++n)
        recent.Add(QString("Net - s%1").arg(n), "h", 6667);
    // Newest first: s3 s2 s1 s0. Logging on to s0 (slot 3) again moves it to slot 0.
    ASSERT_EQ(recent.Slot(3), Entry(0));
    QSignalSpy changed(&recent, &RecentServers::Changed);
    recent.Add("Net - s0", "h", 6667);
    // Only the first five slots are compared; after four servers, slot 4 is still empty.
    EXPECT_EQ(recent.Slots().mid(0, 5),
              (QStringList{Entry(0), Entry(3), Entry(2), Entry(1), QString()}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(recent.ConnectToolTipOn());
}

TEST(RecentServers, TheEleventhServerPushesTheOldestOut) {
    RecentServers recent;
    // Eleven adds into ten slots leave s10 first and s1 last, and s0 is gone.
    for (int n = 0; n < 11; ++n)
        recent.Add(QString("Net - s%1").arg(n), "h", 6667);
    EXPECT_EQ(recent.Slots().size(), RecentServers::kSlots);
    EXPECT_EQ(recent.Slot(0), Entry(10));
    EXPECT_EQ(recent.Slot(9), Entry(1));
    EXPECT_FALSE(recent.Slots().contains(Entry(0)));
    // Same label and host on another port is another entry.
    recent.Add("Net - s10", "h", 7000);
    EXPECT_EQ(recent.Slot(1), Entry(10));
}

TEST(RecentServers, ClearEmptiesEverySlotAndSplitUndoesJoin) {
    RecentServers recent;
    // SetSlots is given three values and the remaining slots stay empty, so Slot(9) returns an
    // empty string.
    recent.SetSlots({Entry(1), QString(), Entry(2)});
    EXPECT_EQ(recent.Slot(2), Entry(2));
    EXPECT_TRUE(recent.Slot(9).isEmpty());
    recent.Clear();
    EXPECT_EQ(recent.Slots(), QStringList(10, QString()));
    // The flag is expected to be on after Clear and off after adds.
    EXPECT_TRUE(recent.ConnectToolTipOn());

    // The character with code 1 separates the fields. A string without separators gives an empty
    // host.
    const auto parts = RecentServers::Split(QString("A - b\1irc.x\0016667"));
    EXPECT_EQ(parts.label, "A - b");
    EXPECT_EQ(parts.host, "irc.x");
    EXPECT_EQ(parts.port, "6667");
    EXPECT_EQ(RecentServers::Split("only").host, "");
}
