/*
 * Drives the DCC receive side against loopback senders and a fake server side. Offers come in
 * through HandleDccSendOffer, and results are read back through Rows(), LiveCount() and
 * QueuedCount(). The fixture records raised events, lines sent to the server, ignored nicks and
 * prompt questions. The clock is the injected nowMs, so time-outs move only when a test advances
 * it and calls Tick(). Prompt answers and ticks run at once, while anything that needs the network
 * is awaited with WaitUntil.
 */
#include "dcc/dcc_receives.h"

#include "dcc/offer_lines.h"
#include "dcc/scripted_sender.h"
#include "support/fake_server_side.h"
#include "support/random_bytes.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace norvu;
using namespace norvu::test;

namespace {

constexpr quint32 kLoopback = 0x7F000001;

// Stands in for the question put to the user: it records each question and keeps the latest
// callback, so a test answers when it chooses.
class RecordingFilePrompt final : public DccFilePrompt {
public:
    // A second question before an answer replaces the stored callback.
    void AskDccFile(const DccFileQuestion& question, Done done) override {
        asked.append(question);
        answer = std::move(done);
    }
    void Answer(DccFileAnswer a, const QString& folder) {
        // The stored callback is cleared before it is called, so if answering raises the next
        // queued question, that question's new callback survives. Precondition: a question is
        // pending.
        std::exchange(answer, nullptr)(a, folder);
    }
    QList<DccFileQuestion> asked;
    Done answer;
};

// Builds the body as a peer would send it, with the name left exactly as given, so tests can pass
// quotes or path parts.
QByteArray SendBody(const QByteArray& name, quint16 port, quint64 size) {
    return "DCC SEND " + name + " " + QByteArray::number(kLoopback) + " " +
           QByteArray::number(port) + " " + QByteArray::number(size);
}

class DccReceivesTest : public ::testing::Test {
protected:
    DccReceivesTest() {
        // Events are kept as "event|nick" so tests can look them up with contains().
        events.Attach([this](const ProgramEvent& e) {
            raised.append(ProgramEventText(e.event) + u'|' + QString::fromUtf8(e.nick));
        });
        DccReceives::Hooks hooks;
        // The setting is read when each offer arrives, so tests change inboundAction between
        // offers. In the setting test, 0 gets without asking, 1 prompts and 2 ignores.
        hooks.fileInboundAction = [this] { return inboundAction; };
        hooks.receiveFolder = [this] { return folder; };
        // Accepting with a folder stores it here, which the prompt-queue test checks.
        hooks.setReceiveFolder = [this](const QString& chosen) { folder = chosen; };
        hooks.addIgnore = [this](const QByteArray& nick, const QByteArray&) {
            ignored.append(nick);
        };
        hooks.handleUserLine = [this](const QByteArray& line) {
            // Splits a raw server line into sender and CTCP body and hands it to the offer
            // handler, as an incoming line would be.
            dcc->HandleDccSendOffer(SenderOf(line), "u@h", CtcpBodyOf(line), line);
        };
        // The fake server serves as both the line sender and the own-nick source; the last
        // argument is the injected clock.
        dcc = std::make_unique<DccReceives>(events, server, server, prompt, std::move(hooks),
                                            [this] { return nowMs; });
    }

