/*
 * Tests IrcSession through the SessionTest fixture, whose fake link records lookups, opened
 * addresses, written lines and closes, and lets a test fire lookup, connect, disconnect and
 * timeout events. Most tests call ConnectAndLogIn, push server text with Receive, then check three
 * things: what the session wrote back (link->TakeLines), the status lines added since a mark, and
 * the Qt signals caught by QSignalSpy. The fixture also keeps a raised list and a nowMs counter
 * that send pacing reads. Covered here are port and host checks, the login handshake and nickname
 * walk, classifying lines by server prefix, cutting and pacing outgoing lines, the ordered step
 * lists, the time-sliced framing loop, and the 005 traits kept for one session.
 */
#include "support/session_fixture.h"

#include "base/entry_codes.h"

#include <QSignalSpy>
#include <cerrno>

using namespace norvu;
using norvu::test::SessionTest;

// Connect returns an error text for a bad port list and an empty string on success. A rejected
// list starts no lookup. From "6667,7000" only the first port, 6667, is opened, and the third
// argument becomes ServerLabel.
TEST_F(SessionTest, ConnectChecksThePortListAndLooksTheHostUp) {
    EXPECT_EQ(session->Connect("irc.example", "66a7", "x"),
              "You have specified an invalid Port: 66a7");
    // No port left once 0 and 70000 are passed over.
    EXPECT_EQ(session->Connect("irc.example", "0,70000", "x"),
              "You have specified an invalid Port: 0,70000");
    // Neither rejected call reached the resolver.
    EXPECT_TRUE(link->lookups.isEmpty());

    // The spy is made after the failed calls, so it sees only the successful Connect: exactly one
    // emission, carrying false while the lookup runs.
    QSignalSpy connectEnabled(session.get(), &IrcSession::ConnectEnabledChanged);
    EXPECT_TRUE(session->Connect("irc.example", "6667,7000", "F - E").isEmpty());
    EXPECT_EQ(link->lookups, QStringList{"irc.example"});
    ASSERT_EQ(connectEnabled.size(), 1);
    EXPECT_FALSE(connectEnabled.at(0).at(0).toBool());
    EXPECT_EQ(session->ServerLabel(), "F - E");

    // Lookup code 0 with an address opens that address on the first listed port.
    link->events.lookupDone(0, "127.0.0.1");
    EXPECT_EQ(link->opened, QStringList{"127.0.0.1:6667"});
    EXPECT_EQ(status.Last(), "Attempting to Connect to irc.example on Port 6667");
}

// A nonzero lookup code with no address reports the host as not found, enables connecting again
// and opens nothing.
TEST_F(SessionTest, UnknownHostPutsTheButtonsBack) {
    session->Connect("nowhere.invalid", "6667", "x");
    // Made after Connect, so it holds only what the failed lookup emits.
    QSignalSpy connectEnabled(session.get(), &IrcSession::ConnectEnabledChanged);
    link->events.lookupDone(1, QString());
    EXPECT_EQ(status.Last(), "Can't find nowhere.invalid. Check spelling and try again.");
    ASSERT_FALSE(connectEnabled.isEmpty());
    EXPECT_TRUE(connectEnabled.last().at(0).toBool());
    EXPECT_TRUE(link->opened.isEmpty());
}

// The link fails the open with EADDRNOTAVAIL. The session shows the link's own text, then a line
// blaming the host name, and puts connect back to enabled and disconnect to disabled.
TEST_F(SessionTest, SocketErrorOnOpenIsShownAndPutsTheButtonsBack) {
    link->openError = "Error 99 (Cannot assign requested address) connecting";
    link->openErrorCode = EADDRNOTAVAIL;
    session->Connect("irc.example", "6667", "x");
    QSignalSpy connectEnabled(session.get(), &IrcSession::ConnectEnabledChanged);
    QSignalSpy disconnectEnabled(session.get(), &IrcSession::DisconnectEnabledChanged);
    link->events.lookupDone(0, "10.0.0.1");
    // Starting at size minus 2 takes exactly the last two status lines.
    EXPECT_EQ(StatusSince(status.Lines().size() - 2),
              (QStringList{"Error 99 (Cannot assign requested address) connecting",
                           "Can't Connect: irc.example is not available (check spelling of "
                           "HOST)."}));
    // Nothing is under way: connect again at once, nothing to disconnect from.
    ASSERT_FALSE(connectEnabled.isEmpty());
    EXPECT_TRUE(connectEnabled.last().at(0).toBool());
    ASSERT_FALSE(disconnectEnabled.isEmpty());
    EXPECT_FALSE(disconnectEnabled.last().at(0).toBool());
}

