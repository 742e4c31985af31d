// The notify list inside the whole core: ISON at login in as many lines as the list needs,
// each answer applied to the nicks of its own line, arrivals and departures announced, the
// radar's questions behind the user's lines and its answers in the rows.
#include "automation/notify_list.h"
#include "handlers/inquiries.h"
#include "support/fake_link_client.h"

#include <gtest/gtest.h>
#include <string>

namespace norvu::test {
namespace {

class NotifyClientTest : public ::testing::Test {
protected:
    NotifyClientTest() {
        std::array<bool, kNotifyDetailCount> shown{};
        shown.fill(false); // whois only: one radar line per arrival
        QStringList nicks;
        for (int i = 0; i < 60; ++i)
            nicks.append(QStringLiteral("watched%1").arg(i, 2, 10, QLatin1Char('0')));
        nicks.append(QStringLiteral("Peer"));
        Notify().Load(nicks, shown);
        // Ten seconds pass between two sends: the pacing never holds a line back.
        world.Session().SetClock([this] { return nowMs += 10000; });
    }
    NotifyList& Notify() { return world.client->Notify(); }
    void Feed(const QByteArray& line) { world.link->Feed(line + "\r\n"); }
    QStringList StatusSince(qsizetype from) const {
        return world.client->Status().Lines().mid(from);
    }
    int Row(const QString& nick) { return int(Notify().Nicks().indexOf(nick)); }

