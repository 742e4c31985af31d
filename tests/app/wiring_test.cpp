// The composition root plugs every subsystem in: the step lists hold the steps they must,
// in order, every reply row and the user-line handler are installed, and what the window
// installs goes away with it. A subsystem that forgets to plug in fails here rather than
// silently doing nothing.
#include "app/client.h"
#include "app/widgets/main_window.h"
#include "chat/chat_registry.h"
#include "dcc/dcc_receives.h"
#include "dcc/dcc_sends.h"
#include "dcc/file_server.h"
#include "handlers/ctcp_requests.h"
#include "handlers/entry_sender.h"
#include "handlers/inquiries.h"
#include "handlers/user_lines.h"
#include "session/session.h"
#include "support/chat_lines.h"
#include "support/fake_link_client.h"
#include "support/wait_until.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu::test {

TEST(Wiring, EveryStepListHoldsItsStepsInOrder) {
    FakeLinkClient world;
    Client& client = *world.client;
    IrcSession& session = client.Session();
    EXPECT_EQ(
        client.StartupSteps().Names(),
        (QStringList{"program folder", "welcome", "read settings", "load script", "load poster",
                     "nicknames and recent servers", "ignore list", "notify list",
                     "favourite channels", "event sounds", "load server list"}));
    EXPECT_EQ(
        client.ShutdownSteps().Names(),
        (QStringList{"shutting down", "end raw logging", "quit", "event sound links",
                     "save server list", "save ignore list", "save notify list",
                     "save favourite channels", "remember script", "write settings",
                     "close dcc chats", "stop dcc receives", "stop dcc sends", "free chats"}));
    EXPECT_EQ(
        session.LoginSteps().Names(),
        (QStringList{"connecting event", "ready", "record recent server", "notify check",
                     "start housekeeping", "confirm port", "user mode and away", "stop ident"}));
    EXPECT_EQ(session.HousekeepingSteps().Names(),
              (QStringList{"notify check", "expire inquiries", "dcc chat timeouts"}));
    EXPECT_EQ(session.EndSteps().Names(),
              (QStringList{"disconnecting event", "stop reading", "discard inquiries",
                           "remember first nick", "forget dns lookup", "close connection",
                           "reset notify entries", "clear server text", "end raw logging",
                           "stop ident", "file server off", "close dcc chats", "stop dcc receives",
                           "stop dcc sends", "remove chats", "picker first row"}));
}

TEST(Wiring, EveryReplyRowAndTheUserLineHandlerAreInstalled) {
    FakeLinkClient world;
    const ReplyTable& table = world.Session().Replies();
    const char* const rows[] = {"NOTICE", "1",   "2",   "3",   "4",   "5",   "372", "375",
                                "376",    "377", "422", "432", "433", "251", "252", "254",
                                "255",    "265", "266", "321", "322", "323", "263", "416",
                                "481",    "302", "303", "311", "312", "313", "317", "318",
                                "319",    "324", "332", "353", "366", "367", "368"};
    for (const char* command : rows)
        EXPECT_TRUE(table.Has(command)) << command;
    // The subsystems that share a line are all registered: the ignore list and flood
    // protection gate users' messages, the DCC chats, receives and sends take DCC requests.
    EXPECT_EQ(world.client->UserLines().Gates().Count(), 2);
    EXPECT_EQ(world.client->CtcpRequestHandler().DccHandlers().Count(), 3);

    // A line from a user reaches the user-line handler: our own JOIN opens the chat.
    world.LogIn();
    world.link->Feed(":Me!u@h JOIN :#wired\r\n");
    EXPECT_NE(world.client->Chats().FindChannelChat("#wired"), nullptr);
    // An error number without a row of its own reaches the error replies.
    world.link->Feed(":irc.test 401 Me nobody :No such nick\r\n");
    EXPECT_EQ(world.client->Status().Last(), "nobody: No such nick.");
}