    void Offer(const QByteArray& nick, const QByteArray& name, quint16 port, quint64 size) {
        const QByteArray body = SendBody(name, port, size);
        // Wraps the body in a full PRIVMSG line between CTCP delimiters, since the handler takes
        // both the body and the raw line.
        dcc->HandleDccSendOffer(nick, "u@h", body,
                                ":" + nick + "!u@h PRIVMSG Me :\x01" + body + "\x01");
    }
    // The part of a file received before, to resume; the offers that follow are asked about.
    QString LocalPart(const QString& name, const QByteArray& bytes) {
        // Prompting makes the matching offer ask instead of start, so the test can answer Resume.
        inboundAction = 1;
        QFile local(InFolder(name));
        EXPECT_TRUE(local.open(QIODevice::WriteOnly) && local.write(bytes) == bytes.size());
        return local.fileName();
    }
    // A row that does not exist reads as an empty status.
    QString Status(int row = 0) { return dcc->Rows().value(row).status; }
    bool WaitForStatus(const QString& status, int row = 0) {
        // Waits up to ten seconds of real time; the injected clock is not touched.
        return WaitUntil([&] { return Status(row) == status; }, 10000);
    }
    QString InFolder(const QString& name) const { return QDir(folder).filePath(name); }
    QByteArray Read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    // Member order matters: folder is built from temp, madeFolder creates it, and dcc comes last,
    // so it is destroyed first, before the server, prompt and events it refers to.
    QTemporaryDir temp;
    QString folder = temp.path() + QStringLiteral("/received");
    bool madeFolder = QDir().mkpath(folder);
    ProgramEvents events;
    QStringList raised;
    QByteArrayList sent;
    QString ownNick = QStringLiteral("Me");
    FakeServerSide server{sent, ownNick};
    RecordingFilePrompt prompt;
    QByteArrayList ignored;
    int inboundAction = 0;
    qint64 nowMs = 1000;
    std::unique_ptr<DccReceives> dcc;
};

TEST_F(DccReceivesTest, ReceivesUnderTheLastNameComponentWithWholeRisingAcknowledgements) {
    // 3 MiB plus 17 bytes, so the transfer does not end on a round block size.
    const QByteArray data = RandomBytes(3 * 1024 * 1024 + 17, 7);
    ScriptedSender sender(data, quint64(data.size()));
    // The path parts must be dropped: "../../evil.bin" has to land as evil.bin inside the folder
    // and nowhere above it.
    Offer("Ann", "../../evil.bin", sender.Port(), quint64(data.size()));
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Done.")));
    EXPECT_TRUE(sender.closed);

    EXPECT_EQ(Read(InFolder(QStringLiteral("evil.bin"))), data);
    EXPECT_FALSE(QFile::exists(temp.path() + QStringLiteral("/evil.bin")));
    const DccReceiveRow row = dcc->Rows().value(0);
    EXPECT_EQ(row.from, u"Ann");
    EXPECT_EQ(row.fileName, u"evil.bin");
    EXPECT_EQ(row.completed, u"100%");
    EXPECT_EQ(row.received, QString::number(data.size()));

    // However the bytes were split, every acknowledgement went out whole, newer ones after
    // older ones, far fewer than one per portion, the last for the whole file.
    const QList<quint64> positions = sender.Positions();
    ASSERT_FALSE(positions.isEmpty());
    // Sorted positions mean no acknowledgement went backwards.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.back(), quint64(data.size()));
    // The finished transfer no longer counts as live.
    EXPECT_EQ(dcc->LiveCount(), 0);
    EXPECT_TRUE(raised.contains(u"Receiving File from User|Ann"));
    EXPECT_TRUE(raised.contains(u"Inbound DCC File Transfer Finish|Ann"));
}

TEST_F(DccReceivesTest, NeverReplacesAFileFollowsASymlinkOrSharesAName) {
    // a.txt already exists, and b.txt is a dangling link to a path outside the folder. Neither may
    // be written through, so each receive gets a numbered name.
    QFile old(InFolder(QStringLiteral("a.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    const QString outside = temp.path() + QStringLiteral("/target");
    ASSERT_TRUE(QFile::link(outside, InFolder(QStringLiteral("b.txt")))); // dangling

    // Ann's a.txt is still being written when Bob offers one of the same name.
    ScriptedSender ann("from ann", 8, /*hold=*/true);
    ScriptedSender bob("from bob", 8);
    ScriptedSender cid("from cid", 8);
    Offer("Ann", "a.txt", ann.Port(), 8);
    ASSERT_TRUE(WaitUntil([&] { return ann.Connected(); }));
    Offer("Bob", "a.txt", bob.Port(), 8);
    Offer("Cid", "b.txt", cid.Port(), 8);
    ASSERT_TRUE(WaitUntil([&] { return bob.closed && cid.closed; }));
    ann.Release();
    ASSERT_TRUE(WaitUntil([&] { return ann.closed; }));

    const QList<DccReceiveRow> rows = dcc->Rows();
    // Rows are newest first: Cid's, then Bob's, then Ann's.
    ASSERT_EQ(rows.size(), 3);
    // The link takes b.txt, so Cid gets b.txt.1. Bob may not share a.txt.1 with Ann's unfinished
    // file, so he gets a.txt.2.
    EXPECT_EQ(rows[0].fileName, u"b.txt.1");
    EXPECT_EQ(rows[1].fileName, u"a.txt.2");
    EXPECT_EQ(rows[2].fileName, u"a.txt.1");
    EXPECT_EQ(Read(InFolder(QStringLiteral("a.txt"))), "old");
    EXPECT_EQ(Read(InFolder(QStringLiteral("a.txt.1"))), "from ann");
    EXPECT_EQ(Read(InFolder(QStringLiteral("a.txt.2"))), "from bob");
    EXPECT_EQ(Read(InFolder(QStringLiteral("b.txt.1"))), "from cid");
    // The link's target was never created, so the link was not followed.
    EXPECT_FALSE(QFile::exists(outside));
}

TEST_F(DccReceivesTest, AZeroByteOfferMakesTheEmptyFileAcknowledgesZeroAndCloses) {
    // Zero bytes still mean a connection, an empty file on disk and one acknowledgement of
    // position 0.
    ScriptedSender sender({}, 0);
    sender.closeWhenAcknowledged = false; // irssi waits for us to close
    Offer("Ann", "empty", sender.Port(), 0);
    ASSERT_TRUE(WaitUntil([&] { return sender.closed; }));
    // Exactly one four-byte acknowledgement, of position 0.
    EXPECT_EQ(sender.acks, QByteArray(4, '\0'));
    EXPECT_EQ(Status(), u"Done.");
    EXPECT_TRUE(QFileInfo(InFolder(QStringLiteral("empty"))).isFile());
    EXPECT_EQ(QFileInfo(InFolder(QStringLiteral("empty"))).size(), 0);
}

TEST_F(DccReceivesTest, AWriteErrorIsReportedAndNeverDone) {
    // A file size limit fails write() the way a full disk does.
    struct rlimit saved {};
    // The old limit and SIGXFSZ handler are saved so they can be put back before the first ASSERT
    // that could end the test.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the file size limit fails with an error instead of
    // killing the process.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 64 KiB, far below the 1 MiB being sent.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    const QByteArray data = RandomBytes(1024 * 1024, 7);
    ScriptedSender sender(data, quint64(data.size()));
    Offer("Ann", "big", sender.Port(), quint64(data.size()));
    const bool ended = WaitUntil([&] {
        // Waits for the row to leave every in-progress status, whatever final text it takes.
        return dcc->LiveCount() == 0 && Status().size() > 0 && !Status().startsWith(u"Looking") &&
               !Status().startsWith(u"Receiving") && !Status().startsWith(u"Connected");
    });
    // Restored before ASSERT_TRUE, so a failed wait cannot leave the limit on for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    ASSERT_TRUE(ended);
    EXPECT_EQ(Status(), u"Error: Can't Receive File");
    EXPECT_TRUE(raised.contains(u"Error Receiving File|Ann"));
    // A failed receive must never also report a finish.
    EXPECT_FALSE(raised.contains(u"Inbound DCC File Transfer Finish|Ann"));
    EXPECT_TRUE(WaitUntil([&] { return sender.closed; }));
}

TEST_F(DccReceivesTest, ResumeAsksWithTheLocalSizeAndTakesOnlyAnAcceptForIt) {
    // 4000 bytes of 'A' on disk; the sender offers 10000 and holds the remaining 6000 as 'B'.
    const QString path = LocalPart("song.ogg", QByteArray(4000, 'A'));
    ScriptedSender sender(QByteArray(6000, 'B'), 10000);
    Offer("Ann", "song.ogg", sender.Port(), 10000);
    ASSERT_EQ(prompt.asked.size(), 1);
    EXPECT_EQ(prompt.asked[0].fileName, u"song.ogg");
    prompt.Answer(DccFileAnswer::Resume, folder);
    // Answering Resume sends one RESUME in the user lane with file.ext, the offered port and the
    // local size 4000.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], "PRIVMSG Ann :\x01"
                       "DCC RESUME file.ext " +
                           QByteArray::number(sender.Port()) + " 4000\x01");
    EXPECT_EQ(server.lanes.value(0), SendLane::User);

    const QByteArray port = QByteArray::number(sender.Port());
    // A wrong position (3999) and a wrong port (the port's digits with a 1 appended) start
    // nothing.
    for (const QByteArray& wrong :
         {"DCC ACCEPT file.ext " + port + " 3999", "DCC ACCEPT file.ext " + port + "1 4000"}) {
        dcc->HandleDccAccept("Ann", wrong);
        EXPECT_EQ(dcc->LiveCount(), 0) << wrong.constData();
    }
    // The right numbers from another nick start nothing either.
    dcc->HandleDccAccept("Bob", "DCC ACCEPT file.ext " + port + " 4000");
    EXPECT_EQ(dcc->LiveCount(), 0);
    // The nick matches ignoring case, and the name in the ACCEPT is not compared, so "ann" with a
    // quoted name starts the receive.
    dcc->HandleDccAccept("ann", "DCC ACCEPT \"song.ogg\" " + port + " 4000");
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Done.")));

    // The new bytes go on at offset 4000, after the old part.
    EXPECT_EQ(Read(path), QByteArray(4000, 'A') + QByteArray(6000, 'B'));
    const QList<quint64> positions = sender.Positions();
    ASSERT_FALSE(positions.isEmpty());
    // Acknowledgements count from the resume point, so even the first is past 4000.
    EXPECT_GT(positions.front(), 4000u);
    EXPECT_EQ(positions.back(), 10000u);
    // The pending resume request is gone once accepted.
    EXPECT_EQ(dcc->ResumeRequestCount(), 0);
}

TEST_F(DccReceivesTest, AResumeNeedsTheLocalFileAtExactlyThePosition) {
    const QString path = LocalPart("song.ogg", QByteArray(4000, 'A'));
    ScriptedSender sender(QByteArray(6000, 'B'), 10000);
    Offer("Ann", "song.ogg", sender.Port(), 10000);
    prompt.Answer(DccFileAnswer::Resume, folder);
    // The file changed while the sender was answering.
    ASSERT_TRUE(QFile::resize(path, 3000));
    dcc->HandleDccAccept("Ann",
                         "DCC ACCEPT file.ext " + QByteArray::number(sender.Port()) + " 4000");
    // The status puts two blanks between the message and the path.
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Error: Can't Create File  ") + path));
    EXPECT_EQ(QFileInfo(path).size(), 3000);
}

TEST_F(DccReceivesTest, AResumePastFourGibibytesWrapsTheAcknowledgements) {
    constexpr quint64 kGiB = 1024ULL * 1024 * 1024;
    constexpr quint64 kMiB = 1024 * 1024;
    // 4*2^30 - 2^20 = 4293918720, the position the RESUME must carry; the transfer then crosses
    // 2^32.
    const quint64 position = 4 * kGiB - kMiB;
    const quint64 size = 4 * kGiB + 2 * kMiB;
    const QString path = InFolder(QStringLiteral("disk.img"));
    QFile local(path);
    ASSERT_TRUE(local.open(QIODevice::WriteOnly) && local.resize(qint64(position))); // sparse
    local.close();

    // Prompting, so the offer can be answered Resume.
    inboundAction = 1;
    const QByteArray tail = RandomBytes(qsizetype(size - position), 7);
    ScriptedSender sender(tail, size);
    Offer("Ann", "disk.img", sender.Port(), size);
    prompt.Answer(DccFileAnswer::Resume, folder);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].endsWith(" 4293918720\x01")) << sent[0].constData();
    dcc->HandleDccAccept("Ann", "DCC ACCEPT file.ext " + QByteArray::number(sender.Port()) +
                                    " 4293918720");
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Done.")));

    // The end position, 4 GiB + 2 MiB, taken modulo 2^32 is 2 MiB, so the last acknowledgement
    // equals that of 2 MiB.
    EXPECT_EQ(sender.acks.right(4), DccAcknowledgement(2 * kMiB));
    const QList<quint64> positions = sender.Positions(position);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.back(), size);
    EXPECT_EQ(QFileInfo(path).size(), qint64(size));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly) && written.seek(qint64(position)));
    EXPECT_EQ(written.readAll(), tail);
    // The size column shows the full 64-bit size.
    EXPECT_EQ(dcc->Rows().value(0).size, QString::number(size));
}

