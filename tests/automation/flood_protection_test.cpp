// Flood protection: sequences of lines on a clock the test steps, what counts as a flood,
// who is never counted, and the nick change a private flood brings (once).
#include "automation/flood_protection.h"
#include "automation/ignore_list.h"
#include "base/program_events.h"
#include "base/status_history.h"

#include <gtest/gtest.h>

namespace norvu {
namespace {

class FloodProtectionTest : public ::testing::Test {
protected:
    FloodProtectionTest() {
        FloodProtection::Hooks hooks;
        hooks.enabled = [] { return true; };
        hooks.floodLines = [this] { return floodLines; };
        hooks.ownNick = [this] { return ownNick; };
        hooks.currentNick = [this] { return QString::fromUtf8(ownNick); };
        hooks.nextNick = [this] { return nextNick; };
        hooks.nickRequestPending = [this] { return nickPending; };
        hooks.changeNick = [this](const QString& nick) { nickChanges.append(nick); };
        hooks.nowMs = [this] { return nowMs; };
        flood = std::make_unique<FloodProtection>(ignore, status, events, std::move(hooks));
        events.Attach([this](const ProgramEvent& e) {
            raised.append(ProgramEventText(e.event) + "|" + QString::fromUtf8(e.nick));
        });
    }
    // Sends n lines; how many of them were flood lines (dropped).
    int Send(int n, const QByteArray& nick = "Pest", const QByteArray& address = "p@h",
             const QByteArray& target = "#c", qint64 stepMs = 0) {
        int dropped = 0;
        for (int i = 0; i < n; ++i) {
            dropped += flood->CheckFlood(target, nick, address) ? 1 : 0;
            nowMs += stepMs;
        }
        return dropped;
    }

    StatusHistory status;
    ProgramEvents events;
    IgnoreList ignore{status, events};
    std::unique_ptr<FloodProtection> flood;
    int floodLines = 10;
    QByteArray ownNick = "Me";
    QString nextNick = "Me2";
    bool nickPending = false;
    qint64 nowMs = 1'000'000;
    QStringList nickChanges, raised;
};

TEST_F(FloodProtectionTest, TheLineAfterTheThresholdWithinFiveSecondsIsAFlood) {
    struct Case {
        int floodLines;
        int lines;
        qint64 stepMs;
        int dropped;
    };
    const Case cases[] = {
        {10, 10, 0, 0},   // the first line is never counted: ten lines are no flood
        {10, 11, 0, 1},   // the eleventh is
        {1, 2, 0, 1},     // threshold 1: the second line
        {10, 11, 500, 1}, // 5 s for eleven lines: still within the window
        {3, 8, 2500, 0},  // the record grows older than 5 s and starts afresh: never 4 in it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.floodLines) + " " + std::to_string(c.lines) + " " +
                     std::to_string(c.stepMs));
        ignore.RemoveAll();
        flood->ClearFloodRecords();
        floodLines = c.floodLines;
        EXPECT_EQ(Send(c.lines, "Pest", "p@h", "#c", c.stepMs), c.dropped);
        EXPECT_EQ(ignore.IsIgnored("pest", "p@h"), c.dropped > 0);
    }
}

TEST_F(FloodProtectionTest, AFloodIgnoresTheSenderWithTheChosenDuration) {
    ignore.SetDurationChoice(2); // 5 minutes
    EXPECT_EQ(Send(11, "Pest", "p@host"), 1);
    ASSERT_EQ(ignore.Count(), 1);
    EXPECT_EQ(ignore.At(0).address, "p@host");
    EXPECT_EQ(ignore.At(0).TimeLeftText(), "5 minutes");
    EXPECT_TRUE(status.Lines().contains(
        "WARNING!  Pest is Flooding you and has been placed on the Ignore List."));
    EXPECT_EQ(raised, (QStringList{"Ignoring User|Pest", "You are being Flooded|Pest"}));
    EXPECT_TRUE(nickChanges.isEmpty()) << "a channel flood keeps our nick";
    // The record went with the flood; the next line starts a new one.
    EXPECT_EQ(flood->RecordCount(), 0);
}

// Each address counts on its own; another sender's lines between do not add up.
TEST_F(FloodProtectionTest, AddressesCountApart) {
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(flood->CheckFlood("#c", "a", "a@h"));
        EXPECT_FALSE(flood->CheckFlood("#c", "b", "b@h"));
    }
    // The nick may change between lines: the address is the key.
    EXPECT_TRUE(flood->CheckFlood("#c", "a-renamed", "a@h"));
    EXPECT_TRUE(status.Lines().contains(
        "WARNING!  a-renamed is Flooding you and has been placed on the Ignore List."));
}

// A wall clock stepping back made every age negative: records were never purged and
// ordinary chatter became a flood. A record from the future counts as expired.
TEST_F(FloodProtectionTest, AClockGoingBackExpiresRecordsInsteadOfKeepingThem) {
    EXPECT_EQ(Send(8), 0);
    nowMs -= 60'000;
    EXPECT_EQ(Send(8), 0); // counting started again
    EXPECT_EQ(flood->RecordCount(), 1);
    EXPECT_EQ(Send(3), 1); // eleven lines in the new window
}

