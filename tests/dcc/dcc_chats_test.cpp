/*
 * Tests DccChats through real loopback TCP sockets. It uses a ChatFixture registry, status, events
 * and server, plus recording doubles for the prompt, the sound player and the file server. The
 * clock is nowMs, read through a lambda, so timeouts advance only when a test moves it. When we
 * offer a chat, the port is read from the sent PRIVMSG and a test socket connects to it. When a
 * peer offers one, a QTcpServer listens and DccChats connects to it. The tests cover line
 * splitting, how lines are shown, closing, the prompt queue, the inbound setting, offers that
 * lapse, and routing to the file server.
 */
#include "dcc/dcc_chats.h"
#include "dcc/dcc_ports.h"

#include "chat/chat_fixture.h"
#include "dcc/offer_lines.h"
#include "support/wait_until.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

using namespace norvu;
using namespace norvu::test;

namespace {

// This is the loopback address in the integer form that DCC CHAT offers carry, as in sent[1]
// below.
constexpr quint32 kLoopback = 0x7F000001;

// The prompt keeps the callback instead of answering. Answer calls it once and clears it, so a
// null answer means no question is open.
class RecordingPrompt final : public DccChatPrompt {
public:
    void AskDccChat(const QByteArray& nick, std::function<void(DccChatAnswer)> done) override {
        asked.append(nick);
        answer = std::move(done);
    }
    void Answer(DccChatAnswer a) { std::exchange(answer, nullptr)(a); }
    QByteArrayList asked;
    std::function<void(DccChatAnswer)> answer;
};

class RecordingPlayer final : public SoundPlayer {
public:
    bool AllSoundsDisabled() const override { return false; }
    void PlaySound(SoundInterruption, const QString& path) override { played.append(path); }
    QStringList played;
};

QByteArray ChatOfferBody(quint16 port) {
    return "DCC CHAT chat " + QByteArray::number(kLoopback) + " " + QByteArray::number(port);
}

QByteArray OfferLine(const QByteArray& nick, quint16 port) {
    return ":" + nick + "!u@h PRIVMSG Me :\x01" + ChatOfferBody(port) + "\x01";
}

// The port of the last offer sent, as the peer would read it.
quint16 LastOfferPort(const QByteArrayList& sent) {
    const QByteArray offer = sent.last();
    return quint16(offer.mid(offer.lastIndexOf(' ') + 1).chopped(1).toUInt());
}

// The file server as DCC chats see it: what it was handed, answered with a line of its own.
class RecordingFileServer final : public FileServerChats {
public:
    int MaxUsers() const override { return maxUsers; }
    // Both hooks reply through the connection, so tests see the file server's answers on the
    // peer's socket.
    void StartFileServerChat(Tpickeritem& chat, DccChatWriter& connection) override {
        started.append(chat.nick);
        connection.WriteDccChat(chat, "welcome\r\n");
    }
    void HandleFileServerCommand(const QByteArray& line, Tpickeritem& chat,
                                 DccChatWriter& connection) override {
        commands.append(chat.nick + " " + line);
        connection.WriteDccChat(chat, "you said " + line + "\r\n");
    }
    int maxUsers = 5;
    QByteArrayList started;
    QByteArrayList commands;
};

class DccChatsTest : public ChatFixture {
protected:
    DccChatsTest() {
        DccChats::Hooks hooks;
        // inboundAction decides what an incoming offer does: 0 ignores it, 1 takes it unasked, and
        // 2 asks the prompt.
        hooks.chatInboundAction = [this] { return inboundAction; };
        hooks.localAddress = [] { return QStringLiteral("127.0.0.1"); };
        hooks.addIgnore = [this](const QByteArray& nick, const QByteArray&) {
            ignored.append(nick);
        };
        // The queued line comes back as the user-line handling would hand it on.
        hooks.handleUserLine = [this](const QByteArray& line) {
            // The raw line is split back into its sender and CTCP body before being handed to
            // HandleDccChatOffer.
            dcc->HandleDccChatOffer(SenderOf(line), "u@h", CtcpBodyOf(line), line);
        };
        hooks.findSoundFile = [](const QString& name) {
            // Only ding.wav resolves, and any other name, including a path, yields an empty
            // string.
            return name == u"ding.wav" ? QStringLiteral("/sounds/ding.wav") : QString();
        };
        // The clock lambda reads nowMs, so tests move time by changing that field.
        dcc = std::make_unique<DccChats>(registry, status, events, server, server, ports, prompt,
                                         player, fileServer, std::move(hooks),
                                         [this] { return nowMs; });
    }

