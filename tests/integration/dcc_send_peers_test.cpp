// Files sent to weechat and irssi on a real ngircd by the real program core: byte for byte,
// a name with blanks arriving under the name it was offered with, and resumes each peer asks
// for itself because it holds a partial copy made beforehand.
#include "app/client.h"
#include "dcc/dcc_sends.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/irssi_peer.h"
#include "support/ngircd_server.h"
#include "support/random_bytes.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"
#include "support/weechat_peer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

class DccSendPeers : public ::testing::Test {
protected:
    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    }

    // Logs in; the peer joins the server as peerNick.
    void Start(const QByteArray& peerNick, const std::function<bool(quint16)>& startPeer) {
        folder.Write("norvu.ini", kTestClientSettings);
        client = std::make_unique<Client>(folder.Path() + "/");
        client->Startup();
        WithoutSendPacing(client->Session());
        ASSERT_TRUE(LogIn(*client, server.Port()));
        ASSERT_TRUE(startPeer(server.Port()));
        ASSERT_TRUE(WaitForNick(server.Port(), peerNick));
    }
    // A file of ours, to offer.
    void Outgoing(const QString& name, const QByteArray& bytes) {
        QFile file(outbox.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    // What the peer already holds of a file.
    void Partial(const QString& name, const QByteArray& bytes) {
        QFile file(inbox.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    QByteArray Arrived(const QString& name) const {
        QFile file(inbox.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // For a failure's message: what the peer's folder holds.
    std::string Inbox() const {
        QString listing;
        for (const QFileInfo& file : QDir(inbox.path()).entryInfoList(QDir::Files))
            listing += QStringLiteral(" %1 (%2)").arg(file.fileName()).arg(file.size());
        return listing.toStdString();
    }
    DccSends& Sends() { return client->DccSendList(); }
    QString Status() { return Sends().Rows().value(0).status; }
    // The newest row ends "Done." and the peer's copy has the size it should.
    bool WaitForDone(const QString& arrivedName, qsizetype size) {
        return WaitUntil(
            [&] {
                return Status() == u"Done." &&
                       QFileInfo(inbox.filePath(arrivedName)).size() == size;
            },
            30000);
    }

    NgircdServer server;
    TempProgramFolder folder;
    QTemporaryDir outbox;
    QTemporaryDir inbox; // the peer's download folder
    std::unique_ptr<Client> client;
    WeechatPeer weechat;
    IrssiPeer irssi;
};

TEST_F(DccSendPeers, WeechatGetsAFileWithBlanksWholeAndResumesAPartialCopy) {
    NORVU_REQUIRE_WEECHAT();
    Start("wee", [&](quint16 port) { return weechat.Start(port, QStringLiteral("wee")); });
    for (const QString& setting : {QStringLiteral("xfer.file.auto_accept_files on"),
                                   QStringLiteral("xfer.file.auto_resume on"),
                                   QStringLiteral("xfer.file.use_nick_in_filename off"),
                                   QStringLiteral("xfer.file.download_path ") + inbox.path()})
        weechat.Command(QStringLiteral("irc.server.t"), QStringLiteral("/set ") + setting);

    const QByteArray whole = RandomBytes(3 * 1024 * 1024 + 5, 1);
    Outgoing(QStringLiteral("holiday photo.jpg"), whole);
    Sends().StartSend("wee", QStringLiteral("holiday photo.jpg"), outbox.path());
    ASSERT_TRUE(WaitForDone(QStringLiteral("holiday_photo.jpg"), whole.size()))
        << Status().toStdString() << Inbox();
    EXPECT_EQ(Arrived(QStringLiteral("holiday_photo.jpg")), whole);

    const QByteArray resumed = RandomBytes(2 * 1024 * 1024 + 999, 2);
    QByteArray kept = resumed.left(700 * 1000);
    kept[0] = char(~kept[0]); // a resume keeps it, a send from the start would not
    // weechat resumes only what it left unfinished, under its temporary suffix.
    Partial(QStringLiteral("song.ogg.part"), kept);
    Outgoing(QStringLiteral("song.ogg"), resumed);
    Sends().StartSend("wee", QStringLiteral("song.ogg"), outbox.path());
    ASSERT_TRUE(WaitForDone(QStringLiteral("song.ogg"), resumed.size()))
        << Status().toStdString() << Inbox();
    EXPECT_EQ(Arrived(QStringLiteral("song.ogg")), kept + resumed.mid(kept.size()));
}

TEST_F(DccSendPeers, IrssiGetsAFileWithBlanksWholeAndResumesAPartialCopy) {
    NORVU_REQUIRE_IRSSI();
    Start("irs", [&](quint16 port) {
        return irssi.Start(port, QStringLiteral("irs"),
                           {QStringLiteral("/set dcc_autoget on"),
                            QStringLiteral("/set dcc_autoresume on"),
                            QStringLiteral("/set dcc_download_path ") + inbox.path()});
    });

    const QByteArray whole = RandomBytes(1024 * 1024 + 3, 3);
    Outgoing(QStringLiteral("my notes.txt"), whole);
    Sends().StartSend("irs", QStringLiteral("my notes.txt"), outbox.path());
    ASSERT_TRUE(WaitForDone(QStringLiteral("my_notes.txt"), whole.size()))
        << Status().toStdString() << Inbox() << irssi.Screen().toStdString();
    EXPECT_EQ(Arrived(QStringLiteral("my_notes.txt")), whole);

    const QByteArray resumed = RandomBytes(1500 * 1000, 4);
    QByteArray kept = resumed.left(500 * 1000);
    kept[0] = char(~kept[0]);
    Partial(QStringLiteral("second.bin"), kept);
    Outgoing(QStringLiteral("second.bin"), resumed);
    Sends().StartSend("irs", QStringLiteral("second.bin"), outbox.path());
    ASSERT_TRUE(WaitForDone(QStringLiteral("second.bin"), resumed.size()))
        << Status().toStdString() << Inbox() << irssi.Screen().toStdString();
    EXPECT_EQ(Arrived(QStringLiteral("second.bin")), kept + resumed.mid(kept.size()));
}

} // namespace
} // namespace norvu::test
