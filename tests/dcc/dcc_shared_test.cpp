/*
 * Tests the DCC helpers that hold no connection of their own: port reservation with DccPorts, the
 * offer queue, the bounded row list, the inbound limits, rate arithmetic, and the sanitizing of
 * offered file names and save paths. Each test builds its own objects, so nothing carries over
 * between tests except real sockets bound on the machine and a temporary folder.
 */
#include "dcc/dcc_clock.h"
#include "dcc/dcc_limits.h"
#include "dcc/dcc_offer_queue.h"
#include "dcc/dcc_ports.h"
#include "dcc/dcc_row_list.h"
#include "dcc/received_file_name.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace norvu;

TEST(DccPorts, PendingListenersKeepTheirPortsAndABusyPortIsPassedOver) {
    DccPorts ports;
    EXPECT_EQ(ports.Choose(), kFirstDccPort);

    // Another program holds the port we would choose next.
    QTcpServer stranger;
    QTcpServer first;
    QTcpServer second;
    const std::optional<quint16> firstPort = ports.Listen(first);
    ASSERT_TRUE(firstPort);
    // The stranger binds only once first is listening, because its port is derived from firstPort;
    // this forces the second Listen to meet a port taken outside DccPorts and move past it.
    ASSERT_TRUE(stranger.listen(QHostAddress::AnyIPv4, quint16(*firstPort + 1)));
    const std::optional<quint16> secondPort = ports.Listen(second);
    ASSERT_TRUE(secondPort);
    EXPECT_NE(*secondPort, *firstPort);
    EXPECT_NE(*secondPort, stranger.serverPort());
    EXPECT_EQ(second.serverPort(), *secondPort);

    // A released port is handed out again.
    first.close();
    // The server is closed before Release so the socket is free as well as the reservation; Choose
    // then hands back the freed port instead of moving on.
    ports.Release(*firstPort);
    EXPECT_EQ(ports.Choose(), *firstPort);
}

TEST(DccPorts, NoPortWhenEveryAttemptFails) {
    DccPorts ports;
    std::vector<std::unique_ptr<QTcpServer>> strangers;
    // Ports kFirstDccPort through kFirstDccPort + kBindAttempts - 1 are all taken here, so every
    // bind attempt Listen makes is expected to fail.
    for (int i = 0; i < DccPorts::kBindAttempts; ++i) {
        strangers.push_back(std::make_unique<QTcpServer>());
        strangers.back()->listen(QHostAddress::AnyIPv4, quint16(kFirstDccPort + i));
    }
    QTcpServer server;
    QString error;
    EXPECT_FALSE(ports.Listen(server, &error));
    EXPECT_FALSE(server.isListening());
    EXPECT_FALSE(error.isEmpty());
    // A failed Listen must leave no reservation behind, or the pool would shrink with each
    // failure.
    EXPECT_EQ(ports.Count(), 0);
}

TEST(DccOfferQueue, OneOfferPerKeyAndTenAtMost) {
    DccOfferQueue queue;
    EXPECT_TRUE(queue.Push(DccOfferQueue::Key("Ann", "a.txt"), "line a"));
    // The nick part of the key compares without case, while the file part compares with it, as the
    // next push shows.
    EXPECT_FALSE(queue.Push(DccOfferQueue::Key("ANN", "a.txt"), "again")); // nick ignores case
    EXPECT_TRUE(queue.Push(DccOfferQueue::Key("Ann", "A.txt"), "other file"));
    // The parts never run together into another key.
    EXPECT_TRUE(queue.Push(DccOfferQueue::Key("Ann", "b"), "b"));
    // Key("Ann", "b") and Key("Annb") must stay distinct, so joining the parts cannot produce the
    // same key.
    EXPECT_FALSE(queue.Contains(DccOfferQueue::Key("Annb")));
    // The loop fills from the current count up to kMaxQueued, so the next push meets a full queue.
    for (int i = queue.Count(); i < DccOfferQueue::kMaxQueued; ++i)
        EXPECT_TRUE(queue.Push(DccOfferQueue::Key("n" + QByteArray::number(i)), "x"));
    EXPECT_FALSE(queue.Push(DccOfferQueue::Key("late"), "dropped"));
    // Pop returns the oldest line first, and removing it frees one slot for the key refused just
    // before.
    EXPECT_EQ(queue.Pop(), QByteArray("line a"));
    EXPECT_TRUE(queue.Push(DccOfferQueue::Key("late"), "now room"));
}

