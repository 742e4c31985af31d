// Files received from weechat on a real ngircd by the real program core: a whole file
// byte for byte, and a resumed one that continues a partial copy made beforehand.
#include "app/client.h"
#include "dcc/dcc_receives.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"
#include "support/weechat_peer.h"

#include <QRandomGenerator>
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

QByteArray RandomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(11);
    for (char& c : bytes)
        c = char(generator.generate());
    return bytes;
}

class DccFilePeers : public ::testing::Test {
protected:
    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        if (!WeechatPeer::Available())
            GTEST_SKIP() << "weechat-headless is not installed";
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    }

    // Logs in with the inbound-file choice given, weechat joins the server as "wee".
    void Start(int fileInboundAction) {
        folder.Write("norvu.ini", QByteArray(kTestClientSettings) + "[DCC]\nfileinboundaction=" +
                                      QByteArray::number(fileInboundAction) + "\n");
        client = std::make_unique<Client>(folder.Path() + "/");
        client->Startup();
        WithoutSendPacing(client->Session());
        ASSERT_TRUE(LogIn(*client, server.Port()));
        ASSERT_TRUE(weechat.Start(server.Port(), QStringLiteral("wee")));
        IrcPeer probe;
        ASSERT_TRUE(probe.Connect(server.Port(), "probe"));
        ASSERT_TRUE(WaitUntil(
            [&] {
                probe.Send("ISON wee");
                return probe.WaitFor(" 303 probe :wee", 500);
            },
            15000));
    }
    // weechat offers a file of its own folder to us.
    QString Offer(const QString& name, const QByteArray& bytes) {
        const QString path = outbox.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        weechat.Command(QStringLiteral("irc.server.t"),
                        QStringLiteral("/dcc send norvutest ") + path);
        return path;
    }
    QString Status() { return client->DccReceiveList().Rows().value(0).status; }
    bool WaitForDone() {
        return WaitUntil([&] { return Status() == u"Done."; }, 20000);
    }

    NgircdServer server;
    TempProgramFolder folder;
    QTemporaryDir outbox;
    std::unique_ptr<Client> client;
    WeechatPeer weechat;
};

TEST_F(DccFilePeers, WeechatsFileArrivesWhole) {
    Start(0);
    const QByteArray bytes = RandomBytes(3 * 1024 * 1024 + 5);
    Offer(QStringLiteral("photo.jpg"), bytes);
    ASSERT_TRUE(WaitForDone()) << Status().toStdString();
    EXPECT_EQ(folder.Read(QStringLiteral("Received Files/photo.jpg")), bytes);
}

TEST_F(DccFilePeers, APartialCopyIsResumedFromWeechat) {
    const QByteArray bytes = RandomBytes(2 * 1024 * 1024 + 999);
    const qsizetype part = 700 * 1000;
    // What an interrupted first attempt left behind, marked: a resume keeps it as it is,
    // a receive from the start would not.
    QByteArray kept = bytes.left(part);
    kept[0] = char(~bytes[0]);
    folder.Write(QStringLiteral("Received Files/song.ogg"), kept);
    Start(1);
    AnsweringPrompt prompt(DccFileAnswer::Resume);
    client->SetDccFilePrompt(&prompt);
    Offer(QStringLiteral("song.ogg"), bytes);
    ASSERT_TRUE(WaitForDone()) << Status().toStdString();
    EXPECT_EQ(prompt.asked, QStringList{"song.ogg"});
    EXPECT_EQ(folder.Read(QStringLiteral("Received Files/song.ogg")), kept + bytes.mid(part));
    client->SetDccFilePrompt(nullptr);
}

} // namespace
} // namespace norvu::test