TEST_F(SessionTest, OnlyAnUnusableAddressBlamesTheHostName) {
    // The error number decides, not the text: another failure whose text happens to hold
    // a number says only what it is.
    link->openError = "Error 101 (10049) connecting";
    // ENETUNREACH is not the address-unavailable code, so the link's text stays the last status
    // line.
    link->openErrorCode = ENETUNREACH;
    session->Connect("irc.example", "6667", "x");
    link->events.lookupDone(0, "10.0.0.1");
    EXPECT_EQ(status.Last(), "Error 101 (10049) connecting");
}

// After the lookup the state stays "disconnected" until the link reports the connection. Only then
// do NICK and USER go out and OwnAddress take the resolved address. Raw input is enabled exactly
// once.
TEST_F(SessionTest, ConnectingLogsInWithNickAndUser) {
    QSignalSpy rawInput(session.get(), &IrcSession::RawInputEnabledChanged);
    session->Connect("irc.example", "6667", "x");
    link->events.lookupDone(0, "127.0.0.1");
    EXPECT_EQ(session->ConnectionState(), "disconnected");
    link->Connect();
    EXPECT_EQ(session->ConnectionState(), "connected");
    EXPECT_EQ(status.Last(), "Connected - Logging In...");
    // The nick "b", the user "me" and "Full Name" come from the fixture's default settings.
    EXPECT_EQ(link->TakeLines(), (QByteArrayList{"NICK b", "USER me empty empty :Full Name"}));
    EXPECT_EQ(session->OwnAddress(), "127.0.0.1");
    ASSERT_EQ(rawInput.size(), 1);
    EXPECT_TRUE(rawInput.at(0).at(0).toBool());
}

TEST_F(SessionTest, UserNameFallsBackToTheNickname) {
    SessionSettings s = session->Settings();
    s.email = "@@";
    s.currentNick = "Nick[1]";
    session->SetSettings(s);
    EXPECT_EQ(UserNameFor(s), "Nick1");
    s.email = "j.doe+irc@example.org";
    EXPECT_EQ(UserNameFor(s), "j.doeirc");
}