TEST_F(DccReceivesTest, TimeOutsRunOnTheInjectedClock) {
    // Nobody there yet: the countdown, then the time-out.
    ScriptedSender silent({}, 100, /*hold=*/true);
    Offer("Ann", "never", silent.Port(), 100);
    // 5 s into the 120 s wait, the status shows 115 s left.
    nowMs += 5000;
    dcc->Tick();
    EXPECT_EQ(Status(), u"Looking...115 sec. to Timeout");
    // 5 + 116 = 121 s, past the 120 s limit.
    nowMs += 116'000;
    dcc->Tick();
    EXPECT_EQ(Status(), u"Timeout Error: Can't find Ann");

    // Connected, but no byte for two minutes.
    ScriptedSender mute({}, 100, /*hold=*/true);
    Offer("Bob", "quiet", mute.Port(), 100);
    // The connection is awaited in real time; the clock stays put.
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Receiving...")));
    // 119 s without data is still within the limit; one more second reaches 120 s and ends it.
    nowMs += 119'000;
    dcc->Tick();
    EXPECT_EQ(Status(), u"Receiving...");
    nowMs += 1000;
    dcc->Tick();
    EXPECT_EQ(Status(), u"Timeout Error: No Data from Bob");
    EXPECT_TRUE(WaitUntil([&] { return mute.closed; }));

    // Everything arrived, but the sender never closes: we do, and it is done.
    ScriptedSender lingering(QByteArray(100, 'x'), 100);
    lingering.closeWhenAcknowledged = false;
    Offer("Cid", "all", lingering.Port(), 100);
    ASSERT_TRUE(WaitUntil([&] { return lingering.acks.endsWith(DccAcknowledgement(100)); }));
    // The first Tick after every byte has arrived leaves the row receiving; 10 s later the
    // receiver closes the connection itself and marks the row done.
    dcc->Tick();
    EXPECT_EQ(Status(), u"Receiving...");
    nowMs += 10'000;
    dcc->Tick();
    EXPECT_EQ(Status(), u"Done.");
    EXPECT_TRUE(WaitUntil([&] { return lingering.closed; }));
    EXPECT_EQ(Read(InFolder(QStringLiteral("all"))), QByteArray(100, 'x'));
}