// Sibling subsystems are reached through what the client is given: a peer's sound
// plays through the sound player, a request for one of ours goes to the DCC file offers,
// text typed into a DCC chat goes to the DCC chat writer.
TEST(Wiring, LaterSubsystemsAreReachedThroughWhatTheClientIsGiven) {
    struct Later : SoundPlayer, DccFileOfferer, DccChatWriter {
        bool AllSoundsDisabled() const override { return false; }
        void PlaySound(SoundInterruption, const QString& path) override { calls << "play " + path; }
        void OfferFile(const QByteArray& nick, const QString& file, const QString&) override {
            calls << "offer " + QString::fromUtf8(nick) + " " + file;
        }
        void WriteDccChat(Tpickeritem& record, const QByteArray& bytes) override {
            calls << "write " + QString::fromUtf8(record.nick + " " + bytes);
        }
        QStringList calls;
    } later;
    FakeLinkClient world(LaterSubsystems{&later, &later, &later});
    ASSERT_TRUE(world.folder.Write("sounds/bell.wav", "RIFF"));
    SoundSettings& sound = world.client->SettingsFile().Values().sound;
    sound.pDefaultSoundPath = world.folder.FilePath("sounds");
    sound.rAccept = true;
    world.LogIn();
    world.link->Feed(":bob!b@h PRIVMSG Me :\x01SOUND bell.wav\x01\r\n"
                     ":bob!b@h PRIVMSG Me :!Me bell.wav\r\n");
    Tpickeritem* dcc = world.client->Chats().OpenDccChatIn("dave", nullptr, nullptr);
    world.client->Entry().Enter(*dcc, "hi");
    EXPECT_EQ(later.calls, (QStringList{"play " + world.folder.FilePath("sounds/bell.wav"),
                                        "offer bob bell.wav", "write dave hi\r\n"}));
}

// A DCC chat offered to us goes from the CTCP handling to the DCC chats, which connect and
// show the partner's lines; the same offer to a channel goes nowhere.
TEST(Wiring, DccChatOffersReachTheDccChats) {
    FakeLinkClient world;
    world.client->SettingsFile().Values().dcc.chatInboundAction = 1;
    world.LogIn();
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost));
    const QByteArray offer = "\x01"
                             "DCC CHAT chat 2130706433 " +
                             QByteArray::number(peer.serverPort()) + "\x01\r\n";
    world.link->Feed(":bob!b@h PRIVMSG #c :" + offer);
    world.link->Feed(":bob!b@h PRIVMSG Me :" + offer);
    ASSERT_TRUE(WaitUntil([&] { return peer.hasPendingConnections(); }));
    QTcpSocket* socket = peer.nextPendingConnection();
    EXPECT_FALSE(peer.hasPendingConnections());
    Tpickeritem* chat = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (chat = world.client->Chats().FindDccChat("bob")); }));
    socket->write("hello\r\n");
    ASSERT_TRUE(WaitUntil([&] { return ChatLines(chat).contains("<bob> hello"); }));
    world.client->Entry().Enter(*chat, "hi bob");
    ASSERT_TRUE(WaitUntil([&] { return socket->bytesAvailable() > 0; }));
    EXPECT_EQ(socket->readAll(), "hi bob\r\n");
}