// Each case starts a fresh session, feeds its first server lines and checks four things. These are
// the nick the session settles on, which texts reach the MOTD view through ServerTextAdded, that
// the prefix of the first line becomes ServerPrefix, and whether "You are now <nick>." was
// reported together with a single NicknamePanelChanged.
TEST_F(SessionTest, FirstServerLineSetsTheNicknameOrIsHandled) {
    struct Case {
        const char* name;
        QByteArray lines;
        const char* nick;       // CurrentNick afterwards
        QStringList serverText; // lines for the MOTD view
        // True when some line was addressed to a nick, so the session adopted it.
        bool youAreNow;
    };
    // AUTH and "*" targets are not nicknames. The numeric written "3" counts as a welcome reply
    // like 003. A notice to the nick, or a reply past the welcome such as 005, sets the nick but
    // shows nothing.
    const Case cases[] = {
        {"AUTH notice is shown",
         ":irc.example NOTICE AUTH :*** Looking up\r\n",
         "b",
         {"*** Looking up"},
         false},
        {"* notice is shown, not taken as nick",
         ":irc.example NOTICE * :*** Hostname\r\n",
         "b",
         {"*** Hostname"},
         false},
        {"welcome to the nick is taken and still shown",
         ":irc.example 001 bee :Welcome\r\n",
         "bee",
         {"Welcome"},
         true},
        {"a later welcome reply, written without zeros, is shown too",
         ":irc.example 3 bee :created today\r\n",
         "bee",
         {"created today"},
         true},
        {"a notice to the nick is taken, not shown",
         ":irc.example NOTICE bee :*** hello\r\n",
         "bee",
         {},
         true},
        {"a reply past the welcome is taken, not shown",
         ":irc.example 005 bee PREFIX=(ov)@+ :are supported\r\n",
         "bee",
         {},
         true},
        {"after AUTH the first line to the nick still tells it",
         ":irc.example NOTICE AUTH :hi\r\n:irc.example 001 c :Welcome\r\n"
         ":irc.example 002 c :Your host\r\n",
         "c",
         {"hi", "Welcome", "Your host"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectAndLogIn();
        QSignalSpy text(session.get(), &IrcSession::ServerTextAdded);
        QSignalSpy panel(session.get(), &IrcSession::NicknamePanelChanged);
        // The mark limits the search to status lines added by this case.
        const qsizetype mark = status.Lines().size();
        Receive(c.lines);
        EXPECT_EQ(session->CurrentNick(), c.nick);
        QStringList shown;
        for (const QList<QVariant>& args : text)
            shown.append(args.at(0).toString());
        EXPECT_EQ(shown, c.serverText);
        EXPECT_EQ(session->ServerPrefix(), ":irc.example");
        EXPECT_EQ(StatusSince(mark).contains(QString("You are now %1.").arg(c.nick)), c.youAreNow);
        if (c.youAreNow) {
            ASSERT_EQ(panel.size(), 1);
            EXPECT_EQ(panel.at(0).at(0).toString(), QString("Your Nickname is: ") + c.nick);
        }
        // Earlier cases change CurrentNick, so ending the session and restoring "b" gives every
        // case the same start.
        session->EndSession();
        SessionSettings s = session->Settings();
        s.currentNick = "b";
        session->SetSettings(s);
    }
}

// With the fixture list a, b, c, a refused "b" moves on to "c" and then wraps to "a". Once "a" is
// refused as well, with 432 counted like 433, every nick has been tried. The session then reports,
// disconnects and sends nothing more.
TEST_F(SessionTest, RefusedNicknamesBeforeLoginWalkTheListThenGiveUp) {
    ConnectAndLogIn();
    Receive(":irc.example 433 * b :Nickname already in use\r\n");
    EXPECT_EQ(status.Last(), "b is already in use, trying c instead...");
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"NICK c"});
    Receive(":irc.example 433 * c :Nickname already in use\r\n");
    EXPECT_EQ(status.Last(), "c is already in use, trying a instead...");
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"NICK a"});
    EXPECT_TRUE(session->IsConnected());
    const qsizetype mark = status.Lines().size();
    Receive(":irc.example 432 * a :Erroneous nickname\r\n");
    EXPECT_EQ(StatusSince(mark).first(),
              "All your Nicknames are in use by other users.  Please create a new Nickname.");
    EXPECT_EQ(status.Last(), "Disconnected.");
    EXPECT_FALSE(session->IsConnected());
    EXPECT_TRUE(link->TakeLines().isEmpty());
}

// After the welcome the target is the current nick "b", so the refused word is taken from the next
// token, "c". The walk then goes from c to a.
TEST_F(SessionTest, RefusalWithTheNickAsTargetUsesTheRefusedWord) {
    ConnectAndLogIn();
    Receive(":irc.example 001 b :Welcome\r\n:irc.example 433 b c :in use\r\n");
    EXPECT_EQ(status.Last(), "c is already in use, trying a instead...");
    EXPECT_EQ(session->CurrentNick(), "a");
}

// Starting from "x", which is not in the list, the walk tries a, then b, then disconnects instead
// of cycling. The loop stops after at most five refusals.
TEST_F(SessionTest, ANicknameOutsideTheListDoesNotWalkForEver) {
    SessionSettings s = session->Settings();
    s.nicks = {"a", "b"};
    s.currentNick = "x";
    session->SetSettings(s);
    ConnectAndLogIn();
    for (int i = 0; i < 5 && session->IsConnected(); ++i)
        Receive(":irc.example 433 * n :in use\r\n");
    EXPECT_FALSE(session->IsConnected());
    EXPECT_EQ(link->TakeLines(), (QByteArrayList{"NICK a", "NICK b"}));
}