TEST_F(DccReceivesTest, TheSettingAndLowPortsDecideWhetherToAsk) {
    struct Case {
        int action;
        quint16 port;
        bool asked;
        bool started;
    };
    // Port 80 is below 1024, so even "get without prompt" asks. Ignore asks nothing at either
    // port.
    const Case cases[] = {
        {0, 5000, false, true},  // get without prompt
        {0, 80, true, false},    // but never to a low port unasked
        {1, 5000, true, false},  // prompt
        {2, 5000, false, false}, // ignore
        {2, 80, false, false},
    };
    for (const Case& c : cases) {
        inboundAction = c.action;
        const int rowsBefore = int(dcc->Rows().size());
        const int askedBefore = int(prompt.asked.size());
        // A different nick for each case keeps earlier offers from affecting later ones.
        Offer("Ann" + QByteArray::number(c.action) + QByteArray::number(c.port), "f", c.port, 5);
        EXPECT_EQ(prompt.asked.size() > askedBefore, c.asked) << c.action << " " << c.port;
        EXPECT_EQ(dcc->Rows().size() > rowsBefore, c.started) << c.action << " " << c.port;
        // Any open question is rejected, so the next case starts with none pending.
        if (prompt.answer)
            prompt.Answer(DccFileAnswer::Reject, folder);
        // Ends any receive a case started, so none carries into the next case.
        dcc->StopAllReceives();
    }
}

