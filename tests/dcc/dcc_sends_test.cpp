/*
 * Tests the DCC send side. Files are offered through StartSend, OfferFile and OfferThemeFile, and
 * a loopback TestReceiver connects to the offered port and acknowledges what it reads. Results
 * come back as rows, raised events, lines sent to the server and ports held in the shared
 * DccPorts. QueuedServerSide can hold or refuse timed lines, which shows when an offer line really
 * leaves the queue. Time-outs move only with the injected nowMs and Tick(), while network progress
 * is awaited with WaitUntil.
 */
#include "dcc/dcc_sends.h"

#include "dcc/dcc_offer.h"
#include "dcc/dcc_ports.h"
#include "support/random_bytes.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace norvu;
using namespace norvu::test;

namespace {

// The session's side with a send queue the test lets lines out of: a timed line's maker
// runs only when the test releases it, and a full lane drops it.
class QueuedServerSide final : public ServerLineSender, public OwnNickSource {
public:
    // Direct lines are recorded with their lane, in the order sent.
    void SendServerLine(const QByteArray& line, SendLane lane) override {
        sent.append(line);
        lanes.append(lane);
    }
    // A timed line's text is made only when it goes out; returning false says the lane would not
    // take it.
    bool SendTimedLine(const SendQueue::LineMaker& makeLine, SendLane lane) override {
        if (laneFull)
            return false;
        if (!hold) {
            SendServerLine(makeLine(), lane);
            return true;
        }
        // Held: the maker runs only on Release, which is the moment the offer line counts as sent.
        waiting.append({makeLine, lane});
        return true;
    }
    void Release() {
        // The waiting list is swapped out before the loop, so the loop runs over a list no call
        // inside it can change.
        for (const auto& [make, lane] : std::exchange(waiting, {}))
            SendServerLine(make(), lane);
    }
    // "Me" is the own nick; StartSend to "me" is refused, so the comparison ignores case.
    QByteArray OwnNick() const override { return "Me"; }

    QByteArrayList sent;
    QList<SendLane> lanes;
    QList<std::pair<SendQueue::LineMaker, SendLane>> waiting;
    bool hold = false;
    bool laneFull = false;
};

// A DCC receiver on loopback: takes the bytes, acknowledges each read with the position
// modulo 2^32 (unless told not to), and closes once it holds `until` bytes when asked.
class TestReceiver : public QObject {
public:
    // start is the resume point: acknowledgements count from it, as a resumed receiver's would.
    TestReceiver(quint16 port, quint64 start = 0) : position(start) {
        connect(&socket, &QTcpSocket::readyRead, this, [this] {
            // While paused nothing is read, so the sender's buffers fill and it stops writing.
            if (paused)
                return;
            const QByteArray bytes = socket.readAll();
            got += bytes;
            // The pause takes hold after this read, so a little more than pauseAt may arrive.
            if (pauseAt && got.size() >= pauseAt)
                paused = true;
            position += quint64(bytes.size());
            if (acknowledge)
                socket.write(DccAcknowledgement(position));
            // closeAt 0 means the receiver never closes on its own.
            if (closeAt && position >= closeAt)
                socket.disconnectFromHost();
        });
        connect(&socket, &QTcpSocket::disconnected, this, [this] { closed = true; });
        // Limits what QTcpSocket pulls from the OS while unread, so a paused receiver quickly
        // pushes back on the sender.
        socket.setReadBufferSize(64 * 1024);
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    void Resume() {
        paused = false;
        // Emitting readyRead by hand reads data that is already buffered, for which the socket
        // would not signal again.
        emit socket.readyRead();
    }

    QTcpSocket socket;
    QByteArray got;
    quint64 position;
    bool acknowledge = true;
    bool paused = false;
    qsizetype pauseAt = 0; // pauses once it holds this much
    quint64 closeAt = 0;
    bool closed = false;
};

class DccSendsTest : public ::testing::Test {
protected:
    DccSendsTest() {
        events.Attach([this](const ProgramEvent& e) {
            // Events are kept as "event|nick|subject".
            raised.append(ProgramEventText(e.event) + u'|' + QString::fromUtf8(e.nick) + u'|' +
                          e.subject);
        });
        DccSends::Hooks hooks;
        hooks.localAddress = [] { return QStringLiteral("127.0.0.1"); };
        dcc = std::make_unique<DccSends>(events, server, server, ports, std::move(hooks),
                                         [this] { return nowMs; });
    }

    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return file.fileName();
    }
    // The port the last offer names.
    quint16 OfferedPort() const {
        const QByteArray line = server.sent.last();
        // Takes the CTCP body between its delimiters; the port is the second-to-last token, just
        // before the size.
        const QByteArray body = line.mid(line.indexOf('\x01') + 1).chopped(1);
        const QList<QByteArray> words = body.split(' ');
        return quint16(words.value(words.size() - 2).toUInt());
    }
    QString Status(int row = 0) { return dcc->Rows().value(row).status; }
    bool WaitForStatus(const QString& status, int row = 0) {
        return WaitUntil([&] { return Status(row) == status; }, 10000);
    }
    void Resume(const QByteArray& nick, const QByteArray& body) {
        dcc->HandleDccResume(nick, "u@h", body);
    }