// Returns the entry after the given nick in the fixture list a, b, c, wrapping from c to a. A name
// not in the list, or one that differs only in case, yields the first entry.
TEST_F(SessionTest, NextNickWrapsRound) {
    EXPECT_EQ(session->NextNick("a"), "b");
    EXPECT_EQ(session->NextNick("c"), "a");
    EXPECT_EQ(session->NextNick("zz"), "a");
    EXPECT_EQ(session->NextNick("B"), "a"); // exact comparison
}

// With invisible off, login sends MODE -i. With xaway on, the away text follows ':' as one
// parameter, and blank text sends no AWAY at all. With xaway off, a bare "AWAY " is sent whatever
// the text.
TEST_F(SessionTest, LoginSendsTheAwayTextAsOneParameterAndNoEmptyAway) {
    struct Case {
        bool xaway;
        const char* away;
        QByteArrayList sent;
    };
    const Case cases[] = {
        {true, "gone for lunch", {"MODE b -i", "AWAY :gone for lunch"}},
        {true, "  ", {"MODE b -i"}},
        {false, "gone", {"MODE b -i", "AWAY "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        SessionSettings s = session->Settings();
        s.invisible = false;
        s.xaway = c.xaway;
        s.away = QString::fromLatin1(c.away);
        s.currentNick = "b";
        session->SetSettings(s);
        ConnectAndLogIn();
        Receive(":irc.example 001 b :Welcome\r\n:irc.example 376 b :End\r\n");
        EXPECT_EQ(link->TakeLines(), c.sent);
        // Disconnecting lets the next case's ConnectAndLogIn start a fresh session.
        session->Disconnect();
    }
}

TEST_F(SessionTest, EndOfMotdOrNoMotdCompletesLogin) {
    for (const char* numeric : {"376", "422"}) {
        SCOPED_TRACE(numeric);
        SessionSettings s = session->Settings();
        s.invisible = true;
        s.xaway = true;
        s.away = QString::fromUtf8("gone \u0081bold\u0081");
        s.currentNick = "b";
        session->SetSettings(s);
        // Cleared so only this iteration's raise is compared.
        raised.clear();
        ConnectAndLogIn();
        QSignalSpy done(session.get(), &IrcSession::LoginComplete);
        Receive(":irc.example 001 b :Welcome\r\n:irc.example " + QByteArray(numeric) +
                " b :End\r\n");
        EXPECT_EQ(done.size(), 1);
        EXPECT_TRUE(session->LoginCompleted());
        EXPECT_EQ(status.Last(), "Ready.");
        EXPECT_EQ(raised, QStringList{"You Connecting to Server"});
        EXPECT_EQ(link->TakeLines(), (QByteArrayList{"MODE b +i", "AWAY :gone \x02"
                                                                  "bold\x02"}));
        EXPECT_EQ(session->ServerPort(), 6667);
        EXPECT_TRUE(session->PortConfirmed());
        // After login a refusal only says so.
        Receive(":irc.example 433 b c :in use\r\n");
        EXPECT_EQ(status.Last(), "c is already in use.");
        Receive(":irc.example 432 b b@d :bad\r\n");
        EXPECT_EQ(status.Last(), "b@d cannot be used as a Nickname.");
        session->Disconnect();
    }
}

// Settings() is taken by reference here. Changing the wanted nick to "c" after the welcome under
// "b" makes the end of MOTD send NICK c as its first line.
TEST_F(SessionTest, LoginUnderAnotherNickAsksForTheWantedOneAgain) {
    ConnectAndLogIn();
    Receive(":irc.example 001 b :Welcome\r\n");
    SessionSettings& s = session->Settings();
    s.currentNick = "c";
    Receive(":irc.example 376 b :End\r\n");
    EXPECT_EQ(link->TakeLines().first(), "NICK c");
}

// The PONG repeats the PING's parameter byte for byte.
TEST_F(SessionTest, PingIsAnsweredWithTheTokenUnchanged) {
    ConnectAndLogIn();
    Receive("PING :irc.example\r\n");
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"PONG :irc.example"});
}