TEST_F(DccReceivesTest, PromptsQueueOneOfferPerNickAndFileAndTakeThemInTurn) {
    inboundAction = 1;
    // Port 5000 has no sender behind it; only the prompting and its queue are checked.
    Offer("Ann", "one", 5000, 5);
    Offer("Ann", "one", 5000, 5); // the one being asked about
    Offer("Bob", "two", 5000, 5);
    Offer("Bob", "two", 5000, 5); // already waiting
    Offer("Cid", "\"zzz theme.ntzzz\"", 5000, 5);
    // Ann's first offer is being asked about, and Bob's and Cid's wait. The repeats of Ann's and
    // Bob's are dropped, which leaves two queued.
    EXPECT_EQ(prompt.asked.size(), 1);
    EXPECT_EQ(dcc->QueuedCount(), 2);

    // Ignore hands Ann's nick to the ignore hook and brings up the next queued question.
    prompt.Answer(DccFileAnswer::Ignore, folder);
    EXPECT_EQ(ignored, QByteArrayList{"Ann"});
    ASSERT_EQ(prompt.asked.size(), 2);
    EXPECT_EQ(prompt.asked[1].nick, "Bob");
    const QString chosen = temp.path();
    // Accept with another folder stores it through setReceiveFolder, and the next question already
    // carries it.
    prompt.Answer(DccFileAnswer::Accept, chosen);
    EXPECT_EQ(folder, chosen); // the chosen folder is the received-files folder now
    ASSERT_EQ(prompt.asked.size(), 3);
    // The quoted name loses its quotes and its zzz mark, and the question flags it as a theme.
    EXPECT_EQ(prompt.asked[2].fileName, u"zzz theme.nt");
    EXPECT_TRUE(prompt.asked[2].themeFile);
    EXPECT_EQ(prompt.asked[2].folder, chosen);
    prompt.Answer(DccFileAnswer::Reject, folder);
    // Rejecting the last question empties the queue.
    EXPECT_EQ(dcc->QueuedCount(), 0);
}

