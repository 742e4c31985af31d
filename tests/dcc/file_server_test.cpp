// The file server's commands over a chat, against a real folder tree with links out of it,
// mixed-case names and the program folder beside the served one.
#include "dcc/file_server.h"

#include "chat/chat_fixture.h"
#include "interfaces/dcc_chat_writer.h"
#include "interfaces/dcc_file_offerer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace norvu;
using namespace norvu::test;

namespace {

// Collects every byte the file server writes to the chat, so tests can compare its answers line by
// line.
class RecordingConnection final : public DccChatWriter {
public:
    void WriteDccChat(Tpickeritem&, const QByteArray& bytes) override { written += bytes; }
    // The lines written since the last call, each of which must end in CR LF.
    QByteArrayList TakeLines() {
        // exchange empties the buffer, so each call returns only what was written since the
        // previous call.
        QByteArrayList lines = std::exchange(written, {}).split('\n');
        // Splitting text that ends in LF leaves an empty last piece; an unterminated tail would be
        // dropped here as well.
        lines.removeLast(); // after the last LF
        for (QByteArray& line : lines) {
            // Every line must end in CR; the CR is then chopped so expectations hold the bare
            // text.
            EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
            line.chop(1);
        }
        return lines;
    }
    QByteArray written;
};

// Records each offer as "nick path" so tests can check exactly which real file, with its real
// case, was offered.
class RecordingOfferer final : public DccFileOfferer {
public:
    void OfferFile(const QByteArray& nick, const QString& fileName,
                   const QString& folder) override {
        offers.append(QString::fromUtf8(nick) + u' ' + QDir(folder).filePath(fileName));
    }
    QStringList offers;
};

// outer/home/ is the program folder, outer/home/fileserver/shared/ the default root:
//   Readme.TXT, readme.txt, notes.txt, Music/song.mp3, sub/deeper/, .secret, a FIFO, and
//   links out: etc -> /etc, passwd -> /etc/passwd, loop -> the root itself.
class FileServerTest : public ChatFixture {
protected:
    FileServerTest() {
        // The canonical path is used so expected paths match the resolved folders the server
        // reports, even if the temporary folder lies under a link.
        home = QDir(outer.path()).canonicalPath() + QStringLiteral("/home/");
        shared = home + QStringLiteral("fileserver/shared/");
        QDir().mkpath(shared + QStringLiteral("Music"));
        QDir().mkpath(shared + QStringLiteral("sub/deeper"));
        Put(home + QStringLiteral("norvu.ini"), "[Setup]\n");
        Put(shared + QStringLiteral("Readme.TXT"), "upper");
        Put(shared + QStringLiteral("readme.txt"), "lower!");
        Put(shared + QStringLiteral("notes.txt"), "123");
        Put(shared + QStringLiteral("Music/song.mp3"), "la la la la");
        Put(shared + QStringLiteral(".secret"), "hidden");
        ::mkfifo(QFile::encodeName(shared + QStringLiteral("pipe")).constData(), 0600);
        QFile::link(QStringLiteral("/etc"), shared + QStringLiteral("etc"));
        QFile::link(QStringLiteral("/etc/passwd"), shared + QStringLiteral("passwd"));
        // This link points back at the served root, so cd into it has to land on the root.
        QFile::link(shared, shared + QStringLiteral("sub/loop"));
        // Only the program folder is passed in; the served root is derived from it unless the
        // settings name another.
        server = std::make_unique<FileServer>(registry, status, this->FixtureNick(), offerer, home);
        server->SetOn(true);
        // The chat comes from the fixture's registry, and every command below runs against it.
        chat = registry.OpenDccChatIn("Peer", nullptr, nullptr);
    }

    // The member named server hides the fixture's, so the qualified name reaches the fixture's
    // nick source.
    const OwnNickSource& FixtureNick() { return ChatFixture::server; }
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Peers see folders from the served root down: path is a folder below shared/.
    QByteArray FolderLine(const QString& path) const { return Shown(path.mid(shared.size())); }
    // The folder gets a leading and trailing slash, is lower-cased and wrapped in \x02; an empty
    // string gives the root line "\x02/\x02".
    static QByteArray Shown(const QString& belowRoot) {
        QString folder = u'/' + belowRoot;
        if (!folder.endsWith(u'/'))
            folder += u'/';
        return "\x02" + folder.toLower().toUtf8() + "\x02";
    }
    QByteArray Root() const { return FolderLine(shared); }
    // Runs one command line and returns only the lines written in answer to it.
    QByteArrayList Run(const QByteArray& line) {
        server->HandleFileServerCommand(line, *chat, connection);
        return connection.TakeLines();
    }