    // A peer that offers a chat: we connect to it.
    std::unique_ptr<QTcpSocket> PeerOffers(const QByteArray& nick, QTcpServer& peer) {
        // The offer carries the listener's port, so DccChats connects to this server.
        EXPECT_TRUE(peer.listen(QHostAddress::LocalHost));
        dcc->HandleDccChatOffer(nick, "u@h", ChatOfferBody(peer.serverPort()),
                                OfferLine(nick, peer.serverPort()));
        if (!WaitUntil([&] { return peer.hasPendingConnections(); }))
            return nullptr;
        // nextPendingConnection returns a child of the server, and clearing the parent leaves the
        // unique_ptr as the only owner.
        std::unique_ptr<QTcpSocket> socket(peer.nextPendingConnection());
        socket->setParent(nullptr);
        return socket;
    }

    int inboundAction = 1;
    qint64 nowMs = 1000;
    DccPorts ports;
    RecordingPrompt prompt;
    RecordingPlayer player;
    RecordingFileServer fileServer;
    QByteArrayList ignored;
    std::unique_ptr<DccChats> dcc;
};

TEST_F(DccChatsTest, OurOfferTakesOneConnectionAndShowsThePeersLinesAsTheirs) {
    // Other test programs may hold the first DCC ports: the ports are read from the offers.
    dcc->OfferDccChat("Ann");
    const quint16 port = LastOfferPort(sent);
    dcc->OfferDccChat("Bob");
    // Each offer sends two lines, a NOTICE and then the CTCP PRIVMSG, so two offers give four.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0], "NOTICE Ann :DCC Chat (127.0.0.1)");
    EXPECT_EQ(sent[1], "PRIVMSG Ann :\x01"
                       "DCC CHAT chat 2130706433 " +
                           QByteArray::number(port) + "\x01");
    EXPECT_GE(port, 1060);
    // The second pending offer has a port of its own.
    EXPECT_TRUE(sent[3].startsWith("PRIVMSG Bob :\x01"
                                   "DCC CHAT chat 2130706433 "));
    EXPECT_GT(LastOfferPort(sent), port);

    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, port);
    Tpickeritem* chat = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (chat = registry.FindDccChat("Ann")) != nullptr; }));
    // Ann's offer was taken, and only Bob's is still pending.
    EXPECT_EQ(dcc->PendingCount(), 1);

    // Nobody else gets in through the same offer.
    QTcpSocket intruder;
    intruder.connectToHost(QHostAddress::LocalHost, port);
    // The second connection is dropped, and the port is released once the offer has been taken.
    EXPECT_TRUE(WaitUntil([&] { return intruder.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_FALSE(ports.Holds(port));

    // One CR before the LF goes, a partial line waits for the rest.
    // A theme that tells other users' lines from ours.
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.origins[kOriginOther].colour = 0x0000FF;
    theme.origins[kOriginYou].colour = 0x00FF00;
    chat->chatText->ApplyTheme(theme);

    // "hello" is a full line, and "how" waits for the rest of its line.
    peer.write("hello\r\nhow");
    peer.flush();
    ASSERT_TRUE(WaitUntil([&] { return Lines(chat).size() == 1; }));
    peer.write(" are you\r\n\x01"
               "ACTION waves\x01\r\n");
    ASSERT_TRUE(WaitUntil([&] { return Lines(chat).size() == 3; }));
    EXPECT_EQ(Lines(chat), (QStringList{"<Ann> hello", "<Ann> how are you", "*Ann waves"}));
    // Each shown line raises one Inbound Message event.
    EXPECT_EQ(raised.count("Inbound Message|Ann|"), 3);

    // The peer's lines look like other users' lines, not like our own.
    registry.WriteChatLine(chat, "probe", kOriginOther);
    registry.WriteChatLine(chat, "mine", kOriginYou);
    ChatTextModel& text = *chat->chatText;
    // "probe" and "mine" are the last two words. The peer's first word must share the style of
    // probe and not the style of mine.
    const int words = text.WordCount();
    EXPECT_EQ(text.StyleOf(0), text.StyleOf(words - 2));
    EXPECT_NE(text.StyleOf(0), text.StyleOf(words - 1));

    // The text is written to the peer exactly as given.
    dcc->WriteDccChat(*chat, "hi Ann\r\n");
    ASSERT_TRUE(WaitUntil([&] { return peer.bytesAvailable() >= 8; }));
    EXPECT_EQ(peer.readAll(), "hi Ann\r\n");

    peer.disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return Lines(chat).last() == "DCC Chat has been Terminated."; }));
    EXPECT_TRUE(raised.contains("DCC Chat has been terminated|Ann|"));
}