// From "Closing Link: x (...)" the text inside the outer parentheses is shown, with nested
// parentheses kept. An unopened "(unclosed" loses its parenthesis, text with no parentheses is
// shown whole, and an empty reason gives an empty line.
TEST_F(SessionTest, ErrorShowsTheReasonAndEndsTheSession) {
    struct Case {
        QByteArray line;
        const char* reason;
    };
    const Case cases[] = {
        {"ERROR :Closing Link: nick (Ping timeout)", "Ping timeout"},
        {"ERROR :Closing connection", "Closing connection"},
        {"ERROR :Closing Link: x (Killed (oper (reason)))", "Killed (oper (reason))"},
        {"ERROR :(unclosed", "unclosed"},
        {"ERROR :", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.constData());
        ConnectAndLogIn();
        raised.clear();
        const qsizetype mark = status.Lines().size();
        Receive(c.line + "\r\n");
        // The reason is followed by exactly two "Disconnected." lines.
        EXPECT_EQ(StatusSince(mark), (QStringList{c.reason, "Disconnected.", "Disconnected."}));
        EXPECT_EQ(session->ConnectionState(), "disconnected");
        EXPECT_EQ(raised, QStringList{"You Disconnecting from Server"});
    }
}

// Only lines whose prefix equals the learned server prefix are handled by the session.
// ":irc.examplex" merely starts with it, so that line goes to the user line handler like the
// user's message. Unprefixed lines, unknown commands or numerics, a numeric without parameters and
// empty lines reach neither path. ServerTextAdded fires only for 001 and 372.
TEST_F(SessionTest, LinesAreClassifiedByTheServerPrefix) {
    QByteArrayList userLines;
    session->SetUserLineHandler([&](const QByteArray& line) { userLines.append(line); });
    ConnectAndLogIn();
    QSignalSpy text(session.get(), &IrcSession::ServerTextAdded);
    Receive(":irc.example 001 b :Welcome\r\n"
            ":irc.example 372 b :- motd line\r\n"
            ":irc.examplex!u@h PRIVMSG b :not the server\r\n"
            ":nick!u@h PRIVMSG #c :hello\r\n"
            "garbage without prefix\r\n"
            ":irc.example BOGUS b :unknown\r\n"
            ":irc.example 999 b :unknown\r\n"
            ":irc.example 372\r\n"
            "\r\n");
    EXPECT_EQ(userLines, (QByteArrayList{":irc.examplex!u@h PRIVMSG b :not the server",
                                         ":nick!u@h PRIVMSG #c :hello"}));
    ASSERT_EQ(text.size(), 2);
    EXPECT_EQ(text.at(0).at(0).toString(), "Welcome");
    EXPECT_EQ(text.at(1).at(0).toString(), "- motd line");
}

// ":lonely" has no blank after its prefix, so it cannot set ServerPrefix; the next line does.
TEST_F(SessionTest, ALineWithoutBlankBeforeThePrefixIsKnownIsIgnored) {
    ConnectAndLogIn();
    Receive(":lonely\r\n:irc.example NOTICE AUTH :hi\r\n");
    EXPECT_EQ(session->ServerPrefix(), ":irc.example");
}

// Lines are cut to 510 bytes, the IRC limit less CRLF, and CR and LF are removed. The literal ends
// at its NUL, so "\0x" never reaches SendServerLine.
TEST_F(SessionTest, SentLinesAreCutAt510BytesAndCannotCarryASecondCommand) {
    ConnectAndLogIn();
    session->SendServerLine(QByteArray(600, 'x'));
    session->SendServerLine("PRIVMSG #c :hi\r\nQUIT :injected\0x");
    // 509 ASCII bytes and a two-byte character: the cut may not split it.
    session->SendServerLine(QByteArray(509, 'y') + "\xC3\xA9" + "z");
    const QByteArrayList lines = link->TakeLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QByteArray(510, 'x'));
    EXPECT_EQ(lines[1], "PRIVMSG #c :hiQUIT :injected");
    EXPECT_EQ(lines[2], QByteArray(509, 'y'));
}

