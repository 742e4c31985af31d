// How much a server can make the session hold: received lines wait in a bounded backlog
// (reading stops, TCP holds the server back), output a server does not take ends the
// session, and what arrived before the connection broke is handled before that is said.
#include "support/session_fixture.h"

#include <QCoreApplication>

namespace norvu::test {

namespace {

QByteArray NumberedLines(int count) {
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines +=
            ":u!u@h PRIVMSG #c :line " + QByteArray::number(i) + " " + QByteArray(80, 'x') + "\r\n";
    return lines;
}

} // namespace

TEST_F(SessionTest, ReadingStopsWhileTheBacklogIsFullAndResumesWhenItDrains) {
    QByteArrayList handled;
    session->SetUserLineHandler([&](const QByteArray& line) { handled.append(line); });
    ConnectAndLogIn();
    Receive(":irc.example NOTICE AUTH :x\r\n");
    session->SetFramingSlice(0); // one line per turn of the event loop: dispatch lags

    const int count = 40000; // about 4 MB
    link->incoming = NumberedLines(count);
    // The socket's notice comes again on every turn while data waits.
    qsizetype largest = 0;
    for (int turn = 0; turn < 400; ++turn) {
        link->events.readable();
        QCoreApplication::processEvents();
        largest = qMax(largest, session->ReceiveBacklog());
    }
    EXPECT_TRUE(session->ReadingPaused());
    EXPECT_LE(largest, IrcSession::kReceiveBacklogLimit + 255);
    EXPECT_GT(largest, IrcSession::kReceiveResumeBelow);
    EXPECT_GT(link->incoming.size(), 2 * 1024 * 1024) << "the rest stays with the server";

    // Dispatch catches up: reading resumes by itself and nothing is lost or reordered.
    session->SetFramingSlice(5);
    for (int turn = 0; turn < 2000 && (session->FramingActive() || !link->incoming.isEmpty());
         ++turn) {
        link->events.readable();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(handled.size(), count);
    for (int i : {0, 1, count / 2, count - 1})
        EXPECT_TRUE(handled.at(i).contains(" :line " + QByteArray::number(i) + " "));
    EXPECT_FALSE(session->ReadingPaused());
    EXPECT_EQ(session->ReceiveBacklog(), 0);
}

TEST_F(SessionTest, LinesBeforeABrokenConnectionAreHandledBeforeItIsReported) {
    const QString failure = "Error 104 (Connection reset by peer) recieving";
    struct Case {
        const char* name;
        QByteArray last; // the server's last line
        QStringList statusAfter;
    };
    const Case cases[] = {
        {"reset after lines", ":u!u@h PRIVMSG #c :last words\r\n", {failure, "Disconnected."}},
        // The ERROR line's reason is what the user needs to see; the reset adds nothing.
        {"reset after ERROR",
         "ERROR :Closing Link: b[127.0.0.1] (K-lined)\r\n",
         {"K-lined", "Disconnected.", "Disconnected."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArrayList handled;
        bool failureShownEarly = false;
        qsizetype mark = 0;
        session->SetUserLineHandler([&](const QByteArray& line) {
            handled.append(line);
            failureShownEarly = failureShownEarly || StatusSince(mark).contains(failure);
        });
        ConnectAndLogIn();
        Receive(":irc.example NOTICE AUTH :x\r\n");
        session->SetFramingSlice(0); // the lines are handled over several turns
        mark = status.Lines().size();
        link->incoming = NumberedLines(50) + c.last;
        link->readError = failure;
        link->events.readable();
        for (int turn = 0; turn < 200 && session->IsConnected(); ++turn)
            QCoreApplication::processEvents();

        EXPECT_FALSE(session->IsConnected());
        EXPECT_EQ(handled.size(), c.last.startsWith(':') ? 51 : 50);
        EXPECT_FALSE(failureShownEarly);
        EXPECT_EQ(StatusSince(mark), c.statusAfter);
        session->SetFramingSlice(5);
    }
}

TEST_F(SessionTest, APeerClosingWhileLinesWaitLetsThemBeHandledFirst) {
    int handled = 0;
    session->SetUserLineHandler([&](const QByteArray&) { ++handled; });
    ConnectAndLogIn();
    Receive(":irc.example NOTICE AUTH :x\r\n");
    session->SetFramingSlice(0);
    link->Feed(NumberedLines(20));
    link->events.disconnected(QString()); // the close is seen while the loop still works
    EXPECT_TRUE(session->IsConnected());
    for (int turn = 0; turn < 100 && session->IsConnected(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(handled, 20);
    EXPECT_FALSE(session->IsConnected());
    EXPECT_EQ(status.Last(), "Disconnected.");
}

TEST_F(SessionTest, AServerThatStopsReadingEndsTheSession) {
    ConnectAndLogIn();
    Receive(":irc.example NOTICE AUTH :x\r\n");
    link->pendingWrite = IrcSession::kPendingOutputLimit; // full, but not over
    Receive("PING :one\r\n");
    EXPECT_TRUE(session->IsConnected());

    link->pendingWrite = IrcSession::kPendingOutputLimit + 1;
    const qsizetype mark = status.Lines().size();
    Receive("PING :two\r\n:u!u@h PRIVMSG #c :not handled any more\r\n");
    EXPECT_FALSE(session->IsConnected());
    EXPECT_EQ(StatusSince(mark),
              QStringList({"The server has stopped reading what we send.", "Disconnected."}));
    EXPECT_EQ(link->TakeLines(), QByteArrayList({"PONG :one", "PONG :two"}));
}

} // namespace norvu::test