    QTemporaryDir outer;
    QString home;
    QString shared;
    RecordingConnection connection;
    RecordingOfferer offerer;
    std::unique_ptr<FileServer> server;
    Tpickeritem* chat = nullptr;
};

TEST_F(FileServerTest, ConnectingPeerIsGreetedAndShownTheRoot) {
    // a-first.txt sorts before welcome.txt, which is what makes it the fallback greeting later on.
    Put(home + QStringLiteral("fileserver/a-first.txt"), "First greeting\n");
    Put(home + QStringLiteral("fileserver/welcome.txt"), "Hello there,\r\nhave a look around.\n");

    server->Settings().greetFile = QStringLiteral("welcome.txt");
    server->StartFileServerChat(*chat, connection);
    // Folders come first in brackets with one leading space, then files with two spaces, each
    // lower-cased with its size in bytes: Readme.TXT holds 5 bytes and readme.txt 6. The dot file,
    // the pipe and the links out are not listed.
    const QByteArrayList root = {
        Root(), " [music]", " [sub]", "  notes.txt - 3", "  readme.txt - 5", "  readme.txt - 6",
        Root()};
    // The greeting is split on both CR LF and LF, and each part is sent as its own line ahead of
    // the listing.
    EXPECT_EQ(connection.TakeLines(),
              (QByteArrayList{"Hello there,", "have a look around."} + root));
    // Our own lines in the chat, the folder in bold (the codes are not part of the text).
    EXPECT_EQ(Lines(chat).first(), "<Me> Hello there,");
    // The root is "/" to the peer: nothing of the user's folders above it shows.
    EXPECT_EQ(Lines(chat).at(2), "<Me> /");

    // A greet file chosen that is gone: the first one.
    server->Settings().greetFile = QStringLiteral("gone.txt");
    // With the chosen greet file gone, the first file of the folder is sent instead.
    server->StartFileServerChat(*chat, connection);
    EXPECT_EQ(connection.TakeLines(), (QByteArrayList{"First greeting"} + root));
}

TEST_F(FileServerTest, WithoutGreetFileTheChatStaysQuietButCommandsWork) {
    server->StartFileServerChat(*chat, connection);
    EXPECT_TRUE(connection.TakeLines().isEmpty());
    // Silence at start does not disable the server: cd still answers with the new folder.
    EXPECT_EQ(Run("cd sub"), QByteArrayList{FolderLine(shared + "sub")});
}

TEST_F(FileServerTest, InvalidRootIsReportedAfterTheGreeting) {
    Put(home + QStringLiteral("fileserver/welcome.txt"), "Hi\n");
    server->Settings().rootFolder = outer.path() + QStringLiteral("/nowhere");
    server->StartFileServerChat(*chat, connection);
    EXPECT_EQ(connection.TakeLines(), QByteArrayList{"Hi"});
    // The greeting still goes out, then the bad root is reported on the status line, not to the
    // peer.
    EXPECT_EQ(status.Last(), "Can't start FileServer - Invalid Root Folder.");
    EXPECT_TRUE(Run("dir").isEmpty());
    // With no valid root there is no served folder, so commands like dir get no answer.
    EXPECT_EQ(server->ServedFolder(), QString());
}

TEST_F(FileServerTest, CommandsAnswerWithTheseLines) {
    const QByteArray music = FolderLine(shared + "Music");
    const QByteArray deeper = FolderLine(shared + "sub/deeper");
    const QByteArray sub = FolderLine(shared + "sub");
    struct Case {
        const char* what;
        QByteArrayList before; // commands run first, their answers not checked
        QByteArray command;
        QByteArrayList answer;
    };
    const QList<Case> cases = {
        {"dir lists folders, then files",
         {},
         "dir",
         {" [music]", " [sub]", "  notes.txt - 3", "  readme.txt - 5", "  readme.txt - 6", Root()}},
        {"DIR is dir", {"cd music"}, "DIR", {"  song.mp3 - 11", music}},
        {"a blank after dir is another command", {}, "dir ", {}},
        {"unknown lines get no answer", {}, "help", {}},
        {"cd goes into a folder named in any case", {}, "cd MUSIC", {music}},
        {"cd takes a path, mapped part by part", {}, "cd SUB/Deeper", {deeper}},
        {"backslashes separate too", {}, "cd sub\\deeper", {deeper}},
        {"cd.. goes up", {"cd sub/deeper"}, "cd..", {sub}},
        {"cd.. at the root stays", {}, "cd..", {Root()}},
        {"cd .. at the root is refused", {}, "cd ..", {Root()}},
        {"up and out again is refused", {"cd music"}, "cd ../..", {music}},
        {"in, up and out is refused", {}, "cd sub/../..", {Root()}},
        {"an absolute path is refused", {}, "cd /etc", {Root()}},
        {"a link out is not followed", {}, "cd etc", {Root()}},
        {"a link back into the tree lands on its target", {"cd sub"}, "cd loop", {Root()}},
        {"a missing folder changes nothing", {"cd sub"}, "cd nothing", {sub}},
        {"a file is no folder", {}, "cd notes.txt", {Root()}},
        {"cd . stays", {"cd sub"}, "cd .", {sub}},
        {"get sends the file of exactly that name", {}, "get readme.txt", {"Sending readme.txt"}},
        {"get names are trimmed and shown lower-cased",
         {},
         "GET  Notes.TXT ",
         {"Sending notes.txt"}},
        {"get in a subfolder", {"cd music"}, "get song.mp3", {"Sending song.mp3"}},
        {"get of a missing file", {}, "get nothing.zip", {"Can't find nothing.zip"}},
        {"get of a file outside the folder",
         {},
         "get ../../norvu.ini",
         {"Can't find ../../norvu.ini"}},
        {"get of a link out", {}, "get passwd", {"Can't find passwd"}},
        {"get of a dot file", {}, "get .secret", {"Can't find .secret"}},
        {"get of a FIFO", {}, "get pipe", {"Can't find pipe"}},
        {"get of a folder", {}, "get music", {"Can't find music"}},
        {"get of a folder with brackets", {}, "get [music]", {"Can't find [music]"}},
    };
    for (const Case& c : cases) {
        // Resetting the chat's file-server state puts each case back at the root with no fetches
        // counted.
        chat->fileServer = {};
        for (const QByteArray& before : c.before)
            Run(before);
        EXPECT_EQ(Run(c.command), c.answer) << c.what;
    }
}

// Only successful gets count toward maxGets; a missing file and the refusal itself leave the count
// alone.
TEST_F(FileServerTest, GetMapsTheNameToOneRealFileAndCountsAgainstTheLimit) {
    server->Settings().maxGets = 2;
    EXPECT_EQ(Run("get readme.txt"), QByteArrayList{"Sending readme.txt"});
    // Not found does not count.
    EXPECT_EQ(Run("get nothing"), QByteArrayList{"Can't find nothing"});
    // No exact match: the first in sorted order, "Readme.TXT" before "readme.txt".
    EXPECT_EQ(Run("get README.txt"), QByteArrayList{"Sending readme.txt"});
    // The third fetch is refused.
    EXPECT_EQ(Run("get notes.txt"), QByteArrayList{"File Limit Exceeded."});
    // The offers show the real file names: the exact match readme.txt, then Readme.TXT for the
    // case-blind match, although both answers read "readme.txt".
    EXPECT_EQ(offerer.offers,
              (QStringList{"Peer " + shared + "readme.txt", "Peer " + shared + "Readme.TXT"}));
    EXPECT_EQ(chat->fileServer.fetches, 2);
    EXPECT_EQ(Lines(chat).last(), "<Me> File Limit Exceeded.");
}

TEST_F(FileServerTest, RootAboveTheProgramFolderHidesIt) {
    // The user serves outer/: the program folder home/ is in it, with norvu.ini.
    Put(outer.path() + QStringLiteral("/pub.txt"), "pub");
    // A link to a file inside the program folder must stay hidden even though it sits in the
    // served root.
    QFile::link(home + QStringLiteral("norvu.ini"), outer.path() + QStringLiteral("/ini"));
    QFile::link(home, outer.path() + QStringLiteral("/homelink"));
    server->Settings().rootFolder = outer.path();
    const QByteArray root = Shown(QString());
    // home and homelink both lead into the program folder, so the listing shows only pub.txt.
    EXPECT_EQ(Run("dir"), (QByteArrayList{"  pub.txt - 3", root}));
    EXPECT_EQ(Run("cd home"), QByteArrayList{root});
    EXPECT_EQ(Run("cd homelink/fileserver"), QByteArrayList{root});
    EXPECT_EQ(Run("get ini"), QByteArrayList{"Can't find ini"});

    // The program folder itself as the root: nothing of it is offered.
    server->Settings().rootFolder = home;
    // The root changed, so the chat's folder is reset to start from the new root.
    chat->fileServer = {};
    EXPECT_EQ(Run("dir"), QByteArrayList{Shown(QString())});
    EXPECT_EQ(Run("get norvu.ini"), QByteArrayList{"Can't find norvu.ini"});
    EXPECT_TRUE(offerer.offers.isEmpty());
}

// The peer stands in sub/deeper, which is then replaced by a link to /etc.
TEST_F(FileServerTest, FolderThatTurnsIntoALinkOutSendsThePeerBackToTheRoot) {
    Run("cd sub/deeper");
    QDir(shared + QStringLiteral("sub/deeper")).removeRecursively();
    QFile::link(QStringLiteral("/etc"), shared + QStringLiteral("sub/deeper"));
    // The current folder now resolves outside the tree, so the server falls back to the root,
    // where passwd is a link out and is refused.
    EXPECT_EQ(Run("get passwd"), QByteArrayList{"Can't find passwd"});
    EXPECT_EQ(chat->fileServer.folder, QDir(shared).canonicalPath());
}

TEST_F(FileServerTest, SwitchedOffItAnswersNothing) {
    Put(home + QStringLiteral("fileserver/welcome.txt"), "Hi\n");
    server->SetOn(false);
    server->StartFileServerChat(*chat, connection);
    EXPECT_TRUE(Run("dir").isEmpty());
    // While off, not even a greeting file is sent.
    EXPECT_TRUE(connection.written.isEmpty());
}

// The keyword is trimmed and compared without case against the whole text, only while on; a blank
// keyword never triggers.
TEST_F(FileServerTest, TriggerIsTheKeywordIgnoringCaseWhileOn) {
    struct Case {
        QString keyword;
        QByteArray text;
        bool on;
        bool trigger;
    };
    const QList<Case> cases = {
        {"!FileServe", "!FileServe", true, true},
        {"!FileServe", "!fileSERVE", true, true},
        {"  !FileServe ", "!fileserve", true, true},
        {"!FileServe", "!FileServe please", true, false},
        {"!FileServe", "!FileServe", false, false},
        {"", "", true, false},
        {"  ", " ", true, false},
    };
    for (const Case& c : cases) {
        server->Settings().keyword = c.keyword;
        server->SetOn(c.on);
        EXPECT_EQ(server->IsTrigger(c.text), c.trigger)
            << c.keyword.toStdString() << "|" << c.text.toStdString();
    }
}

TEST_F(FileServerTest, StartsOffServingTheSharedFolderOfTheProgramFolder) {
    // A fresh server starts off, with five users, three gets and the default keyword, serving
    // fileserver/shared below the program folder.
    const FileServer fresh(registry, status, FixtureNick(), offerer, home);
    const FileServerSettings& settings = fresh.Settings();
    EXPECT_FALSE(settings.on);
    EXPECT_EQ(settings.maxUsers, 5);
    EXPECT_EQ(settings.maxGets, 3);
    EXPECT_EQ(settings.keyword, "!FileServe");
    EXPECT_EQ(fresh.ServedFolder(), QDir(shared).canonicalPath());
    EXPECT_EQ(fresh.MaxUsers(), 5);
}

} // namespace
