// Typed text on a real ngircd, watched by a second client: a long line arrives whole in
// several messages, and an away message of several words is what others see.
#include "app/client.h"
#include "chat/chat_registry.h"
#include "handlers/entry_sender.h"
#include "ngircd_login.h"
#include "session/raw_data.h"
#include "session/session.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// The texts of the PRIVMSG lines to target the peer has received, in order.
QList<QByteArray> MessagesTo(const QByteArray& received, const QByteArray& target) {
    const QByteArray marker = " PRIVMSG " + target + " :";
    QList<QByteArray> texts;
    for (const QByteArray& line : received.split('\n')) {
        const qsizetype at = line.indexOf(marker);
        if (at >= 0)
            texts.append(line.mid(at + marker.size()).chopped(line.endsWith('\r') ? 1 : 0));
    }
    return texts;
}

TEST(EntryNgircd, LongLinesArriveWholeAndAwayKeepsEveryWord) {
    NORVU_REQUIRE_NGIRCD();
    NgircdServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    TempProgramFolder folder;
    folder.Write("norvu.ini", kTestClientSettings);
    Client client(folder.Path() + "/");
    client.Startup();
    client.Raw().SetShowRawData(true);
    QStringList raw;
    QObject::connect(&client.Raw(), &RawData::LineShown,
                     [&](const QString& text, bool) { raw.append(text); });
    ASSERT_TRUE(LogIn(client, server.Port()));

    IrcPeer peer;
    ASSERT_TRUE(peer.Connect(server.Port(), "peer"));
    peer.Send("JOIN #room");
    ASSERT_TRUE(peer.WaitFor(" 366 "));
    client.Chats().JoinChannel("#room");
    ASSERT_TRUE(peer.WaitFor(":norvutest!"));
    // The peer may see the JOIN before our client does: wait for the chat it opens.
    Tpickeritem* room = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (room = client.Chats().FindChannelChat("#room")) != nullptr;
    })) << "the JOIN did not open the channel chat";

    // The last character is found nowhere else: its arrival ends the wait.
    const QString text =
        QString::fromUtf8("Grüße aus Köln € 😀 ").repeated(60) + QString::fromUtf8("¶");
    client.Entry().Enter(*room, text);
    ASSERT_TRUE(peer.WaitFor("\xc2\xb6\r\n", 20000)) << peer.Received().right(600).toStdString();
    QByteArray joined;
    for (const QByteArray& piece : MessagesTo(peer.Received(), "#room"))
        joined += piece;
    EXPECT_EQ(joined, text.toUtf8());
    EXPECT_GT(MessagesTo(peer.Received(), "#room").size(), 3);

    client.Session().Settings().away = QStringLiteral("gone for a long lunch");
    client.Entry().SetAway(true);
    // The server's answer to our AWAY (behind the paced lines) before the peer asks.
    ASSERT_TRUE(WaitUntil([&] { return !raw.filter(" 306 ").isEmpty(); }, 10000));
    peer.Send("WHOIS norvutest");
    ASSERT_TRUE(peer.WaitFor(" 301 "));
    EXPECT_TRUE(peer.Received().contains("norvutest :gone for a long lunch"))
        << peer.Received().right(300).toStdString();
}

} // namespace
} // namespace norvu::test
