// Talking through the real chat entry on a real ngircd: what the user types in a channel
// window reaches the other user as the right protocol line and shows in our chat; the
// other user's CTCP requests in a channel we share are answered.
#include "talk_harness.h"

namespace norvu::test {
namespace {

TEST_F(TalkNgircdTest, TypedLinesReachThePeerAndShowInTheChat) {
    Tpickeritem* room = JoinWithPeer(channel);
    ASSERT_NE(room, nullptr);
    struct Case {
        QString typed;
        QByteArray peerGets; // the end of the line the peer receives
        QString chatShows;
    };
    // Typed text leaves as UTF-8.
    const QString word = QStringLiteral("grüße");
    const Case cases[] = {
        {"hello room", "PRIVMSG " + channel + " :hello room", "<" + nick + "> hello room"},
        {word, "PRIVMSG " + channel + " :" + word.toUtf8(), "<" + nick + "> " + word},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(room, c.typed);
        EXPECT_TRUE(WaitForPeer(c.peerGets + "\r\n"));
        EXPECT_TRUE(WaitForChatLine(room, c.chatShows));
        EXPECT_TRUE(EntryText(room).isEmpty());
    }
}

// A text longer than one line goes in several lines that the server relays uncut.
TEST_F(TalkNgircdTest, LongTextsArriveWholeInSeveralLines) {
    Tpickeritem* room = JoinWithPeer(channel);
    ASSERT_NE(room, nullptr);
    QStringList words;
    for (int i = 0; i < 150; ++i)
        words.append(QStringLiteral("word%1").arg(i, 3, 10, QLatin1Char('0')));
    struct Case {
        QString command; // typed in front of the text
        QByteArray target;
        QByteArray frame; // around each piece
    };
    const Case cases[] = {
        {"", channel, ""},
        {"/msg " + peerNick + " ", peerNick, ""},
        {"/me ", channel,
         "\x01"
         "ACTION "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        const QString text = words.join(' ') + " last" + QString::number(&c - cases);
        const qsizetype from = peer.Received().size();
        Type(room, c.command + text);
        ASSERT_TRUE(WaitForPeer(text.section(' ', -1).toUtf8()));
        QByteArrayList pieces;
        for (const QByteArray& line : peer.Received().mid(from).split('\n')) {
            const QByteArray head = " PRIVMSG " + c.target + " :";
            if (!line.contains(head))
                continue;
            QByteArray body = line.mid(line.indexOf(head) + head.size()).chopped(1); // CR
            EXPECT_TRUE(body.startsWith(c.frame)) << body.toStdString();
            body = body.mid(c.frame.size());
            if (!c.frame.isEmpty()) {
                EXPECT_TRUE(body.endsWith('\x01')) << body.toStdString();
                body.chop(1);
            }
            pieces.append(body);
        }
        EXPECT_GE(pieces.size(), 3);
        EXPECT_EQ(QString::fromUtf8(pieces.join(' ')).simplified(), text);
    }
    EXPECT_FALSE(peer.Received().contains("[CUT]"));
}

TEST_F(TalkNgircdTest, ColourKeyArrivesAsTheColourCode) {
    Tpickeritem* room = JoinWithPeer(channel);
    ASSERT_NE(room, nullptr);
    TypeKey(room, Qt::Key_K, Qt::ControlModifier);
    Type(room, "4,1hi");
    EXPECT_TRUE(WaitForPeer("PRIVMSG " + channel + " :\x03" + "4,1hi\r\n"));
    EXPECT_TRUE(WaitForChatLine(room, "<" + nick + "> hi"));
}

TEST_F(TalkNgircdTest, PeerCtcpRequestsAreAnsweredAndActionsShown) {
    Tpickeritem* room = JoinWithPeer(channel);
    ASSERT_NE(room, nullptr);
    const QByteArray ctcp = "\x01";
    const QByteArray toUs = "PRIVMSG " + nick + " :" + ctcp;
    // Replies go to the sender's nick in lower case.
    const QByteArray replyTo = "NOTICE " + peerNick.toLower() + " :" + ctcp;

    peer.Send(toUs + "VERSION" + ctcp);
    EXPECT_TRUE(WaitForSent(replyTo + "VERSION " + kVersionReply + ctcp));
    EXPECT_TRUE(WaitForPeer(" :" + ctcp + "VERSION " + kVersionReply + ctcp + "\r\n"));

    peer.Send(toUs + "TIME" + ctcp);
    EXPECT_TRUE(WaitForPeer(" :" + ctcp + "TIME "));

    // An action in the channel shows in our chat.
    peer.Send("PRIVMSG " + channel + " :" + ctcp + "ACTION dances" + ctcp);
    EXPECT_TRUE(WaitForChatLine(room, "*" + peerNick + " dances"));
}

} // namespace
} // namespace norvu::test