TEST_F(SessionTest, SendingIsPacedAndPongOvertakes) {
    ConnectAndLogIn(); // NICK and USER used two of the five
    for (int i = 0; i < 6; ++i)
        session->SendServerLine("PRIVMSG #c :" + QByteArray::number(i));
    // Only three of the six fit the remaining budget; the other three wait in the queue.
    EXPECT_EQ(link->TakeLines().size(), 3);
    Receive("PING :tok\r\n");
    // PONG goes out at once, ahead of the queued lines.
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"PONG :tok"});
    // Two seconds free room for exactly one more line, leaving two waiting.
    nowMs += 2000;
    session->PumpSendQueue();
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"PRIVMSG #c :3"});
    EXPECT_EQ(session->SendQueueWaiting(), 2);
    session->Disconnect(); // QUIT goes out at once; the rest is dropped with the session
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"QUIT"});
    EXPECT_EQ(session->SendQueueWaiting(), 0);
}

// Without a connection SendServerLine writes nothing at all, not even later.
TEST_F(SessionTest, NothingIsSentWhileDisconnected) {
    session->SendServerLine("NICK x");
    EXPECT_TRUE(link->written.isEmpty());
}

// RawData shows a line when it is really written, not when it is queued: three at once, the fourth
// after the pump. The second signal argument is true for sent lines and false for received ones.
TEST_F(SessionTest, RawViewShowsSentLinesWhenReallySent) {
    ConnectAndLogIn();
    session->Raw().SetShowRawData(true);
    QSignalSpy shown(&session->Raw(), &RawData::LineShown);
    for (int i = 0; i < 4; ++i)
        session->SendServerLine("PRIVMSG #c :" + QByteArray::number(i));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.at(0).at(1).toBool()); // bold: the user's line
    nowMs += 2000;
    session->PumpSendQueue();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown.at(3).at(0).toString(), "PRIVMSG #c :3");
    Receive(":irc.example NOTICE AUTH :x\r\n");
    ASSERT_EQ(shown.size(), 5);
    EXPECT_FALSE(shown.at(4).at(1).toBool());
}

TEST_F(SessionTest, DisconnectSendsTheQuitMessageWithCodes) {
    SessionSettings s = session->Settings();
    s.xquit = true;
    s.quit = QString::fromUtf8("bye \u0084"
                               "4red \u0085plain");
    session->SetSettings(s);
    ConnectAndLogIn();
    QSignalSpy ended(session.get(), &IrcSession::SessionEnded);
    session->Disconnect();
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"QUIT :bye \x03"
                                                "4red \x0Fplain"});
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(status.Last(), "Disconnected.");
    EXPECT_GE(link->closes, 1);
}

// Shutdown sends a bare QUIT. The later disconnect notice neither emits SessionEnded nor reports
// "Disconnected.".
TEST_F(SessionTest, ShutdownQuitsWithoutTheDisconnectHandling) {
    ConnectAndLogIn();
    QSignalSpy ended(session.get(), &IrcSession::SessionEnded);
    session->Shutdown();
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"QUIT"});
    link->events.disconnected(QString());
    EXPECT_EQ(ended.size(), 0);
    EXPECT_NE(status.Last(), "Disconnected.");
}

// The first disconnect notice shows its reason and "Disconnected.". The session has already ended
// by the second notice, so that one adds no lines.
TEST_F(SessionTest, RefusedConnectionShowsTheReasonOnce) {
    session->Connect("irc.example", "6667", "x");
    link->events.lookupDone(0, "127.0.0.1");
    const qsizetype mark = status.Lines().size();
    link->events.disconnected("Connection refused");
    EXPECT_EQ(StatusSince(mark), (QStringList{"Connection refused", "Disconnected."}));
    link->events.disconnected(QString()); // a late second notice changes nothing
    EXPECT_EQ(status.Lines().size(), mark + 2);
}

