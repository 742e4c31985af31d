// CTCP between the real program core and another user on a real ngircd: the answers to
// VERSION and PING, our PING inquiry completed by the peer's reply, and the away text.
#include "app/client.h"
#include "chat/chat_registry.h"
#include "handlers/inquiries.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/chat_lines.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

TEST(CtcpNgircd, RequestsRepliesAndAwayTextWithARealServer) {
    NORVU_REQUIRE_NGIRCD();
    NgircdServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    TempProgramFolder folder;
    folder.Write("norvu.ini",
                 QByteArray(kTestClientSettings) + "[MESSAGES]\nversion=old text\nxversion=1\n");
    Client client(folder.Path() + "/");
    client.Startup();
    IrcSession& session = client.Session();
    WithoutSendPacing(session);
    ASSERT_TRUE(LogIn(client, server.Port()));

    IrcPeer peer;
    ASSERT_TRUE(peer.Connect(server.Port(), "Peer"));

    // The reply text is read when the request comes, not at start-up.
    client.SettingsFile().Values().messages.version = QStringLiteral("Norvu \u0081test");
    peer.Send("PRIVMSG norvutest :\x01VERSION\x01");
    EXPECT_TRUE(peer.WaitFor("NOTICE Peer :\x01VERSION Norvu \x02test\x01"))
        << peer.Received().toStdString();

    peer.Send("PRIVMSG norvutest :\x01PING 12 \xe9\xff\x01");
    EXPECT_TRUE(peer.WaitFor("NOTICE Peer :\x01PING 12 \xe9\xff\x01"));

    Tpickeritem* chat = client.Chats().OpenPrivateChat("peer", "");
    client.Inquiry().AskPing("peer", "display", chat);
    ASSERT_TRUE(peer.WaitFor("PRIVMSG Peer :\x01PING "));
    const QByteArray received = peer.Received();
    const qsizetype start = received.lastIndexOf("\x01PING ");
    const QByteArray body =
        received.mid(start + 1, received.indexOf('\x01', start + 1) - start - 1);
    peer.Send("NOTICE norvutest :\x01" + body + "\x01");
    EXPECT_TRUE(WaitUntil([&] {
        return !ChatLines(chat)
                    .filter(QRegularExpression("^\\*\\*\\* peer Ping is \\d+ secs\\.$"))
                    .isEmpty();
    })) << ChatLines(chat).join("\n").toStdString();

    session.Settings().xaway = true;
    session.Settings().away = QStringLiteral("out for lunch");
    peer.Send("PRIVMSG norvutest :first");
    peer.Send("PRIVMSG norvutest :second");
    ASSERT_TRUE(WaitUntil([&] { return ChatLines(chat).contains("<Peer> second"); }))
        << ChatLines(chat).join("\n").toStdString();
    EXPECT_TRUE(ChatLines(chat).contains("<Peer> first"));
    // A line of our own after both answers had their chance, so the count is final.
    session.SendServerLine("PRIVMSG Peer :marker");
    ASSERT_TRUE(peer.WaitFor(":marker"));
    EXPECT_EQ(peer.Received().count("PRIVMSG Peer :out for lunch"), 1);
}

} // namespace
} // namespace norvu::test