    qint64 nowMs = 0;
    FakeLinkClient world;
};

TEST_F(NotifyClientTest, ALongListIsAskedInLinesWhoseAnswersApplyToTheirOwnNicks) {
    world.LogIn(); // the login lines are taken; the ISON round went with them
    ASSERT_TRUE(Notify().RoundPending());
    // Two lines: "Peer" sorts first, then watched00..watched59 (11 bytes each with the blank).
    Feed(":irc.test 303 Me :Peer watched00");
    EXPECT_TRUE(Notify().At(Row("Peer")).online);
    EXPECT_TRUE(Notify().FirstCheckMark()) << "the round's second line is unanswered";
    const qsizetype before = world.client->Status().Lines().size();
    // The second line's answer names none of the first line's nicks: they stay online.
    Feed(":irc.test 303 Me :watched59");
    EXPECT_TRUE(Notify().At(Row("Peer")).online);
    EXPECT_TRUE(Notify().At(Row("watched59")).online);
    EXPECT_FALSE(Notify().FirstCheckMark());
    EXPECT_EQ(StatusSince(before), QStringList{"watched59 is on IRC."});

    // An answer nobody asked for changes nothing.
    Feed(":irc.test 303 Me :");
    EXPECT_TRUE(Notify().At(Row("Peer")).online);
}

TEST_F(NotifyClientTest, ArrivalsAndDeparturesAreAnnouncedAndTheRadarFillsTheRow) {
    world.LogIn();
    world.link->TakeLines();
    Feed(":irc.test 303 Me :");
    Feed(":irc.test 303 Me :");
    ASSERT_FALSE(Notify().RoundPending());

    // The next round: Peer arrives.
    Notify().NotifyCheck();
    QByteArrayList sent = world.link->TakeLines();
    ASSERT_EQ(sent.size(), 2);
    const qsizetype before = world.client->Status().Lines().size();
    Feed(":irc.test 303 Me :peer");
    Feed(":irc.test 303 Me :");
    EXPECT_EQ(StatusSince(before), QStringList{"peer has joined IRC."});
    EXPECT_EQ(world.link->TakeLines(), QByteArrayList{"WHOIS peer"});
    Feed(":irc.test 311 Me Peer ~peer host.example * :Peer Person");
    Feed(":irc.test 312 Me Peer irc.test :Test server");
    Feed(":irc.test 318 Me Peer :End of /WHOIS list.");
    const NotifyEntry& peer = Notify().At(Row("Peer"));
    EXPECT_EQ(peer.Detail(NotifyColumn::Name), "Peer Person");
    EXPECT_EQ(peer.Detail(NotifyColumn::Address), "~peer@host.example");
    EXPECT_EQ(peer.Detail(NotifyColumn::Idle), "N/A");
    EXPECT_EQ(peer.Detail(NotifyColumn::Channels), "None");

    // And leaves.
    Notify().NotifyCheck();
    world.link->TakeLines();
    Feed(":irc.test 303 Me :");
    Feed(":irc.test 303 Me :");
    EXPECT_EQ(world.client->Status().Last(), "peer has Left IRC.");
    EXPECT_TRUE(Notify().At(Row("Peer")).Detail(NotifyColumn::Name).isEmpty());
}

// The radar's questions never get ahead of what the user types: 200 arrivals at once, and a
// typed line still goes out within one step of the send queue.
TEST(NotifyRadar, ManyArrivalsNeverHoldUpATypedLine) {
    FakeLinkClient world;
    std::array<bool, kNotifyDetailCount> shown;
    shown.fill(true); // ping, version, time and whois: four lines each
    QStringList nicks;
    QByteArray online;
    for (int i = 0; i < 200; ++i) {
        nicks.append(QStringLiteral("n%1").arg(i));
        online += " n" + QByteArray::number(i);
    }
    world.client->Notify().Load(nicks, shown);
    qint64 nowMs = 0;
    world.Session().SetClock([&] { return nowMs; });
    world.LogIn();
    world.link->Feed(":irc.test 303 Me :" + online.trimmed() + "\r\n");
    world.link->TakeLines();
    nowMs += 2000;
    world.Session().PumpSendQueue();
    world.link->TakeLines();
    world.Session().SendServerLine("PRIVMSG #c :typed");
    nowMs += 2000;
    world.Session().PumpSendQueue();
    const QByteArrayList next = world.link->TakeLines();
    ASSERT_FALSE(next.isEmpty());
    EXPECT_EQ(next.first(), "PRIVMSG #c :typed");
}

// The Ping column is the round trip on the network: a radar PING that waited behind 100
// arrivals' questions (one ISON line's worth) carries the moment it left, not the moment it
// was asked. The wait is minutes long here, the round trip one second.
TEST(NotifyRadar, APingThatWaitedInTheQueueCountsFromWhenItLeft) {
    FakeLinkClient world;
    std::array<bool, kNotifyDetailCount> shown;
    shown.fill(true);
    QStringList nicks;
    QByteArray online;
    for (int i = 0; i < 100; ++i) {
        nicks.append(QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0')));
        online += " n" + QByteArray::number(i).rightJustified(3, '0');
    }
    world.client->Notify().Load(nicks, shown);
    qint64 nowMs = 0;
    qint64 nowSeconds = 1000000;
    world.Session().SetClock([&] { return nowMs; });
    world.client->Inquiry().SetClock([&] { return nowSeconds; });
    world.LogIn();
    world.link->Feed(":irc.test 303 Me :" + online.trimmed() + "\r\n");

    QByteArray ping;
    for (int step = 0; step < 1000 && ping.isEmpty(); ++step) {
        for (const QByteArray& line : world.link->TakeLines())
            if (line.startsWith("PRIVMSG n099 :\x01PING "))
                ping = line;
        if (ping.isEmpty()) {
            nowMs += 2000;
            nowSeconds += 2;
            world.Session().PumpSendQueue();
        }
    }
    ASSERT_FALSE(ping.isEmpty());
    ASSERT_GT(nowSeconds - 1000000, 600) << "the question waited behind the others";
    const QByteArray stamp = ping.mid(ping.indexOf("PING ") + 5).chopped(1);
    EXPECT_EQ(stamp.toStdString(), std::to_string(nowSeconds)) << "stamped as it left";
    const Tinquiryitem* asked = world.client->Inquiry().Find(QStringLiteral("ping"), "n099");
    ASSERT_NE(asked, nullptr);
    EXPECT_FALSE(asked->waitingToBeSent) << "its age starts now";

    // The other client echoes the stamp a second later.
    nowSeconds += 1;
    world.link->Feed(":n099!u@h NOTICE Me :\x01PING " + stamp + "\x01\r\n");
    const NotifyList& notify = world.client->Notify();
    const int row = int(notify.Nicks().indexOf(QStringLiteral("n099")));
    ASSERT_GE(row, 0);
    EXPECT_EQ(notify.At(row).Detail(NotifyColumn::Ping).toStdString(), "1 secs.");
}

} // namespace
} // namespace norvu::test