TEST_F(FloodProtectionTest, OldRecordsArePurgedAsTimeGoesOn) {
    for (int i = 0; i < 1000; ++i)
        flood->CheckFlood("#c", "n" + QByteArray::number(i), QByteArray::number(i) + "@h");
    EXPECT_EQ(flood->RecordCount(), 1000);
    nowMs += 5'999; // 5 whole seconds: not older than the window yet
    flood->CheckFlood("#c", "late", "late@h");
    EXPECT_EQ(flood->RecordCount(), 1001);
    nowMs += 1;
    flood->CheckFlood("#c", "later", "later@h");
    EXPECT_EQ(flood->RecordCount(), 2);
}

TEST_F(FloodProtectionTest, OnlyAFloodToOurOwnNickIsPrivate) {
    struct Case {
        QByteArray target;
        bool changesNick;
    };
    const Case cases[] = {{"#c", false},    {"&local", false}, {"+modeless", false},
                          {"!safe", false}, {"@#ops", false},  {"mE", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        ignore.RemoveAll();
        nickChanges.clear();
        flood.reset();
        // A fresh flood protection: the five-minute rule below is not what is tested here.
        FloodProtection::Hooks hooks;
        hooks.enabled = [] { return true; };
        hooks.ownNick = [this] { return ownNick; };
        hooks.currentNick = [this] { return QString::fromUtf8(ownNick); };
        hooks.nextNick = [this] { return nextNick; };
        hooks.changeNick = [this](const QString& nick) { nickChanges.append(nick); };
        hooks.nowMs = [this] { return nowMs; };
        flood = std::make_unique<FloodProtection>(ignore, status, events, std::move(hooks));
        EXPECT_EQ(Send(11, "Pest", "p@h", c.target), 1);
        EXPECT_EQ(nickChanges, c.changesNick ? QStringList{"Me2"} : QStringList{});
    }
    EXPECT_EQ(status.Last(), "WARNING!  Due to Flooding, your Nickname is being changed to Me2.");
}

TEST_F(FloodProtectionTest, ServicesAndOurOwnNickAreNeverCounted) {
    for (const QByteArray nick : {"NickServ", "chanserv", "CHANSERV", "me", "Me"})
        EXPECT_EQ(Send(40, nick, "services@services.example", "Me"), 0) << nick.toStdString();
    EXPECT_EQ(ignore.Count(), 0);
    EXPECT_EQ(flood->RecordCount(), 0);
    EXPECT_TRUE(nickChanges.isEmpty());
}

// Several flooders, or two taking turns, must not have us hop from nick to nick; the ignore
// and its warning still happen for each.
TEST_F(FloodProtectionTest, AtMostOneFloodNickChangeInFiveMinutes) {
    EXPECT_EQ(Send(11, "a", "a@h", "Me"), 1);
    EXPECT_EQ(Send(11, "b", "b@h", "Me"), 1);
    EXPECT_EQ(nickChanges, QStringList{"Me2"});
    EXPECT_EQ(ignore.Count(), 2);
    EXPECT_TRUE(status.Lines().contains(
        "WARNING!  b is Flooding you and has been placed on the Ignore List."));

    nowMs += FloodProtection::kNickChangeMs - 1;
    EXPECT_EQ(Send(11, "c", "c@h", "Me"), 1);
    EXPECT_EQ(nickChanges.size(), 1);
    nowMs += 1;
    EXPECT_EQ(Send(11, "d", "d@h", "Me"), 1);
    EXPECT_EQ(nickChanges.size(), 2);
}

TEST_F(FloodProtectionTest, NoNickChangeWhileANickAwaitsItsAnswerOrWithoutAnotherNick) {
    nickPending = true;
    EXPECT_EQ(Send(11, "a", "a@h", "Me"), 1);
    EXPECT_TRUE(nickChanges.isEmpty());
    EXPECT_TRUE(ignore.IsIgnored("a", "a@h"));

    nickPending = false;
    nextNick = "Me"; // the list holds only the current nick
    EXPECT_EQ(Send(11, "b", "b@h", "Me"), 1);
    EXPECT_TRUE(nickChanges.isEmpty());
    EXPECT_FALSE(status.Last().contains("your Nickname is being changed"));
}

// A full ignore list cannot take the flooder, but the flood line is still dropped.
TEST_F(FloodProtectionTest, AFullIgnoreListStillDropsTheFloodLine) {
    for (int i = 0; i < IgnoreList::kMaxEntries; ++i)
        ignore.AddIgnore("n" + QByteArray::number(i), {}, 0);
    raised.clear();
    EXPECT_EQ(Send(11), 1);
    EXPECT_EQ(status.Last(), "Ignore list is full.");
    EXPECT_EQ(raised, QStringList{"You are being Flooded|Pest"});
}

} // namespace
} // namespace norvu