// NextId counts from 1, so rows 1 and 2 are live and rows 3 to 3002 have ended.
TEST(DccRowList, OldestEndedRowsGoPastTheBoundAndLiveOnesStay) {
    struct Row {
        quint64 id = 0;
        bool live = false;
        QString status;
    };
    DccRowList<Row> rows;
    // The first two rows' transfers still run; a stream of offers ends one after another.
    rows.Prepend({rows.NextId(), true, "Sending..."});
    rows.Prepend({rows.NextId(), true, "Sending..."});
    for (int i = 0; i < 3000; ++i)
        rows.Prepend({rows.NextId(), false, "Timeout Error: Can't find x"});
    // 3002 rows went in but only kMaxRows remain: ended rows were dropped, oldest first, while
    // both live rows survived despite being the oldest.
    ASSERT_EQ(rows.All().size(), DccRowList<Row>::kMaxRows);
    EXPECT_EQ(rows.All().first().id, 3002u); // the newest first
    EXPECT_TRUE(rows.Find(1) && rows.Find(2));
    // Row 2003 is among the oldest ended rows and is gone, while 2005 is new enough to fit under
    // the bound.
    EXPECT_EQ(rows.Find(2003), nullptr); // the oldest ended rows went
    EXPECT_NE(rows.Find(2005), nullptr);
}

TEST(DccLimits, InboundTransfersPerNickAndInTotal) {
    // Each count just below its cap is allowed; reaching either cap refuses, even when the other
    // count is zero.
    EXPECT_TRUE(MayStartInbound(kMaxInboundPerNick - 1, kMaxInboundTotal - 1));
    EXPECT_FALSE(MayStartInbound(kMaxInboundPerNick, 0));
    EXPECT_FALSE(MayStartInbound(0, kMaxInboundTotal));
}

TEST(DccClock, RatesNeverDivideByZero) {
    // An elapsed time of zero or less returns the byte count unchanged instead of dividing by it.
    EXPECT_EQ(KilobytesPerSecond(5000, 0), 5000u);
    EXPECT_EQ(KilobytesPerSecond(5000, -20), 5000u);
    // 1,000,000 bytes over 1000 milliseconds gives 1000, so the result is bytes per millisecond,
    // read as kilobytes per second.
    EXPECT_EQ(KilobytesPerSecond(1'000'000, 1000), 1000u);
    const qint64 before = SteadyMilliseconds();
    EXPECT_GE(SteadyMilliseconds(), before);
}

// Only the last path part is kept, across both slash kinds; surrounding quotes go; each control
// byte becomes an underscore; names that are empty or only dots are refused.
TEST(ReceivedFileName, HostileNamesStayInsideTheFolder) {
    struct Case {
        QByteArray offered;
        const char16_t* saved; // nullptr: refused
    };
    const Case cases[] = {
        {"report.pdf", u"report.pdf"},
        {"../x", u"x"},
        {"..\\..\\windows\\evil.dll", u"evil.dll"},
        {"/etc/passwd", u"passwd"},
        {"\"quoted name.txt\"", u"quoted name.txt"},
        {"a\x01"
         "b\x1b[2J",
         u"a_b_[2J"},
        {"..", nullptr},
        {".", nullptr},
        {"", nullptr},
        {"dir/", nullptr},
        {"\"\"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered.toStdString());
        const std::optional<QString> saved = SafeReceivedName(c.offered);
        // ASSERT stops the loop at the first case whose refusal differs, since the value
        // comparison would then be meaningless.
        ASSERT_EQ(saved.has_value(), c.saved != nullptr);
        if (saved) {
            EXPECT_EQ(*saved, QString::fromUtf16(c.saved));
        }
    }
    // Long names are cut to 255 bytes, never inside a character.
    const std::optional<QString> longName = SafeReceivedName(QString(200, u'é').toUtf8());
    ASSERT_TRUE(longName);
    // 200 'é' take 400 UTF-8 bytes; cutting at 255 would split the 128th character, so 127
    // characters remain, 254 bytes.
    EXPECT_EQ(longName->toUtf8().size(), 254);
}

TEST(ReceivedFileName, AnExistingOrBusyFileIsNeverReplaced) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // The callback reports whether a path is in use by a transfer; this one reports none.
    const auto none = [](const QString&) { return false; };
    EXPECT_EQ(UnusedReceivePath(folder, "a.txt", none), folder + "/a.txt");

    QFile(folder + "/a.txt").open(QIODevice::WriteOnly);
    // A dangling symlink is a name taken too: creating through it would write elsewhere.
    QFile::link(folder + "/nowhere", folder + "/a.txt.1");
    const QString busy = folder + "/a.txt.2";
    // a.txt exists, a.txt.1 is a dangling link and a.txt.2 is busy, so the first free number is 3.
    EXPECT_EQ(UnusedReceivePath(folder, "a.txt", [&](const QString& p) { return p == busy; }),
              folder + "/a.txt.3");

    // The number still fits a name of the longest length.
    const QString longest(255, u'n');
    QFile(folder + "/" + longest).open(QIODevice::WriteOnly);
    const std::optional<QString> numbered = UnusedReceivePath(folder, longest, none);
    ASSERT_TRUE(numbered);
    EXPECT_EQ(QFileInfo(*numbered).fileName().toUtf8().size(), 255);
    // The base name loses two characters to make room for ".1", keeping the result at 255 bytes.
    EXPECT_TRUE(numbered->endsWith(".1"));
}
