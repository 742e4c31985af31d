// The file server used from irssi on a real ngircd: the keyword brings its chat, the
// greeting and the root's listing; "dir", "cd" and "cd.." move around the tree; every way
// out of the root is refused; "get" sends a file that arrives whole, up to the limit; users
// past the limit get a plain chat.
#include "app/client.h"
#include "chat/chat_registry.h"
#include "dcc/dcc_chats.h"
#include "dcc/file_server.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/chat_lines.h"
#include "support/irc_peer.h"
#include "support/irssi_peer.h"
#include "support/ngircd_server.h"
#include "support/random_bytes.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

class FileServerIrssi : public ::testing::Test {
protected:
    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        NORVU_REQUIRE_IRSSI();
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        folder.Write("norvu.ini", kTestClientSettings);
        folder.Write("fileserver/welcome.txt", "Hello from the norvu file server\n");
        folder.Write("fileserver/shared/Notes.txt", "notes\n");
        folder.Write("fileserver/shared/Sub/Inner.bin", inner);
        QFile::link("/etc", folder.FilePath("fileserver/shared/etc"));
        root = QDir(folder.FilePath("fileserver/shared")).canonicalPath();
        client = std::make_unique<Client>(folder.Path() + "/");
        client->Startup();
        WithoutSendPacing(client->Session());
        ASSERT_TRUE(LogIn(*client, server.Port()));
        client->FileService().SetOn(true);
        ASSERT_TRUE(irssi.Start(server.Port(), QStringLiteral("irs"),
                                {QStringLiteral("/set dcc_autochat_masks *"),
                                 QStringLiteral("/set dcc_autoget on"),
                                 QStringLiteral("/set dcc_download_path ") + inbox.path()}))
            << irssi.Log().toStdString();
    }

    // irssi asks for the file server and takes the chat it is offered.
    Tpickeritem* IrssiConnects() {
        irssi.Command(QStringLiteral("/msg norvutest !FileServe"));
        Tpickeritem* chat = nullptr;
        WaitUntil([&] { return (chat = client->Chats().FindDccChat("irs")) != nullptr; }, 10000);
        return chat;
    }
    // irssi types a line into the chat; our answer is complete once the chat shows its last
    // line (the folder line, or the one answer of "get").
    ::testing::AssertionResult Type(Tpickeritem* chat, const QString& line,
                                    const QString& lastAnswer) {
        const qsizetype before = ChatLines(chat).size();
        irssi.Command(QStringLiteral("/msg =norvutest ") + line);
        if (WaitUntil(
                [&] {
                    const QStringList lines = ChatLines(chat);
                    return lines.size() > before && lines.last() == lastAnswer;
                },
                10000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "after " << line.toStdString() << ":\n"
                                             << Seen(chat);
    }
    // Peers see folders from the served root down, the root being "/".
    QString FolderLine(const QString& path) const {
        QString below = path.mid(root.size());
        if (!below.endsWith(u'/'))
            below += u'/';
        if (!below.startsWith(u'/'))
            below.prepend(u'/');
        return QStringLiteral("<norvutest> ") + below.toLower();
    }
    std::string Seen(Tpickeritem* chat) const {
        return ("ours:\n" + ChatLines(chat).join('\n') + "\nirssi's:\n" + irssi.Log())
            .toStdString();
    }

    const QByteArray inner = RandomBytes(300 * 1000 + 7, 17);
    NgircdServer server;
    TempProgramFolder folder;
    QTemporaryDir inbox; // irssi's download folder
    QString root;
    std::unique_ptr<Client> client;
    IrssiPeer irssi;
};

TEST_F(FileServerIrssi, IrssiBrowsesTheRootAndCannotLeaveIt) {
    client->FileService().Settings().maxGets = 1;
    Tpickeritem* chat = IrssiConnects();
    ASSERT_TRUE(chat) << irssi.Log().toStdString();
    // The greeting and the root's listing reach irssi.
    EXPECT_TRUE(irssi.WaitForLog(QStringLiteral("Hello from the norvu file server"))) << Seen(chat);
    EXPECT_TRUE(irssi.WaitForLog(QStringLiteral("notes.txt - 6"))) << Seen(chat);
    EXPECT_TRUE(irssi.WaitForLog(QStringLiteral("[sub]"))) << Seen(chat);
    EXPECT_FALSE(irssi.Log().contains(QStringLiteral("[etc]")));

    const QString sub = root + QStringLiteral("/Sub");
    ASSERT_TRUE(Type(chat, QStringLiteral("cd SUB"), FolderLine(sub)));
    EXPECT_EQ(chat->fileServer.folder, sub);
    ASSERT_TRUE(Type(chat, QStringLiteral("dir"), FolderLine(sub)));
    EXPECT_TRUE(irssi.WaitForLog(QStringLiteral("inner.bin - 300007"))) << Seen(chat);
    // A name in another case fetches the real file, which arrives whole.
    ASSERT_TRUE(Type(chat, QStringLiteral("get INNER.BIN"),
                     QStringLiteral("<norvutest> Sending inner.bin")));
    QFile arrived(inbox.filePath(QStringLiteral("Inner.bin")));
    EXPECT_TRUE(WaitUntil([&] { return arrived.size() == inner.size(); }, 30000))
        << arrived.size() << "\n"
        << irssi.Screen().toStdString();
    ASSERT_TRUE(arrived.open(QIODevice::ReadOnly));
    EXPECT_EQ(arrived.readAll(), inner);
    ASSERT_TRUE(Type(chat, QStringLiteral("get inner.bin"),
                     QStringLiteral("<norvutest> File Limit Exceeded.")));
    EXPECT_TRUE(irssi.WaitForLog(QStringLiteral("File Limit Exceeded."))) << Seen(chat);
    ASSERT_TRUE(Type(chat, QStringLiteral("cd.."), FolderLine(root)));
    EXPECT_EQ(chat->fileServer.folder, root);

    for (const char* escape :
         {"cd ..", "cd..", "cd sub/../..", "cd /etc", "cd etc", "cd ../../.."}) {
        ASSERT_TRUE(Type(chat, QString::fromLatin1(escape), FolderLine(root)));
        EXPECT_EQ(chat->fileServer.folder, root) << escape;
    }

    // Room for more gets, but none outside the folder.
    client->FileService().Settings().maxGets = 2;
    ASSERT_TRUE(Type(chat, QStringLiteral("get ../../norvu.ini"),
                     QStringLiteral("<norvutest> Can't find ../../norvu.ini")));
    ASSERT_TRUE(Type(chat, QStringLiteral("get etc/passwd"),
                     QStringLiteral("<norvutest> Can't find etc/passwd")));
}

TEST_F(FileServerIrssi, UserPastTheLimitGetsAPlainChat) {
    client->FileService().Settings().maxUsers = 1;
    Tpickeritem* chat = IrssiConnects();
    ASSERT_TRUE(chat) << irssi.Log().toStdString();
    EXPECT_TRUE(irssi.WaitForLog(QStringLiteral("notes.txt - 6"))) << Seen(chat);

    IrcPeer late;
    ASSERT_TRUE(late.Connect(server.Port(), "late"));
    late.Send("PRIVMSG norvutest :!FileServe");
    ASSERT_TRUE(late.WaitFor("DCC CHAT chat ")) << late.Received().toStdString();
    EXPECT_TRUE(client->Status().Lines().contains("Requesting DCC Chat with late...."));
    const QByteArray offer = late.Received().mid(late.Received().indexOf("DCC CHAT chat "));
    const quint16 port = quint16(offer.split(' ').value(4).split('\x01').value(0).toUInt());
    QTcpSocket lateChat;
    lateChat.connectToHost(QHostAddress::LocalHost, port);
    Tpickeritem* plain = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (plain = client->Chats().FindDccChat("late")); }, 10000));
    lateChat.write("dir\r\n");
    ASSERT_TRUE(WaitUntil([&] { return ChatLines(plain).contains("<late> dir"); }, 10000));
    // An answer would have been written with the line; none came.
    QTest::qWait(200);
    EXPECT_EQ(lateChat.bytesAvailable(), 0);
    EXPECT_EQ(client->DccChatList().FileServerChatCount(), 1);
}

} // namespace
} // namespace norvu::test
