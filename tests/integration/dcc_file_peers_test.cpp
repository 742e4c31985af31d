// Files received from weechat and irssi on a real ngircd by the real program core: a whole
// file byte for byte (irssi's with blanks in its name), and resumed ones that continue a
// partial copy made beforehand.
#include "app/client.h"
#include "dcc/dcc_receives.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/irc_peer.h"
#include "support/irssi_peer.h"
#include "support/ngircd_server.h"
#include "support/random_bytes.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"
#include "support/weechat_peer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Answers every question with one answer, into the received-files folder.
class AnsweringPrompt final : public DccFilePrompt {
public:
    explicit AnsweringPrompt(DccFileAnswer answer) : answer_(answer) {}
    void AskDccFile(const DccFileQuestion& question, Done done) override {
        asked.append(question.fileName);
        done(answer_, question.folder);
    }
    QStringList asked;

private:
    DccFileAnswer answer_;
};

// What an interrupted first attempt left behind, marked: a resume keeps it as it is, a
// receive from the start would not.
QByteArray MarkedPart(const QByteArray& bytes, qsizetype size) {
    QByteArray part = bytes.left(size);
    part[0] = char(~bytes[0]);
    return part;
}

class DccFilePeers : public ::testing::Test {
protected:
    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    }

    // Logs in with the inbound-file choice given; the peer joins the server as peerNick.
    void Start(int fileInboundAction, const QByteArray& peerNick,
               const std::function<bool(quint16)>& startPeer) {
        folder.Write("norvu.ini", QByteArray(kTestClientSettings) + "[DCC]\nfileinboundaction=" +
                                      QByteArray::number(fileInboundAction) + "\n");
        client = std::make_unique<Client>(folder.Path() + "/");
        client->Startup();
        WithoutSendPacing(client->Session());
        ASSERT_TRUE(LogIn(*client, server.Port()));
        ASSERT_TRUE(startPeer(server.Port()));
        IrcPeer probe;
        ASSERT_TRUE(probe.Connect(server.Port(), "probe"));
        ASSERT_TRUE(WaitUntil(
            [&] {
                probe.Send("ISON " + peerNick);
                return probe.WaitFor(" 303 probe :" + peerNick, 500);
            },
            15000));
    }
    // A file of the peer's folder, for it to offer.
    QString Outgoing(const QString& name, const QByteArray& bytes) {
        QFile file(outbox.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return file.fileName();
    }
    QString Status() { return client->DccReceiveList().Rows().value(0).status; }
    bool WaitForDone(int rows = 1) {
        return WaitUntil(
            [&] { return client->DccReceiveList().Rows().size() == rows && Status() == u"Done."; },
            20000);
    }
    QByteArray Received(const QString& name) const {
        return folder.Read(QStringLiteral("Received Files/") + name);
    }

    NgircdServer server;
    TempProgramFolder folder;
    QTemporaryDir outbox;
    std::unique_ptr<Client> client;
    WeechatPeer weechat;
    IrssiPeer irssi;
};

TEST_F(DccFilePeers, WeechatsFileArrivesWhole) {
    NORVU_REQUIRE_WEECHAT();
    Start(0, "wee", [&](quint16 port) { return weechat.Start(port, QStringLiteral("wee")); });
    const QByteArray bytes = RandomBytes(3 * 1024 * 1024 + 5, 11);
    weechat.Command(QStringLiteral("irc.server.t"),
                    QStringLiteral("/dcc send norvutest ") + Outgoing("photo.jpg", bytes));
    ASSERT_TRUE(WaitForDone()) << Status().toStdString();
    EXPECT_EQ(Received(QStringLiteral("photo.jpg")), bytes);
}

TEST_F(DccFilePeers, APartialCopyIsResumedFromWeechat) {
    NORVU_REQUIRE_WEECHAT();
    const QByteArray bytes = RandomBytes(2 * 1024 * 1024 + 999, 11);
    const QByteArray kept = MarkedPart(bytes, 700 * 1000);
    folder.Write(QStringLiteral("Received Files/song.ogg"), kept);
    Start(1, "wee", [&](quint16 port) { return weechat.Start(port, QStringLiteral("wee")); });
    AnsweringPrompt prompt(DccFileAnswer::Resume);
    client->SetDccFilePrompt(&prompt);
    weechat.Command(QStringLiteral("irc.server.t"),
                    QStringLiteral("/dcc send norvutest ") + Outgoing("song.ogg", bytes));
    ASSERT_TRUE(WaitForDone()) << Status().toStdString();
    EXPECT_EQ(prompt.asked, QStringList{"song.ogg"});
    EXPECT_EQ(Received(QStringLiteral("song.ogg")), kept + bytes.mid(kept.size()));
    client->SetDccFilePrompt(nullptr);
}

TEST_F(DccFilePeers, IrssisNameWithBlanksArrivesWholeAndAPartialCopyIsResumed) {
    NORVU_REQUIRE_IRSSI();
    const QByteArray whole = RandomBytes(1024 * 1024 + 3, 11);
    const QByteArray resumed = RandomBytes(1500 * 1000, 11);
    const QByteArray kept = MarkedPart(resumed, 500 * 1000);
    folder.Write(QStringLiteral("Received Files/second part.bin"), kept);
    Start(1, "irs", [&](quint16 port) { return irssi.Start(port, QStringLiteral("irs")); });
    // irssi reads several names, so one with blanks goes in quotes; it quotes it in its offer.
    const auto offer = [&](const QString& name, const QByteArray& bytes) {
        irssi.Command(QStringLiteral("/dcc send norvutest \"") + Outgoing(name, bytes) + u'"');
    };

    AnsweringPrompt accept(DccFileAnswer::Accept);
    client->SetDccFilePrompt(&accept);
    offer(QStringLiteral("my notes.txt"), whole);
    ASSERT_TRUE(WaitForDone()) << Status().toStdString() << irssi.Screen().toStdString();
    EXPECT_EQ(accept.asked, QStringList{"my notes.txt"});
    EXPECT_EQ(Received(QStringLiteral("my notes.txt")), whole);

    AnsweringPrompt resume(DccFileAnswer::Resume);
    client->SetDccFilePrompt(&resume);
    offer(QStringLiteral("second part.bin"), resumed);
    ASSERT_TRUE(WaitForDone(2)) << Status().toStdString() << irssi.Screen().toStdString();
    EXPECT_EQ(Received(QStringLiteral("second part.bin")), kept + resumed.mid(kept.size()));
    client->SetDccFilePrompt(nullptr);
}

} // namespace
} // namespace norvu::test