TEST(Wiring, FileOffersReachTheReceivesAndEndWithTheSession) {
    FakeLinkClient world;
    world.client->SettingsFile().Values().dcc.fileInboundAction = 0;
    world.LogIn();
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost));
    world.link->Feed(":bob!b@h PRIVMSG Me :\x01"
                     "DCC SEND notes.txt 2130706433 " +
                     QByteArray::number(peer.serverPort()) + " 5\x01\r\n");
    ASSERT_TRUE(WaitUntil([&] { return peer.hasPendingConnections(); }));
    QTcpSocket* socket = peer.nextPendingConnection();
    DccReceives& receives = world.client->DccReceiveList();
    EXPECT_EQ(receives.LiveCount(), 1);
    EXPECT_EQ(receives.Rows().value(0).fileName, u"notes.txt");
    world.link->events.disconnected(QString());
    EXPECT_TRUE(WaitUntil([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(receives.LiveCount(), 0);
}

// The keyword in a channel or privately offers the file server's chat; the peer that takes
// it is served; the session's end switches the server off.
TEST(Wiring, TheFileServerKeywordOffersItsChatAndTheSessionEndSwitchesItOff) {
    FakeLinkClient world;
    FileServer& server = world.client->FileService();
    // Every line at once, not paced.
    world.Session().SetClock([now = qint64(0)]() mutable { return now += 10000; });
    world.LogIn();
    world.link->Feed(":Me!u@h JOIN #c\r\n");
    world.link->TakeLines();
    world.link->Feed(":ann!a@h PRIVMSG Me :!fileserve\r\n");
    const QByteArrayList whileOff = world.link->TakeLines();
    EXPECT_TRUE(whileOff.isEmpty()) << whileOff.join('|').toStdString(); // off: nothing
    server.SetOn(true);
    world.link->Feed(":ann!a@h PRIVMSG #c :!FileServe now\r\n");
    world.link->Feed(":ann!a@h PRIVMSG Me :!fileserve\r\n");
    world.link->Feed(":bob!b@h PRIVMSG #c :!FileServe\r\n");
    QByteArrayList sent;
    ASSERT_TRUE(WaitUntil([&] { return (sent += world.link->TakeLines()).size() >= 4; }))
        << sent.join('|').toStdString();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0], "NOTICE ann :DCC Chat (127.0.0.1)");
    EXPECT_TRUE(sent[1].startsWith("PRIVMSG ann :\x01"
                                   "DCC CHAT chat 2130706433 "));
    EXPECT_TRUE(sent[3].startsWith("PRIVMSG bob :\x01"
                                   "DCC CHAT chat 2130706433 "));
    const quint16 port = quint16(sent[1].mid(sent[1].lastIndexOf(' ') + 1).chopped(1).toUInt());

    QTcpSocket ann;
    ann.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(WaitUntil([&] { return world.client->Chats().FindDccChat("ann") != nullptr; }));
    ann.write("dir\r\n");
    ASSERT_TRUE(WaitUntil([&] { return ann.canReadLine(); }));
    // The served root, fileserver/shared/ of the program folder, is "/" to the peer.
    EXPECT_EQ(ann.readLine(), "\x02/\x02\r\n");

    world.link->events.disconnected(QString());
    EXPECT_FALSE(server.Settings().on);
}

// What the window installs into the core is there while it lives and gone with it: a
// connect after the window closed must not reach its buttons.
TEST(Wiring, TheWindowsConnectionsGoWithIt) {
    FakeLinkClient world;
    Client& client = *world.client;
    auto window = std::make_unique<MainWindow>(client);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(client.Inquiry().BanListChoosers().Count(), 1);
    window.reset();
    EXPECT_EQ(client.Inquiry().BanListChoosers().Count(), 0);
    EXPECT_TRUE(client.Session().Connect("irc.test", "6667", "Test - irc").isEmpty());
}

} // namespace norvu::test

namespace norvu::test {

// Without a stand-in, a sound request is offered by the DCC sends, whose resume answers
// come from the CTCP handling, and the session's end stops them.
TEST(Wiring, FileRequestsAndResumesReachTheSendsWhichEndWithTheSession) {
    FakeLinkClient world;
    ASSERT_TRUE(world.folder.Write("sounds/bell.wav", "RIFF"));
    SoundSettings& sound = world.client->SettingsFile().Values().sound;
    sound.pDefaultSoundPath = world.folder.FilePath("sounds");
    sound.rAccept = true;
    // No pacing: the automatic lane's lines go at once.
    world.Session().SetClock([now = qint64(0)]() mutable { return now += 10000; });
    world.LogIn();
    world.link->TakeLines();
    world.link->Feed(":bob!b@h PRIVMSG Me :!Me bell.wav\r\n");
    DccSends& sends = world.client->DccSendList();
    ASSERT_EQ(sends.LiveCount(), 1);
    const QByteArrayList offer = world.link->TakeLines();
    ASSERT_EQ(offer.size(), 2);
    const QList<QByteArray> words = offer[1].chopped(1).split(' ');
    const QByteArray port = words.value(words.size() - 2);
    EXPECT_TRUE(offer[1].startsWith("PRIVMSG bob :\x01"
                                    "DCC SEND bell.wav 2130706433 "));

    world.link->Feed(":bob!b@h PRIVMSG Me :\x01"
                     "DCC RESUME bell.wav " +
                     port + " 2\x01\r\n");
    EXPECT_EQ(world.link->TakeLines(), (QByteArrayList{"PRIVMSG bob :\x01"
                                                       "DCC ACCEPT bell.wav " +
                                                       port + " 2\x01"}));
    world.link->events.disconnected(QString());
    EXPECT_EQ(sends.LiveCount(), 0);
}

} // namespace norvu::test
