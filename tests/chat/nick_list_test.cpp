/*
 * Checks NickList, which keeps nicks sorted by rank byte and then by nick without regard to case,
 * each item being the rank byte followed by the nick. Lookups by nick ignore case, and a nick is
 * listed at most once whatever its rank. Single adds notify an observer with one insert each,
 * while AddBatch merges many members, including ones already listed, under a single reset.
 */
#include "chat/nick_list.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace norvu::test {

namespace {

// Turns each row into a string so a whole list compares in one assertion, for example "aOp" for Op
// with rank 'a'.
QStringList Items(const NickList& list) {
    QStringList items;
    for (int row = 0; row < list.Count(); ++row)
        items.append(QString::fromLatin1(list.Item(row)));
    return items;
}

// Counts the notifications a view would get.
struct CountingObserver : NickList::Observer {
    // Only the End callbacks count, so each Begin/End pair adds one.
    int inserts = 0, removes = 0, resets = 0;
    void BeginInsert(int) override {}
    void EndInsert() override { ++inserts; }
    void BeginRemove(int) override {}
    void EndRemove() override { ++removes; }
    void BeginReset() override {}
    void EndReset() override { ++resets; }
};

} // namespace

TEST(NickList, SortsByRankThenNickIgnoringCase) {
    NickList list;
    list.Add('c', "zed");
    list.Add('c', "Amy");
    list.Add('a', "Op");
    list.Add('b', "voiced");
    list.Add('c', "bob");
    EXPECT_EQ(Items(list), QStringList({"aOp", "bvoiced", "cAmy", "cbob", "czed"}));
    // Add returns false for a nick already listed, whatever rank or case it is given.
    EXPECT_FALSE(list.Add('a', "BOB")); // listed already, with any rank
    EXPECT_EQ(list.Find("ZED"), 4);
    EXPECT_EQ(list.RankOf("oP"), 'a');
    EXPECT_EQ(list.Find("nobody"), -1);
}

TEST(NickList, RankChangesAndRenamesKeepTheOrderAndTheCase) {
    NickList list;
    for (const char* nick : {"Carl", "anna", "Bea"})
        list.Add('c', nick);
    // Raising Carl to 'a' moves him to the top; a nick not listed makes SetRanks return false.
    EXPECT_TRUE(list.SetRanks("carl", 0, 'a'));
    EXPECT_EQ(Items(list), QStringList({"aCarl", "canna", "cBea"}));
    EXPECT_TRUE(list.Rename("ANNA", "Zoe"));
    EXPECT_EQ(Items(list), QStringList({"aCarl", "cBea", "cZoe"}));
    EXPECT_TRUE(list.Rename("zoe", "ZOE")); // only the case changes: still one entry
    EXPECT_EQ(Items(list), QStringList({"aCarl", "cBea", "cZOE"}));
    EXPECT_TRUE(list.Remove("bea"));
    EXPECT_FALSE(list.Remove("bea"));
    EXPECT_FALSE(list.SetRanks("bea", 0, 'b'));
    EXPECT_EQ(Items(list), QStringList({"aCarl", "cZOE"}));
}

TEST(NickList, BatchIsOneResetAndMergesWithTheList) {
    NickList list;
    CountingObserver observer;
    list.SetObserver(&observer);
    list.Add('c', "abob");
    list.Add('c', "Keep");
    list.AddBatch({{'a', "ABOB"}, {'c', "new"}, {'b', "Mid"}, {'c', "NEW"}, {'c', "keep"}});
    EXPECT_EQ(observer.resets, 1);
    // The two inserts are the two single Adds before the batch; the batch itself adds only the
    // reset.
    EXPECT_EQ(observer.inserts, 2);
    // abob took the batch's rank; "new" was given twice and counts once; Keep kept its case.
    EXPECT_EQ(Items(list), QStringList({"aABOB", "bMid", "cKeep", "cNEW"}));
}

TEST(NickList, TenThousandMembersStayFindable) {
    NickList list;
    QList<NickList::Member> batch;
    for (int i = 0; i < 10000; ++i)
        batch.append({"abc"[i % 3], "Nick" + QByteArray::number(i)});
    list.AddBatch(batch);
    ASSERT_EQ(list.Count(), 10000);
    for (int row = 1; row < list.Count(); ++row)
        ASSERT_TRUE(NickList::Less(list.Item(row - 1), list.Item(row)));
    EXPECT_EQ(list.RankOf("nick9999"), 'a');
    EXPECT_EQ(list.RankOf("NICK1"), 'b');
}

} // namespace norvu::test