TEST_F(DccReceivesTest, FivePerNickAndTwentyInAll) {
    ScriptedSender sink({}, 100, /*hold=*/true);
    // A sixth offer from one nick is refused while five are live.
    for (int i = 0; i < 6; ++i)
        Offer("Ann", "f" + QByteArray::number(i), sink.Port(), 100);
    EXPECT_EQ(dcc->LiveCount(), 5);
    for (const QByteArray nick : {"Bob", "Cid", "Dan", "Eve"})
        for (int i = 0; i < 5; ++i)
            Offer(nick, "f" + QByteArray::number(i), sink.Port(), 100);
    // Four more nicks bring the total to twenty; after StopAllReceives a new offer starts again.
    EXPECT_EQ(dcc->LiveCount(), 20);
    dcc->StopAllReceives();
    EXPECT_EQ(dcc->LiveCount(), 0);
    Offer("Eve", "f9", sink.Port(), 100);
    EXPECT_EQ(dcc->LiveCount(), 1);
}

TEST_F(DccReceivesTest, RowsReferToTheirTransferAndRemovingOneStopsIt) {
    ScriptedSender first({}, 100, /*hold=*/true);
    ScriptedSender second({}, 100, /*hold=*/true);
    Offer("Ann", "a", first.Port(), 100);
    Offer("Ann", "b", second.Port(), 100);
    ASSERT_TRUE(
        WaitUntil([&] { return Status(0) == u"Receiving..." && Status(1) == u"Receiving..."; }));
    // Rows are newest first, so row 0 is the "b" transfer from the second sender.
    const quint64 secondRow = dcc->Rows()[0].id;
    // Removing a live row closes its connection and leaves the other running.
    dcc->RemoveRow(secondRow);
    EXPECT_TRUE(WaitUntil([&] { return second.closed; }));
    EXPECT_EQ(dcc->Rows().size(), 1);
    EXPECT_EQ(dcc->LiveCount(), 1);
    EXPECT_FALSE(first.closed);

    // The sender gives up half-way.
    ScriptedSender quitter(QByteArray(40, 'q'), 100);
    quitter.closeWhenAcknowledged = false;
    Offer("Bob", "c", quitter.Port(), 100);
    // 40 of the 100 bytes arrive and are acknowledged before the sender closes.
    ASSERT_TRUE(WaitUntil([&] { return quitter.acks.endsWith(DccAcknowledgement(40)); }));
    quitter.Close();
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Transfer Terminated by Bob")));
    // The row keeps the count it reached: 40 bytes, 40% of 100.
    EXPECT_EQ(dcc->Rows()[0].received, u"40");
    EXPECT_EQ(dcc->Rows()[0].completed, u"40%");

    // Removes Bob's ended row; Ann's live "a" stays.
    dcc->RemoveDeadRows();
    EXPECT_EQ(dcc->Rows().size(), 1); // Ann's, still live
}

} // namespace
