// The ignore list: how long entries last, who they match, what is refused, and the countdown.
#include "automation/ignore_list.h"
#include "base/program_events.h"
#include "base/status_history.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu {
namespace {

class IgnoreListTest : public ::testing::Test {
protected:
    IgnoreListTest() {
        events.Attach([this](const ProgramEvent& e) {
            raised.append(ProgramEventText(e.event) + "|" + QString::fromUtf8(e.nick) + "|" +
                          e.subject);
        });
    }
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < list.Count(); ++i)
            rows.append(QString::fromUtf8(list.At(i).nick + " " + list.At(i).address) + " " +
                        list.At(i).TimeLeftText());
        return rows;
    }

    StatusHistory status;
    ProgramEvents events;
    IgnoreList list{status, events};
    QStringList raised;
};

TEST_F(IgnoreListTest, EntriesTakeTheirDurationAndSaySo) {
    struct Case {
        int choice; // the page's duration choice
        int minutes;
        QString timeLeft;
    };
    const Case cases[] = {
        {3, -1, "10 minutes"},  {0, -1, "1 minute"}, {7, -1, "Permanent"},
        {99, -1, "10 minutes"}, // a choice from a hand-edited file that is none of ours
        {3, 0, "Permanent"},    {3, 1, "1 minute"},  {3, 2, "2 minutes"},
        {3, 60, "60 minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft.toStdString() + " from " + std::to_string(c.minutes));
        list.RemoveAll();
        raised.clear();
        list.SetDurationChoice(c.choice);
        ASSERT_TRUE(list.AddIgnore("Pest", "p@host.example", c.minutes));
        EXPECT_EQ(Rows(), QStringList{"Pest p@host.example " + c.timeLeft});
        EXPECT_EQ(status.Last(), "Now Ignoring Pest p@host.example");
        EXPECT_EQ(raised, QStringList{"Ignoring User|Pest|p@host.example"});
        EXPECT_TRUE(list.CountdownRunning());
    }
    // Without an address the line ends in a blank.
    list.AddIgnore("Other", {}, 0);
    EXPECT_EQ(status.Last(), "Now Ignoring Other ");
    EXPECT_EQ(IgnoreList::DurationText(6), "60 minutes");
}

TEST_F(IgnoreListTest, MatchesByNickOrAddressIgnoringCase) {
    list.AddIgnore("Pest", "P@Host.Example", 10);
    list.AddIgnore("NoAddress", {}, 0);
    struct Case {
        QByteArray lnick, address;
        bool ignored;
    };
    const Case cases[] = {
        {"pest", "other@elsewhere", true},    // the nick
        {"renamed", "p@host.example", true},  // the address under another nick
        {"renamed", "P@HOST.EXAMPLE", true},  // in any case
        {"noaddress", "", true},              // nick-only entries
        {"someone", "", false},               // an empty address matches nothing
        {"someone", "x@host.example", false}, // a whole address, not a part
        {"pes", "p@host.exampl", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.IsIgnored(c.lnick, c.address), c.ignored)
            << c.lnick.toStdString() << " " << c.address.toStdString();
}

TEST_F(IgnoreListTest, RefusedAddsChangeNothingButTheStatusLine) {
    list.AddIgnore("Pest", "p@h", 5);
    raised.clear();
    struct Case {
        QByteArray nick, address;
        QString line;
    };
    const Case cases[] = {
        {"PEST", "new@where", "Already ignoring new@where (PEST)."},
        {"Twin", "P@H", "Already ignoring P@H (Twin)."},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(list.AddIgnore(c.nick, c.address, 0));
        EXPECT_EQ(status.Last(), c.line);
    }
    EXPECT_EQ(Rows(), QStringList{"Pest p@h 5 minutes"}); // its time stays
    EXPECT_TRUE(raised.isEmpty());

    // Two entries without address are two different users.
    EXPECT_TRUE(list.AddIgnore("a", {}, 0));
    EXPECT_TRUE(list.AddIgnore("b", {}, 0));

    list.RemoveAll();
    for (int i = 0; i < IgnoreList::kMaxEntries; ++i)
        ASSERT_TRUE(list.AddIgnore("n" + QByteArray::number(i), {}, 0));
    raised.clear();
    EXPECT_FALSE(list.AddIgnore("onemore", "o@h", 0));
    EXPECT_EQ(status.Last(), "Ignore list is full.");
    EXPECT_EQ(list.Count(), IgnoreList::kMaxEntries);
    EXPECT_TRUE(raised.isEmpty());
}

TEST_F(IgnoreListTest, RowsStaySortedByNick) {
    for (const QByteArray nick : {"delta", "Alpha", "charlie", "Bravo"})
        list.AddIgnore(nick, {}, 0);
    EXPECT_EQ(Rows(), (QStringList{"Alpha  Permanent", "Bravo  Permanent", "charlie  Permanent",
                                   "delta  Permanent"}));
}

TEST_F(IgnoreListTest, CountdownTakesOneMinuteATickFromEachTimedEntry) {
    list.AddIgnore("two", "t@h", 2);
    list.AddIgnore("one", "o@h", 1);
    list.AddIgnore("three", "r@h", 3);
    list.AddIgnore("perm", {}, 0);
    raised.clear();

    list.Tick(); // "one" runs out; the others lose one minute each, not two
    EXPECT_EQ(Rows(), (QStringList{"perm  Permanent", "three r@h 2 minutes", "two t@h 1 minute"}));
    EXPECT_EQ(status.Last(), "one is now off the Ignore List");
    EXPECT_EQ(raised, QStringList{"User UnIgnored|one|o@h"});

    list.Tick();
    EXPECT_EQ(Rows(), (QStringList{"perm  Permanent", "three r@h 1 minute"}));
    list.Tick();
    EXPECT_EQ(Rows(), QStringList{"perm  Permanent"});
    EXPECT_TRUE(list.CountdownRunning()); // this tick still met counting entries
    list.Tick();
    EXPECT_FALSE(list.CountdownRunning()); // only permanent ones left

    // The last entry going stops the timer at once.
    list.AddIgnore("brief", {}, 5);
    list.RemoveIgnore(list.Count() - 1);
    list.RemoveIgnore(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.CountdownRunning());
}

// Restarting the timer with every new entry would keep timed entries from ever running out
// while a flood keeps adding more.
TEST_F(IgnoreListTest, NewEntriesDoNotRestartARunningCountdown) {
    list.AddIgnore("first", "f@h", 2);
    QTest::qWait(60);
    list.AddIgnore("second", "s@h", 2);
    list.AddIgnore("third", "t@h", 2);
    EXPECT_LE(list.CountdownRemainingMs(), IgnoreList::kTickMs - 50);
}

TEST_F(IgnoreListTest, DeleteAllIsSilent) {
    list.AddIgnore("a", "a@h", 5);
    list.AddIgnore("b", {}, 0);
    const qsizetype lines = status.Lines().size();
    raised.clear();
    QSignalSpy changed(&list, &IgnoreList::RowsChanged);
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.IsIgnored("a", "a@h"));
    EXPECT_EQ(status.Lines().size(), lines);
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_FALSE(list.CountdownRunning());
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(IgnoreListTest, PermanentNicksAreWhatTheSettingsKeep) {
    list.AddIgnore("zed", "z@h", 0);
    list.AddIgnore("timed", "t@h", 5);
    list.AddIgnore("Abe", {}, 0);
    EXPECT_EQ(list.PermanentNicks(), (QStringList{"Abe", "zed"}));
}

} // namespace
} // namespace norvu
