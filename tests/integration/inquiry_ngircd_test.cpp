// Inquiries typed into a channel window on a real ngircd: the whole whois answer, the
// other user's answers to PING and TIME, and our own client answering our VERSION, each
// written into the chat they were typed in.
#include "talk_harness.h"

namespace norvu::test {
namespace {

using InquiryNgircdTest = TalkNgircdTest;

// The chat's lines from the first one equal to first on.
QStringList LinesFrom(Tpickeritem* chat, const QString& first) {
    const QStringList lines = ChatLines(chat);
    const qsizetype start = lines.indexOf(first);
    return start < 0 ? QStringList() : lines.mid(start);
}

TEST_F(InquiryNgircdTest, WhoisAnswerIsWrittenIntoTheChat) {
    Tpickeritem* room = JoinWithPeer(channel);
    ASSERT_NE(room, nullptr);
    // Asked in other letter case than the server's: the answer still finds its inquiry.
    const QString asked = QString::fromUtf8(peerNick.toLower());
    Type(room, "/whois " + asked);
    ASSERT_TRUE(WaitForSent("WHOIS " + peerNick.toLower()));
    ASSERT_TRUE(WaitForChatLine(room, "*******************************"));
    const QStringList lines =
        LinesFrom(room, "********  Who Is Response For " + asked + "  ********");
    ASSERT_EQ(lines.size(), 7) << ChatLines(room).join('\n').toStdString();
    EXPECT_EQ(lines[1], "*** " + asked + " is ~" + peerNick + "@127.0.0.1");
    EXPECT_EQ(lines[2], "*** " + asked + "'s Name is peer.");
    EXPECT_EQ(lines[3], "*** " + asked + " is connected to irc.test.local :test server.");
    EXPECT_TRUE(lines[4].startsWith("*** " + asked + " has been idle for ") &&
                lines[4].endsWith(" secs."))
        << lines[4].toStdString();
    EXPECT_EQ(lines[5], "*** " + asked + " is on: " + channel);
    EXPECT_EQ(client->Inquiry().Count(), 0);
}

TEST_F(InquiryNgircdTest, PeerAnswersPingAndTime) {
    Tpickeritem* room = JoinWithPeer(channel);
    ASSERT_NE(room, nullptr);
    const QByteArray toUs = "NOTICE " + nick + " :\x01";

    Type(room, "/ping " + peerNick);
    const QByteArray ping = PeerLineWith(" :\x01PING ");
    ASSERT_FALSE(ping.isEmpty()) << peer.Received().toStdString();
    // Answered as a client does: the body comes back unchanged.
    const QByteArray body = ping.mid(ping.indexOf("\x01PING ") + 1).chopped(1);
    peer.Send(toUs + body + "\x01");
    const QString pingLine = "*** " + peerNick + " Ping is ";
    ASSERT_TRUE(WaitUntil([&] { return ChatLines(room).filter(pingLine).size() == 1; }))
        << ChatLines(room).join('\n').toStdString();
    const QString answer = ChatLines(room).filter(pingLine).first();
    EXPECT_TRUE(answer == pingLine + "0 secs." || answer == pingLine + "1 secs.")
        << answer.toStdString();

    Type(room, "/time " + peerNick);
    ASSERT_TRUE(WaitForPeer(" :\x01TIME\x01\r\n"));
    peer.Send(toUs + "TIME Sat Dec 12 21:00:00 2026\x01");
    EXPECT_TRUE(WaitForChatLine(room, "*** " + peerNick + " Time is Sat Dec 12 21:00:00 2026"));
    EXPECT_EQ(client->Inquiry().Count(), 0);
}

TEST_F(InquiryNgircdTest, OurOwnVersionIsAnsweredByUs) {
    Tpickeritem* room = JoinWithPeer(channel);
    ASSERT_NE(room, nullptr);
    Type(room, "/version " + nick);
    EXPECT_TRUE(WaitForChatLine(room, "*** " + nick + " is using " + kVersionReply));
    EXPECT_EQ(client->Inquiry().Count(), 0);
}

} // namespace
} // namespace norvu::test