// A timeout while connecting shows its own message, then ends the session.
TEST_F(SessionTest, TimeOutEndsTheAttempt) {
    session->Connect("irc.example", "6667", "x");
    link->events.lookupDone(0, "127.0.0.1");
    const qsizetype mark = status.Lines().size();
    link->events.timedOut();
    EXPECT_EQ(StatusSince(mark),
              (QStringList{"Connection Timeout - Can't find Server", "Disconnected."}));
}

// The session's own steps are the anchors the other subsystems place theirs next to; their
// order is what the clean-up and the login need.
TEST_F(SessionTest, StepListsHoldTheSessionsOwnStepsInOrder) {
    // These names are the anchors other code inserts its steps next to, in running order. The
    // housekeeping list starts empty.
    EXPECT_EQ(session->LoginSteps().Names(),
              (QStringList{"connecting event", "ready", "start housekeeping", "confirm port",
                           "user mode and away", "stop ident"}));
    EXPECT_EQ(
        session->EndSteps().Names(),
        (QStringList{"disconnecting event", "stop reading", "remember first nick",
                     "close connection", "clear server text", "end raw logging", "stop ident"}));
    EXPECT_TRUE(session->HousekeepingSteps().Names().isEmpty());
}

// InsertAfter and InsertBefore place named steps next to an anchor, and a chained insert follows
// the step inserted before it. Append adds at the end. A step that throws does not stop later
// steps, and SessionEnded fires exactly once.
TEST_F(SessionTest, EndSessionRunsTheStepsInOrder) {
    QStringList order;
    StepSequence& steps = session->EndSteps();
    const auto note = [&order](const char* name) { return [&order, name] { order << name; }; };
    steps.InsertAfter("stop reading", "inquiries", note("inquiries"));
    steps.InsertAfter("remember first nick", "dns", note("dns"));
    steps.InsertBefore("close connection", "prompts", note("prompts"));
    // The exception is expected to be contained: the steps after it must still run.
    steps.InsertAfter("close connection", "notify", [&] {
        order << "notify";
        throw std::runtime_error("a failing step must not stop the rest");
    });
    steps.InsertAfter("end raw logging", "dccchats", note("dccchats"));
    steps.InsertAfter("dccchats", "receives", note("receives"));
    steps.InsertAfter("receives", "sends", note("sends"));
    steps.InsertAfter("sends", "fileserver", note("fileserver"));
    steps.InsertAfter("stop ident", "chats", note("chats"));
    steps.InsertAfter("chats", "picker", note("picker"));
    steps.Append("focus", note("focus"));
    int ended = 0;
    QObject::connect(session.get(), &IrcSession::SessionEnded, [&] { ++ended; });
    ConnectAndLogIn();
    session->EndSession();
    EXPECT_EQ(order, (QStringList{"inquiries", "dns", "prompts", "notify", "dccchats", "receives",
                                  "sends", "fileserver", "chats", "picker", "focus"}));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(status.Last(), "Disconnected.");
    EXPECT_FALSE(session->IsConnected());
}

// Housekeeping steps run on every second tick, so five ticks give two runs. That makes checks 1 +
// 2 = 3 and expiries 2. The step inserted before "start housekeeping" runs once at login.
TEST_F(SessionTest, HousekeepingActsOnEverySecondTick) {
    int checks = 0;
    int expiries = 0;
    session->LoginSteps().InsertBefore("start housekeeping", "notify", [&] { ++checks; });
    session->HousekeepingSteps().Append("notify", [&] { ++checks; });
    session->HousekeepingSteps().Append("expire", [&] { ++expiries; });
    ConnectAndLogIn();
    Receive(":irc.example 001 b :Welcome\r\n:irc.example 376 b :End\r\n");
    EXPECT_EQ(checks, 1); // at login
    for (int i = 0; i < 5; ++i)
        session->HousekeepingTick();
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(expiries, 2);
}