    QTemporaryDir temp;
    QString folder = temp.path();
    ProgramEvents events;
    QStringList raised;
    QueuedServerSide server;
    DccPorts ports;
    qint64 nowMs = 1000;
    std::unique_ptr<DccSends> dcc;
};

// Blanks, tabs and control characters, 0x7f included, become underscores. A theme gets "zzz"
// appended, and non-ASCII is sent as UTF-8.
TEST(OfferedFileName, ReplacesBlanksAndControlCharactersAndMarksThemes) {
    const struct {
        QString name;
        bool theme;
        QByteArray offered;
    } cases[] = {
        {QStringLiteral("my holiday photo.jpg"), false, "my_holiday_photo.jpg"},
        {QStringLiteral("a\tb\x01"
                        "c\x7f.txt"),
         false, "a_b_c_.txt"},
        {QStringLiteral("Dark Night.nth"), true, "Dark_Night.nthzzz"},
        {QStringLiteral("caf\u00e9.txt"), false, "caf\xc3\xa9.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfferedFileName(c.name, c.theme), c.offered) << c.name.toStdString();
}

TEST_F(DccSendsTest, OffersUnderTheSafeNameAndSendsTheFileReadUnderItsOwn) {
    const QByteArray data = RandomBytes(3 * 1024 * 1024 + 5, 11);
    // The file on disk has a blank in its name. The offer names my_file.bin, while the row keeps
    // "my file.bin".
    Write(QStringLiteral("my file.bin"), data);
    dcc->StartSend("Ann", QStringLiteral("my file.bin"), folder);

    // A NOTICE, then the CTCP SEND, both in the user lane.
    ASSERT_EQ(server.sent.size(), 2);
    const quint16 port = OfferedPort();
    EXPECT_EQ(server.sent[0], "NOTICE Ann :DCC Send my_file.bin (127.0.0.1)");
    EXPECT_EQ(server.sent[1], "PRIVMSG Ann :\x01"
                              "DCC SEND my_file.bin 2130706433 " +
                                  QByteArray::number(port) + " " + QByteArray::number(data.size()) +
                                  "\x01");
    EXPECT_EQ(server.lanes, (QList<SendLane>{SendLane::User, SendLane::User}));
    // The port is held while the offer waits and freed once the transfer is done.
    EXPECT_TRUE(ports.Holds(port));
    DccSendRow row = dcc->Rows().value(0);
    EXPECT_EQ(row.destination, u"Ann");
    EXPECT_EQ(row.fileName, u"my file.bin");
    EXPECT_EQ(row.size, QString::number(data.size()));
    // Until someone connects, the countdown starts at 120 s.
    EXPECT_EQ(row.status, u"Looking...120 sec. to Timeout");

    TestReceiver peer(port);
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Done.")));
    EXPECT_EQ(peer.got, data);
    row = dcc->Rows().value(0);
    EXPECT_EQ(row.completed, u"100%");
    EXPECT_EQ(row.sent, QString::number(data.size()));
    EXPECT_EQ(dcc->LiveCount(), 0);
    EXPECT_FALSE(ports.Holds(port));
    EXPECT_TRUE(WaitUntil([&] { return peer.closed; }));
    // Exactly the start and finish events, with the on-disk name as subject.
    EXPECT_EQ(raised, (QStringList{"Sending File to User|Ann|my file.bin",
                                   "Outbound DCC File Transfer Finish|Ann|my file.bin"}));
}

TEST_F(DccSendsTest, OffersOnlyReadableRegularFilesWithoutEverOpeningAFifo) {
    // A FIFO, a directory, a missing file and an unreadable file are all refused with no line
    // sent. Opening a FIFO for reading would block until a writer comes, so it must be refused
    // first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(folder).filePath("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));
    Write(QStringLiteral("secret"), "x");
    // No permissions at all, so only root can read it.
    QFile(QDir(folder).filePath("secret")).setPermissions(QFileDevice::Permissions());
    const bool root = ::geteuid() == 0; // root reads it all the same
    for (const char* name : {"pipe", "sub", "missing"}) {
        dcc->StartSend("Ann", QString::fromLatin1(name), folder);
        EXPECT_EQ(Status(), u"Error: Can't Open File") << name;
        // A refused file still gets a row, shown as not live.
        EXPECT_EQ(dcc->Rows().value(0).live, false) << name;
    }
    if (!root) {
        dcc->StartSend("Ann", QStringLiteral("secret"), folder);
        EXPECT_EQ(Status(), u"Error: Can't Open File");
    }
    EXPECT_TRUE(server.sent.isEmpty());
    EXPECT_EQ(dcc->LiveCount(), 0);
}

TEST_F(DccSendsTest, NoOfferToOurselvesNorTwiceOfTheSameFileToTheSameNick) {
    Write(QStringLiteral("a.txt"), "abc");
    // "me" is the own nick in other case. A second offer of the same file to the same nick, with
    // any case in either nick or name, is refused.
    dcc->StartSend("me", QStringLiteral("a.txt"), folder);
    EXPECT_EQ(dcc->LiveCount(), 0);
    dcc->StartSend("Ann", QStringLiteral("a.txt"), folder);
    dcc->StartSend("ANN", QStringLiteral("A.TXT"), folder);
    EXPECT_EQ(dcc->LiveCount(), 1);
    dcc->StartSend("Bob", QStringLiteral("a.txt"), folder);
    EXPECT_EQ(dcc->LiveCount(), 2);
    EXPECT_EQ(dcc->Rows().size(), 2);
}

TEST_F(DccSendsTest, OffersForOthersRequestsGoInTheAutomaticLaneThemesAreMarked) {
    Write(QStringLiteral("ding.wav"), "RIFF");
    Write(QStringLiteral("Dark Night.nth"), "[theme]");
    dcc->OfferFile("Ann", QStringLiteral("ding.wav"), folder);
    // An offer made on someone else's request puts both its NOTICE and its SEND in the automatic
    // lane.
    EXPECT_EQ(server.lanes, (QList<SendLane>{SendLane::Automatic, SendLane::Automatic}));
    // A theme offer goes in the user lane and names the file with underscores and "zzz".
    dcc->OfferThemeFile("Ann", QStringLiteral("Dark Night.nth"), folder);
    EXPECT_EQ(server.lanes.last(), SendLane::User);
    EXPECT_TRUE(server.sent.last().contains(" :\x01"
                                            "DCC SEND Dark_Night.nthzzz 2130706433 "));
    // The row keeps the on-disk name.
    EXPECT_EQ(dcc->Rows().value(0).fileName, u"Dark Night.nth");
}

TEST_F(DccSendsTest, ResumesOnlyForTheOfferedNickAndPortBeforeConnectingWithinTheFile) {
    const QByteArray data = RandomBytes(10000, 11);
    Write(QStringLiteral("file.bin"), data);
    dcc->StartSend("Ann", QStringLiteral("file.bin"), folder);
    const QByteArray port = QByteArray::number(OfferedPort());
    const qsizetype offered = server.sent.size();

    // Nothing answered: another nick on the right port, the wrong port, a position at or
    // past the end, and a request that is no number.
    Resume("Bob", "DCC RESUME file.bin " + port + " 4000");
    Resume("Ann", "DCC RESUME file.bin " + QByteArray::number(port.toInt() + 1) + " 4000");
    // 10000 is the file size, so a resume there would leave nothing to send.
    Resume("Ann", "DCC RESUME file.bin " + port + " 10000");
    Resume("Ann", "DCC RESUME file.bin " + port + " -1");
    EXPECT_EQ(server.sent.size(), offered);

    // The numbers echoed as they were read; a second request is not answered.
    Resume("aNN", "DCC RESUME file.bin " + port + " 0004000");
    Resume("Ann", "DCC RESUME file.bin " + port + " 10");
    ASSERT_EQ(server.sent.size(), offered + 1);
    EXPECT_EQ(server.sent.last(), "PRIVMSG aNN :\x01"
                                  "DCC ACCEPT file.bin " +
                                      port + " 4000\x01");

    // The receiver counts from 4000 and must get exactly the last 6000 bytes.
    TestReceiver peer(quint16(port.toInt()), 4000);
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Done.")));
    EXPECT_EQ(peer.got, data.mid(4000));

    // Once connected, a request moves nothing.
    Write(QStringLiteral("two.bin"), data);
    dcc->StartSend("Ann", QStringLiteral("two.bin"), folder);
    const QByteArray port2 = QByteArray::number(OfferedPort());
    TestReceiver late(quint16(port2.toInt()));
    // Paused before any read, so the transfer sits in "Sending...".
    late.paused = true;
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Sending...")));
    const qsizetype before = server.sent.size();
    Resume("Ann", "DCC RESUME two.bin " + port2 + " 4000");
    EXPECT_EQ(server.sent.size(), before);
    late.Resume();
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Done.")));
    EXPECT_EQ(late.got, data);
}

TEST_F(DccSendsTest, SendsExactlyTheOfferedRangeAndAShrunkFileFails) {
    const QByteArray data = RandomBytes(200000, 11);
    // Both sizes are fixed at the offer: 4 bytes appended later are not sent, and a file cut to
    // 1000 bytes before the connection fails.
    const QString grown = Write(QStringLiteral("grown.bin"), data);
    const QString shrunk = Write(QStringLiteral("shrunk.bin"), data);
    dcc->StartSend("Ann", QStringLiteral("grown.bin"), folder);
    const quint16 grownPort = OfferedPort();
    dcc->StartSend("Ann", QStringLiteral("shrunk.bin"), folder);
    const quint16 shrunkPort = OfferedPort();
    {
        QFile more(grown);
        ASSERT_TRUE(more.open(QIODevice::Append) && more.write("tail") == 4);
    }
    ASSERT_TRUE(QFile(shrunk).resize(1000));

    TestReceiver whole(grownPort);
    // Row 1 is grown.bin's, since rows are newest first.
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Done."), 1));
    EXPECT_EQ(whole.got, data);

    TestReceiver cut(shrunkPort);
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Error: Can't Send File")));
    EXPECT_TRUE(raised.contains(u"Error Sending File|Ann|shrunk.bin"));
    EXPECT_TRUE(WaitUntil([&] { return cut.closed; }));
}

TEST_F(DccSendsTest, ACleanCloseAfterTheLastByteIsDoneAnEarlyOneEndsAfterTenSeconds) {
    const QByteArray data = RandomBytes(500000, 11);
    Write(QStringLiteral("quiet.bin"), data);
    Write(QStringLiteral("quitter.bin"), data);
    dcc->StartSend("Ann", QStringLiteral("quiet.bin"), folder);
    TestReceiver quiet(OfferedPort());
    // Never acknowledges, but closes at the last byte, which still counts as done.
    quiet.acknowledge = false;
    quiet.closeAt = quint64(data.size());
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Done.")));
    EXPECT_EQ(quiet.got, data);

    dcc->StartSend("Bob", QStringLiteral("quitter.bin"), folder);
    TestReceiver quitter(OfferedPort());
    // Closes after the first read, long before the end of the file.
    quitter.closeAt = 1;
    ASSERT_TRUE(WaitUntil([&] { return quitter.closed; }));
    // Gives the close time to arrive before the clock moves.
    QTest::qWait(50);
    // Exactly 10 s after the early close it is still sending; 1 ms more ends it.
    nowMs += 10000;
    dcc->Tick();
    EXPECT_EQ(Status(), u"Sending...");
    nowMs += 1;
    dcc->Tick();
    EXPECT_EQ(Status(), u"Transfer Terminated by Bob");
    EXPECT_TRUE(raised.contains(u"Error Sending File|Bob|quitter.bin"));
}

TEST_F(DccSendsTest, TheOfferCountdownStartsWhenTheOfferLineLeavesTheQueue) {
    Write(QStringLiteral("a.txt"), "abc");
    Write(QStringLiteral("b.txt"), "abc");
    server.hold = true;
    dcc->StartSend("Ann", QStringLiteral("a.txt"), folder);
    nowMs += 300'000; // many files before it in the queue
    dcc->Tick();
    // While the line is held the countdown has not begun, whatever the clock shows.
    EXPECT_EQ(Status(), u"Looking...120 sec. to Timeout");
    // The line goes out now, and the 120 s start from here.
    server.Release();
    nowMs += 60'000;
    dcc->Tick();
    EXPECT_EQ(Status(), u"Looking...60 sec. to Timeout");
    // 60 s plus 60.001 s is past 120 s.
    nowMs += 60'001;
    dcc->Tick();
    EXPECT_EQ(Status(), u"Timeout Error: Can't find Ann");
    EXPECT_TRUE(raised.contains(u"Error Sending File|Ann|a.txt"));

    // An offer whose line the queue would not take fails at once.
    server.laneFull = true;
    dcc->OfferFile("Bob", QStringLiteral("b.txt"), folder);
    EXPECT_EQ(Status(), u"Error: Offer Not Sent");
    EXPECT_EQ(dcc->LiveCount(), 0);
    // The refused offer holds no port.
    EXPECT_EQ(ports.Count(), 0);
}

TEST_F(DccSendsTest, WritingKeepsATransferAliveOnlyTheSilenceOfBothEndsItsTime) {
    // 48 MiB is far more than the socket buffers hold, so the sender stalls while the receiver is
    // paused.
    const QByteArray data = RandomBytes(48 * 1024 * 1024, 11);
    Write(QStringLiteral("big.bin"), data);
    dcc->StartSend("Ann", QStringLiteral("big.bin"), folder);
    TestReceiver peer(OfferedPort());
    peer.acknowledge = false;
    peer.paused = true;
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Sending...")));
    QTest::qWait(100); // the socket buffers fill, then writing stops
    dcc->Tick();

    // Reading without acknowledging: every stretch of 100 s saw bytes written.
    for (int round = 0; round < 3; ++round) {
        nowMs += 100'000;
        // Each round moves the clock 100 s, under the 120 s limit, and lets 4 MiB more through.
        // The bytes written in each stretch keep the transfer alive without any acknowledgement.
        peer.pauseAt = peer.got.size() + 4 * 1024 * 1024;
        peer.Resume();
        ASSERT_TRUE(WaitUntil([&] { return peer.paused; }));
        QTest::qWait(50);
        dcc->Tick();
        EXPECT_EQ(Status(), u"Sending...") << round;
    }
    QTest::qWait(100);
    dcc->Tick(); // whatever the last read let through is written by now
    // Then 120.001 s with nothing written and nothing acknowledged ends it.
    nowMs += 120'001;
    dcc->Tick();
    EXPECT_EQ(Status(), u"Timeout Error: Can't find Ann anymore.");
}

TEST_F(DccSendsTest, ASparseFilePastFourGibibytesResumedBelowItCompletesExactly) {
    // A sparse file of 2^32 + 300000 bytes with "tail" in its last four, offered with its full
    // 64-bit size.
    const quint64 size = (1ULL << 32) + 300'000;
    const QString path = QDir(folder).filePath(QStringLiteral("huge.img"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(size)));
        ASSERT_TRUE(file.seek(qint64(size) - 4) && file.write("tail") == 4);
    }
    dcc->StartSend("Ann", QStringLiteral("huge.img"), folder);
    EXPECT_TRUE(server.sent.last().endsWith(" " + QByteArray::number(size) + "\x01"));
    const quint16 port = OfferedPort();
    // Resuming at 2^32 - 700000 leaves 1000000 bytes to send, and the position crosses 2^32 on the
    // way.
    const quint64 start = (1ULL << 32) - 700'000;
    Resume("Ann",
           "DCC RESUME huge.img " + QByteArray::number(port) + " " + QByteArray::number(start));

    TestReceiver peer(port, start);
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Done.")));
    EXPECT_EQ(quint64(peer.got.size()), size - start);
    EXPECT_TRUE(peer.got.endsWith("tail"));
    // The sent column shows the position reached, which is the whole size.
    EXPECT_EQ(dcc->Rows().value(0).sent, QString::number(size));
}

TEST_F(DccSendsTest, StoppingAllKeepsTheRowsAndFreesThePortsRemovalsPickTheirRows) {
    Write(QStringLiteral("a.txt"), "abc");
    Write(QStringLiteral("b.txt"), RandomBytes(100, 11));
    dcc->StartSend("Ann", QStringLiteral("a.txt"), folder);
    TestReceiver done(OfferedPort());
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Done.")));
    dcc->StartSend("Bob", QStringLiteral("b.txt"), folder);
    dcc->StartSend("Cid", QStringLiteral("a.txt"), folder);
    TestReceiver cid(OfferedPort());
    cid.paused = true;
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Sending...")));
    EXPECT_EQ(ports.Count(), 1); // Bob's listener; Cid's went with the connection

    dcc->RemoveDeadRows(); // Ann's "Done." row
    ASSERT_EQ(dcc->Rows().size(), 2);
    dcc->RemoveRow(dcc->Rows().value(0).id); // Cid's live transfer stops with its row
    EXPECT_TRUE(WaitUntil([&] { return cid.closed; }));
    ASSERT_EQ(dcc->Rows().size(), 1);

    // Ends Bob's waiting offer and frees its port, but keeps its row, now not live.
    dcc->StopAllSends();
    EXPECT_EQ(dcc->LiveCount(), 0);
    EXPECT_EQ(ports.Count(), 0);
    // The stopped row keeps its last status text.
    EXPECT_EQ(Status(), u"Looking...120 sec. to Timeout");
    EXPECT_FALSE(dcc->Rows().value(0).live);
}

} // namespace