TEST_F(DccChatsTest, TakenOfferConnectsAndSoundsComeOnlyFromTheSoundFolder) {
    QTcpServer peer;
    // With inboundAction 1 the peer's offer is connected without asking.
    std::unique_ptr<QTcpSocket> socket = PeerOffers("Ann", peer);
    ASSERT_TRUE(socket);
    Tpickeritem* chat = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (chat = registry.FindDccChat("Ann")) != nullptr; }));
    EXPECT_TRUE(status.Lines().contains("Ann has Requested a DCC Chat."));

    // The second request names a path that findSoundFile does not resolve, so only ding.wav plays,
    // though both requests give chat lines.
    socket->write("\x01SOUND ding.wav\x01\n\x01SOUND ../../etc/passwd\x01\n");
    ASSERT_TRUE(WaitUntil([&] { return Lines(chat).size() == 2; }));
    EXPECT_EQ(player.played, QStringList{"/sounds/ding.wav"});
    EXPECT_EQ(Lines(chat).first(), "*Ann Plays ding.wav");

    // Our side closes: the peer sees the end.
    dcc->CloseConnection(*chat);
    EXPECT_TRUE(WaitUntil([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(DccChatsTest, PromptsQueueOneOfferPerNickAndTakeThemInTurn) {
    // With this setting every offer asks the prompt, but only one question is open at a time.
    inboundAction = 2;
    QTcpServer annPeer;
    ASSERT_TRUE(annPeer.listen(QHostAddress::LocalHost));
    const quint16 port = annPeer.serverPort();
    dcc->HandleDccChatOffer("Ann", "u@h", ChatOfferBody(port), OfferLine("Ann", port));
    dcc->HandleDccChatOffer("Ann", "u@h", ChatOfferBody(port), OfferLine("Ann", port));
    dcc->HandleDccChatOffer("Bob", "u@h", ChatOfferBody(port), OfferLine("Bob", port));
    dcc->HandleDccChatOffer("Bob", "u@h", ChatOfferBody(port), OfferLine("Bob", port));
    for (int i = 0; i < 20; ++i) {
        const QByteArray nick = "n" + QByteArray::number(i);
        dcc->HandleDccChatOffer(nick, "u@h", ChatOfferBody(port), OfferLine(nick, port));
    }
    // The repeated offers from Ann and from Bob were not queued a second time, and the queue stops
    // at kMaxQueued.
    EXPECT_EQ(prompt.asked, QByteArrayList{"Ann"});
    EXPECT_EQ(dcc->QueuedCount(), DccOfferQueue::kMaxQueued);

    // Ignoring Ann calls the addIgnore hook, and the next queued offer, Bob's, is then asked.
    prompt.Answer(DccChatAnswer::IgnoreUser);
    EXPECT_EQ(ignored, QByteArrayList{"Ann"});
    EXPECT_EQ(prompt.asked, (QByteArrayList{"Ann", "Bob"}));
    prompt.Answer(DccChatAnswer::Reject);
    EXPECT_EQ(prompt.asked.last(), "n0");
    EXPECT_EQ(dcc->PendingCount(), 0);
    // Asking Bob and then n0 took two offers out of the queue, and neither answer connected.
    EXPECT_EQ(dcc->QueuedCount(), DccOfferQueue::kMaxQueued - 2);

    // Ending the session drops every queued offer.
    dcc->EndSession();
    EXPECT_EQ(dcc->QueuedCount(), 0);
}

TEST_F(DccChatsTest, TheSettingAndLowPortsDecideWhetherToAsk) {
    struct Case {
        int action;
        quint16 port;
        bool asked;
        bool connects;
    };
    const Case cases[] = {
        {0, 5000, false, false}, // "Ignore it"
        {0, 80, false, false},   // still ignored
        {1, 80, true, false},    // accepted unasked, but not to a service port
        {2, 5000, true, false},
    };
    for (const Case& c : cases) {
        // The action and port are packed into one number, so {1, 80} shows as 100080.
        SCOPED_TRACE(c.action * 100000 + c.port);
        inboundAction = c.action;
        prompt.asked.clear();
        dcc->HandleDccChatOffer("Ann", "u@h", ChatOfferBody(c.port), OfferLine("Ann", c.port));
        EXPECT_EQ(!prompt.asked.isEmpty(), c.asked);
        EXPECT_EQ(dcc->PendingCount(), c.connects ? 1 : 0);
        // The open question is rejected so that the next case starts without one.
        if (prompt.answer)
            prompt.Answer(DccChatAnswer::Reject);
    }
}

TEST_F(DccChatsTest, UntakenOffersLapseAndFreeTheirPort) {
    dcc->OfferDccChat("Ann");
    const quint16 offered = LastOfferPort(sent);
    ASSERT_TRUE(ports.Holds(offered));
    // At exactly kPendingLapseMs the offer still stands, and it lapses only one millisecond later.
    nowMs += DccChats::kPendingLapseMs;
    dcc->CheckDccTimeouts();
    EXPECT_EQ(dcc->PendingCount(), 1);
    nowMs += 1;
    dcc->CheckDccTimeouts();
    EXPECT_EQ(dcc->PendingCount(), 0);
    EXPECT_EQ(status.Lines().last(), "Gave up trying to setup DCC Chat with Ann.");
    EXPECT_FALSE(ports.Holds(offered));

    // An offer we took whose peer is not there ends at once.
    QTcpServer closed;
    // The port is taken from a listener that is then closed, so the connection is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    dcc->HandleDccChatOffer("Bob", "u@h", ChatOfferBody(port), OfferLine("Bob", port));
    ASSERT_TRUE(WaitUntil([&] { return dcc->PendingCount() == 0; }));
    EXPECT_EQ(status.Lines().last(), "Bob Requested a DCC Chat but can't be found.");
}

TEST_F(DccChatsTest, FileServerChatsGoToTheFileServerUpToItsLimit) {
    fileServer.maxUsers = 2;
    dcc->OfferDccChat("Ann", true);
    const quint16 annPort = LastOfferPort(sent);
    dcc->OfferDccChat("Bob", true);
    EXPECT_TRUE(status.Lines().filter("Requesting").isEmpty());
    // Ann and Bob each take a file-server slot, and no "Requesting" status line is written for
    // them.
    EXPECT_EQ(dcc->FileServerChatCount(), 2);
    // The third user asking gets a plain chat.
    dcc->OfferDccChat("Cid", true);
    const quint16 cidPort = LastOfferPort(sent);
    // With maxUsers at 2, Cid's offer becomes a plain chat and does not change the count.
    EXPECT_EQ(status.Last(), "Requesting DCC Chat with Cid....");
    EXPECT_EQ(dcc->FileServerChatCount(), 2);
    // Every offer asked for by a peer is an answer, in the automatic lane.
    EXPECT_EQ(server.lanes, QList<SendLane>(6, SendLane::Automatic));

    QTcpSocket ann;
    ann.connectToHost(QHostAddress::LocalHost, annPort);
    ASSERT_TRUE(WaitUntil([&] { return ann.bytesAvailable() > 0; }));
    EXPECT_EQ(fileServer.started, QByteArrayList{"Ann"});
    EXPECT_EQ(ann.readAll(), "welcome\r\n");
    // Connected, Ann still counts.
    EXPECT_EQ(dcc->FileServerChatCount(), 2);
    dcc->OfferDccChat("Dan", true);
    EXPECT_EQ(status.Last(), "Requesting DCC Chat with Dan....");

    ann.write("dir\r\n");
    ASSERT_TRUE(WaitUntil([&] { return ann.bytesAvailable() > 0; }));
    EXPECT_EQ(ann.readAll(), "you said dir\r\n");
    // The command is shown in Ann's chat as well as being handed to the file server.
    EXPECT_EQ(Lines(registry.FindDccChat("Ann")), QStringList{"<Ann> dir"});

    // A plain chat's lines stay the chat's own.
    QTcpSocket cid;
    cid.connectToHost(QHostAddress::LocalHost, cidPort);
    Tpickeritem* cidChat = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (cidChat = registry.FindDccChat("Cid")) != nullptr; }));
    cid.write("dir\r\n");
    ASSERT_TRUE(WaitUntil([&] { return Lines(cidChat).size() == 1; }));
    // Cid's "dir" never reached the file server.
    EXPECT_EQ(fileServer.started, QByteArrayList{"Ann"});
    EXPECT_EQ(fileServer.commands, QByteArrayList{"Ann dir"});

    // Ann leaves: there is room again.
    ann.disconnectFromHost();
    // The slot is freed once Ann's connection ends.
    ASSERT_TRUE(WaitUntil([&] { return dcc->FileServerChatCount() == 1; }));
    const qsizetype statusLines = status.Lines().size();
    dcc->OfferDccChat("Eve", true);
    // Eve takes the freed slot, and no status line is written.
    EXPECT_EQ(status.Lines().size(), statusLines);
    EXPECT_EQ(dcc->FileServerChatCount(), 2);
}

} // namespace