// With slice 0, ReceiveBytes handles one line, then at most one per event-loop turn. The handler
// ends the session on the third line, which empties the buffer and stops the pending continuation,
// so later turns handle nothing.
TEST_F(SessionTest, EndSessionEmptiesTheBufferAndStopsTheFramingLoop) {
    int handled = 0;
    session->SetUserLineHandler([&](const QByteArray&) {
        if (++handled == 3)
            session->EndSession(); // e.g. a handler that ends the session
    });
    ConnectAndLogIn();
    Receive(":irc.example NOTICE AUTH :x\r\n");
    session->SetFramingSlice(0); // yield after every line
    QByteArray burst;
    for (int i = 0; i < 50; ++i)
        burst += ":u!u@h PRIVMSG #c :line " + QByteArray::number(i) + "\r\n";
    session->ReceiveBytes(burst);
    EXPECT_TRUE(session->FramingActive());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 3);
    EXPECT_FALSE(session->FramingActive());
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(handled, 3); // the old continuation stopped

    // A new session starts with an empty buffer.
    session->SetFramingSlice(5);
    // The next session's buffer holds none of the old burst, so only "fresh" reaches the handler.
    ConnectAndLogIn();
    Receive(":irc.example NOTICE AUTH :x\r\n:u!u@h PRIVMSG #c :fresh\r\n");
    EXPECT_EQ(handled, 4);
}

// The first line is handled inside ReceiveBytes and the second on a later turn. Bytes arriving
// while the loop is active are only appended. Everything is handled within ten turns, after which
// the loop is inactive.
TEST_F(SessionTest, FramingYieldsToTheEventLoopAndFinishesLater) {
    int handled = 0;
    session->SetUserLineHandler([&](const QByteArray&) { ++handled; });
    ConnectAndLogIn();
    Receive(":irc.example NOTICE AUTH :x\r\n");
    session->SetFramingSlice(0);
    session->ReceiveBytes(":u!u@h PRIVMSG #c :1\r\n:u!u@h PRIVMSG #c :2\r\n");
    EXPECT_EQ(handled, 1);
    // Data arriving meanwhile is only appended: the running loop takes it.
    session->ReceiveBytes(":u!u@h PRIVMSG #c :3\r\n");
    EXPECT_EQ(handled, 1);
    for (int i = 0; i < 10 && session->FramingActive(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(handled, 3);
    EXPECT_FALSE(session->FramingActive());
}

// While not connected, fed bytes are dropped, so no server prefix is learned.
TEST_F(SessionTest, DataIsIgnoredWhileNotConnected) {
    int handled = 0;
    session->SetUserLineHandler([&](const QByteArray&) { ++handled; });
    link->Feed(":irc.example NOTICE AUTH :x\r\n");
    EXPECT_TRUE(session->ServerPrefix().isEmpty());
}

TEST(EntryCodes, PlaceholdersBecomeCodes) {
    EXPECT_EQ(EscapeEntryCodes(QString::fromUtf8("\u0081b\u0082u\u0083r\u0084"
                                                 "4,1hi\u0085 é\u0086")),
              QString::fromUtf8("\x02"
                                "b\x1Fu\x16r\x03"
                                "4,1hi\x0F é\u0086"));
}

// 005 tokens gather across lines, and PREFIX=(ov)@+ yields rank modes "ov". Disconnect restores
// the defaults "qaohv", "#&+!", no status marks and nick length 9.
TEST_F(SessionTest, ServerTraitsComeFrom005AndGoWithTheSession) {
    ConnectAndLogIn();
    Receive(":irc.example 001 b :Welcome\r\n");
    Receive(":irc.example 005 b PREFIX=(ov)@+ CHANTYPES=# :are supported by this server\r\n"
            ":irc.example 005 b STATUSMSG=@ NICKLEN=30 :are supported by this server\r\n");
    EXPECT_EQ(session->Traits().RankModes(), "ov");
    EXPECT_EQ(session->Traits().ChannelTypes(), "#");
    EXPECT_EQ(session->Traits().StatusMarks(), "@");
    EXPECT_EQ(session->Traits().NickLength(), 30);
    session->Disconnect();
    EXPECT_EQ(session->Traits().RankModes(), "qaohv");
    EXPECT_EQ(session->Traits().ChannelTypes(), "#&+!");
    EXPECT_EQ(session->Traits().StatusMarks(), "");
    EXPECT_EQ(session->Traits().NickLength(), 9);
}
