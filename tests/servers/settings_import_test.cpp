/*
 * Tests the settings importer. SettingsFolder writes ini files into a temporary folder, and
 * ReadImport reads that folder for a client found by name in ImportClients(). The result holds
 * identity fields, nicknames, a notify list and one folder node of imported servers, and Tree
 * writes that folder out with LF line ends for comparison. The tests cover two file layouts
 * (mirc.ini with servers.ini or sv keys, and norvuirc.ini with its own servers or servmstr.ini),
 * the parsing of one server value, checks on each field, encodings and file names, file type and
 * size limits, count caps, and whether imported captions survive writing and reading back the
 * server list file.
 */
#include "base/ini_file.h"
#include "servers/server_list_file.h"
#include "servers/settings_import.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace norvu;

namespace {

// Settings folders written by the tests, in the layouts the importers read.
class SettingsFolder {
public:
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a constructor.
    SettingsFolder() { EXPECT_TRUE(dir_.isValid()); }
    QString Path() const { return dir_.path(); }
    // The file closes when it goes out of scope, so the bytes are on disk before ReadImport runs.
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QTemporaryDir dir_;
};

// An unknown name records a failure but still returns the first client, so the caller gets a valid
// reference.
const ImportClient& Client(const QString& name) {
    for (const ImportClient& client : ImportClients())
        if (client.name == name)
            return client;
    ADD_FAILURE() << qPrintable(name);
    return ImportClients().front();
}

// The imported folder as the server list file would hold it, one node per line.
QString Tree(const ImportedSettings& settings) {
    if (settings.folder == nullptr)
        return {};
    return QString::fromUtf8(SerializeServerList(*settings.folder)).replace("\r\n", "\n");
}

// N2 is empty, so the notify list stops there and n3 is never read.
const QByteArray kMircIni = R"([mirc]
user=Ann Example
email=ann@example.org
nick=ann
anick=ann_
[Ident]
userid=annid
[notify]
n0=bob NOTE met at the fair
n1=carol
n2=
n3=dave
)";

// Each value reads "network: description", then SERVER: host:ports, then GROUP:. N4 has no host
// and is dropped. N5's endofini ends the list, so n6 is never read, which leaves 4 servers.
const QByteArray kServersIni = R"([servers]
n0=ExNet: Random ExNet serverSERVER:irc.exnet.example:6660-6662GROUP:ExNet
n1=ExNet: ExNet, secureSERVER:tls.exnet.example:+6697GROUP:ExNet
n2=Other: Other hubSERVER:hub.other.example:6667,7000GROUP:Other
n3=A lone server: no networkSERVER:lone.example:6667GROUP:
n4=ExNet: Dead one SERVER::6667GROUP:ExNet
n5=endofini
n6=Late: too lateSERVER:late.example:6667GROUP:Late
)";

// Servers are grouped into one folder per network. The lone server sits directly in the imported
// folder with its whole text as caption, since text before the colon that holds spaces names no
// network. The range 6660-6662 is written out as three ports.
TEST(SettingsImport, MircWithServersIniGivesIdentityNotifyAndNetworkFolders) {
    SettingsFolder folder;
    folder.Write("mirc.ini", kMircIni);
    folder.Write("servers.ini", kServersIni);
    const auto read = ReadImport(folder.Path(), Client("Mirc 5.02"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "Ann Example");
    EXPECT_EQ(read->email, "ann@example.org");
    EXPECT_EQ(read->ident, "annid");
    EXPECT_EQ(read->nicknames, QStringList({"ann", "ann_"}));
    EXPECT_TRUE(read->replaceNicknames);
    // The list ends at the first empty entry; a note is cut off.
    EXPECT_EQ(read->notify, QStringList({"bob", "carol"}));
    EXPECT_EQ(read->serverCount, 4);
    EXPECT_EQ(Tree(*read), "Imported Mirc 5.02\n"
                           "\tExNet\n"
                           "\t\tRandom ExNet server\n"
                           "\t\t\tHOST: irc.exnet.example\n"
                           "\t\t\tPORT: 6660,6661,6662\n"
                           "\t\tExNet, secure\n"
                           "\t\t\tHOST: tls.exnet.example\n"
                           "\t\t\tPORT: +6697\n"
                           "\tOther\n"
                           "\t\tOther hub\n"
                           "\t\t\tHOST: hub.other.example\n"
                           "\t\t\tPORT: 6667,7000\n"
                           "\tA lone server: no network\n"
                           "\t\tHOST: lone.example\n"
                           "\t\tPORT: 6667\n");
}

// With no servers.ini, the sv keys in mirc.ini supply the servers.
TEST(SettingsImport, MircSvKeysReadServersFromMircIni) {
    SettingsFolder folder;
    folder.Write("mirc.ini", R"([mirc]
nick=YourNick1
anick=spare
[servers]
sv0=Net: OneSERVER:one.example:6667GROUP:Net
sv1=Net: TwoSERVER:two.example:6668GROUP:Net
)");
    const auto read = ReadImport(folder.Path(), Client("Mirc 4.10"));
    ASSERT_TRUE(read);
    // The defaults are no values; the alternative nickname alone is only added.
    EXPECT_FALSE(read->name || read->email || read->ident);
    EXPECT_EQ(read->nicknames, QStringList({"spare"}));
    EXPECT_FALSE(read->replaceNicknames);
    EXPECT_TRUE(read->notify.isEmpty());
    EXPECT_EQ(Tree(*read), "Imported Mirc 4.10\n\tNet\n\t\tOne\n\t\t\tHOST: one.example\n"
                           "\t\t\tPORT: 6667\n\t\tTwo\n\t\t\tHOST: two.example\n"
                           "\t\t\tPORT: 6668\n");
}

// Only the keys present are visited, so the huge top counts cost nothing, and notify7 is still
// found after the gap. "YourEmail" counts as no email and "bad nick" is rejected. Server 3 has no
// description, so its host becomes its caption. Server 4 has no host and is dropped.
TEST(SettingsImport, EarlierVersionsWalkOnlyTheKeysThereAre) {
    SettingsFolder folder;
    // Counts far beyond the keys, gaps between them, and a nick that is no nick.
    folder.Write("norvuirc.ini", R"([NOTIFY]
topnotify=2000000000
notify0=bob
notify7=carol
[user]
name=Ann Example
email=YourEmail
useridentdid=annid
topnick=2000000000
nick0=ann
nick1=bad nick
nick5=ann2
[Servers]
topserver=2000000000
0serverdescription=First
0serverhostname=one.example
0serverport=6667
3serverhostname=three.example
3serverport=6660-6661
4serverdescription=No host
4serverport=6667
)");
    const auto read = ReadImport(folder.Path(), Client("NorvuIRC 1.22"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->notify, QStringList({"bob", "carol"}));
    EXPECT_EQ(read->name, "Ann Example");
    EXPECT_FALSE(read->email);
    EXPECT_EQ(read->ident, "annid");
    EXPECT_EQ(read->nicknames, QStringList({"ann", "ann2"}));
    EXPECT_TRUE(read->replaceNicknames);
    EXPECT_EQ(Tree(*read), "Imported NorvuIRC 1.22\n\tFirst\n\t\tHOST: one.example\n"
                           "\t\tPORT: 6667\n\tthree.example\n\t\tHOST: three.example\n"
                           "\t\tPORT: 6660,6661\n");
}

// Servmstr.ini fields are split on '|': description, host, a third field, then ports. The 1server
// line lacks its closing '|' and is dropped. 4server lies past topserver=3 and is not read.
TEST(SettingsImport, EarlierVersionWithServmstrSplitsTheFields) {
    SettingsFolder folder;
    folder.Write("norvuirc.ini", "[user]\ntopnick=0\nnick0=ignored\n[NOTIFY]\ntopnotify=-1\n");
    folder.Write("servmstr.ini", R"([Servers]
topserver=3
0server=First|one.example|x|6667|
1server=Unterminated|two.example|x|6667
2server=Third|three.example||7000,+7001|
4server=After the gap|four.example|x|6667|
)");
    const auto read = ReadImport(folder.Path(), Client("NorvuIRC 1.24"));
    ASSERT_TRUE(read);
    // topnick 0 and topnotify -1 leave both lists as they are.
    EXPECT_TRUE(read->nicknames.isEmpty());
    EXPECT_TRUE(read->notify.isEmpty());
    EXPECT_EQ(Tree(*read), "Imported NorvuIRC 1.24\n\tFirst\n\t\tHOST: one.example\n"
                           "\t\tPORT: 6667\n\tThird\n\t\tHOST: three.example\n"
                           "\t\tPORT: 7000,+7001\n");
}

// A folder without the client's files, or with files that hold no server, reads as nothing,
// so the dialog applies nothing at all.
TEST(SettingsImport, AFolderWithoutServersReadsAsNothing) {
    SettingsFolder empty;
    SettingsFolder noServers;
    noServers.Write("mirc.ini", kMircIni);
    SettingsFolder earlier;
    // Topserver is no number, so no server is read, and a nickname alone does not make an import.
    earlier.Write("norvuirc.ini", "[Servers]\ntopserver=endofini\n[user]\nnick0=ann\n");
    for (const ImportClient& client : ImportClients()) {
        SCOPED_TRACE(qPrintable(client.name));
        EXPECT_FALSE(ReadImport(empty.Path(), client));
        EXPECT_FALSE(ReadImport(noServers.Path(), client));
        EXPECT_FALSE(ReadImport(earlier.Path(), client));
    }
}

// Worked examples follow. The range 1-100000 yields only its first 20 ports. Zero, 70000, x, -5
// and the reversed 9-7 are dropped, while +6697 is kept. Tabs and CR become single spaces and the
// colon after HOST is removed, so no caption reads like a data line. A value without a valid host
// or any valid port, or an empty value, gives no entry.
TEST(SettingsImport, MircServerValuesAreParsedDefensively) {
    struct Case {
        const char* value;
        const char* network;
        const char* description;
        const char* host;
        const char* ports;
    };
    const Case cases[] = {
        {"Net: DescSERVER:h.example:6667GROUP:Net", "Net", "Desc", "h.example", "6667"},
        // A colon only after SERVER: names no network.
        {"Plain descSERVER:h.example:6667", "", "Plain desc", "h.example", "6667"},
        {"Two words: DescSERVER:h.example:6667", "", "Two words: Desc", "h.example", "6667"},
        {"Net: DescSERVER:h.example:1-100000GROUP:", "Net", "Desc", "h.example",
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"},
        {"SERVER:h.example:0,6667,70000,x,+6697,-5,9-7", "", "", "h.example", "6667,+6697"},
        {"Net: \tHOST: evil\rcaptionSERVER:h.example:6667", "Net", "HOST evil caption", "h.example",
         "6667"},
        {"SERVER:h.example", nullptr, nullptr, nullptr, nullptr},
        {"Net: no server marker", nullptr, nullptr, nullptr, nullptr},
        {"Net: DescSERVER::6667", nullptr, nullptr, nullptr, nullptr},
        {"Net: DescSERVER:bad host:6667", nullptr, nullptr, nullptr, nullptr},
        {"Net: DescSERVER:h.example:99999GROUP:", nullptr, nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto entry = ParseMircServer(QString::fromUtf8(c.value));
        if (c.host == nullptr) {
            EXPECT_FALSE(entry);
            continue;
        }
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->network, c.network);
        EXPECT_EQ(entry->description, c.description);
        EXPECT_EQ(entry->host, c.host);
        EXPECT_EQ(entry->ports, c.ports);
    }
}

// Nicknames may be up to 30 characters, with no space, comma or control character. Idents may have
// no space, '@' or DEL, and text may have no line break. In the file, the name with \x02, the
// ident a@b and the nickname bad,nick are all rejected. Only "fine" is added, so the existing
// nicknames are not replaced.
TEST(SettingsImport, FieldsAreCheckedOneByOne) {
    EXPECT_TRUE(IsImportableNickname("ann[x]"));
    EXPECT_TRUE(IsImportableNickname(QString(30, 'a')));
    for (const char* bad : {"", "a b", "a,b", "a\x01", "a\tb"})
        EXPECT_FALSE(IsImportableNickname(bad)) << bad;
    EXPECT_FALSE(IsImportableNickname(QString(31, 'a')));
    EXPECT_TRUE(IsImportableIdent("ann"));
    for (const char* bad : {"", "a b", "a@b", "a\x7f"})
        EXPECT_FALSE(IsImportableIdent(bad)) << bad;
    EXPECT_TRUE(IsImportableText("Ann Example"));
    EXPECT_FALSE(IsImportableText("Ann\nQUIT"));

    SettingsFolder folder;
    folder.Write("mirc.ini", "[mirc]\nuser=Ann\x02\nemail=a@b\nnick=bad,nick\nanick=fine\n"
                             "[ident]\nuserid=a@b\n[notify]\nn0=ok\nn1=two words\nn2=ok\n");
    folder.Write("servers.ini", "[servers]\nn0=SERVER:h.example:6667\n");
    const auto read = ReadImport(folder.Path(), Client("Mirc 5.00"));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->name);
    EXPECT_EQ(read->email, "a@b");
    EXPECT_FALSE(read->ident);
    EXPECT_EQ(read->nicknames, QStringList({"fine"}));
    EXPECT_FALSE(read->replaceNicknames);
    EXPECT_EQ(read->notify, QStringList({"ok"}));
}

// --- hostile and odd files

TEST(SettingsImport, ByteOrderMarksAndUpperCaseNamesAreRead) {
    const QString servers = "[servers]\nn0=Net: DéjàSERVER:h.example:6667\n";
    QStringEncoder utf16le(QStringEncoder::Utf16LE);
    QStringEncoder utf16be(QStringEncoder::Utf16BE);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"servers.ini", "\xEF\xBB\xBF" + servers.toUtf8()},
        {"SERVERS.INI", servers.toUtf8()},
        {"Servers.Ini", "\xFF\xFE" + QByteArray(utf16le(servers))},
        {"servers.ini", "\xFE\xFF" + QByteArray(utf16be(servers))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder folder;
        folder.Write("MIRC.INI", "\xEF\xBB\xBF[mirc]\nnick=ann\n");
        folder.Write(c.name, c.bytes);
        const auto read = ReadImport(folder.Path(), Client("Mirc 4.72"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->nicknames, QStringList({"ann"}));
        EXPECT_EQ(Tree(*read), QString("Imported Mirc 4.72\n\tNet\n\t\tDéjà\n\t\t\tHOST: "
                                       "h.example\n\t\t\tPORT: 6667\n"));
    }
}

// A FIFO and a directory under the expected names are refused, as are files over
// kMaxImportFileBytes. Worked through: the header is 35 bytes, plus ';' and kMaxImportFileBytes -
// 40 more makes kMaxImportFileBytes - 4, which fits.
TEST(SettingsImport, OnlyRegularFilesWithinTheSizeBoundAreRead) {
    SettingsFolder folder;
    // A FIFO named like the file: opening it for reading would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path() + "/mirc.ini").constData(), 0600), 0);
    folder.Write("servers.ini", "[servers]\nn0=SERVER:h.example:6667\n");
    EXPECT_FALSE(ReadImport(folder.Path(), Client("Mirc 4.50")));
    EXPECT_FALSE(ReadImportFile(folder.Path() + "/mirc.ini"));

    QDir(folder.Path()).mkdir("norvuirc.ini");
    EXPECT_FALSE(ReadImportFile(folder.Path() + "/norvuirc.ini"));

    folder.Write("big.ini",
                 "[servers]\nn0=SERVER:h.example:6667\n" + QByteArray(kMaxImportFileBytes, ';'));
    EXPECT_FALSE(ReadImportFile(folder.Path() + "/big.ini"));
    folder.Write("fits.ini", "[servers]\nn0=SERVER:h.example:6667\n;" +
                                 QByteArray(kMaxImportFileBytes - 40, ';'));
    EXPECT_TRUE(ReadImportFile(folder.Path() + "/fits.ini"));
}

// Every list far exceeds its cap and each result is cut to its constant. The earliest entries are
// kept, since the first notify is n0. Servmstr servers have no network, so each sits directly in
// the folder.
TEST(SettingsImport, HugeCountsAndKeyListsStayWithinTheCaps) {
    SettingsFolder folder;
    QByteArray norvu = "[NOTIFY]\ntopnotify=2000000000\n";
    for (int n = 0; n < 200000; ++n)
        norvu += "notify" + QByteArray::number(n) + "=n" + QByteArray::number(n) + "\n";
    norvu += "[user]\ntopnick=2000000000\n";
    for (int n = 0; n < 1000; ++n)
        norvu += "nick" + QByteArray::number(n) + "=k" + QByteArray::number(n) + "\n";
    folder.Write("norvuirc.ini", norvu);
    QByteArray servmstr = "[servers]\ntopserver=2000000000\n";
    for (int n = 0; n < 200000; ++n)
        servmstr += QByteArray::number(n) + "server=S|h" + QByteArray::number(n) + "|x|6667|\n";
    folder.Write("servmstr.ini", servmstr);

    const auto read = ReadImport(folder.Path(), Client("NorvuIRC 1.24"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->notify.size(), kMaxImportedNotify);
    EXPECT_EQ(read->notify.front(), "n0");
    EXPECT_EQ(read->nicknames.size(), kMaxImportedNicknames);
    EXPECT_EQ(read->serverCount, kMaxImportedServers);
    EXPECT_EQ(read->folder->children.size(), size_t(kMaxImportedServers));
}

// Whatever captions an import brings, the server list file reads back what was written.
TEST(SettingsImport, ImportedTreesReadBackFromTheServerListFile) {
    SettingsFolder folder;
    folder.Write("mirc.ini", "[mirc]\n");
    folder.Write("servers.ini", "[servers]\n"
                                "n0= \tLead: HOST: xSERVER:a.example:1\n"
                                "n1=HOST: yPORT: zSERVER:b.example:2\n"
                                "n2=\x01\x02: \x03SERVER:c.example:3\n");
    auto read = ReadImport(folder.Path(), Client("Mirc 5.02"));
    ASSERT_TRUE(read);
    // The root is built by hand. The imported pointer is taken before the move, which leaves
    // read->folder empty, and the parent pointer has to be set as well as ownership moved.
    ServerNode root;
    root.caption = "Servers";
    root.image = kRootImage;
    auto* imported = read->folder.get();
    imported->parent = &root;
    root.children.push_back(std::move(read->folder));
    ASSERT_TRUE(ServerListReadsBack(root));
    const QByteArray written = SerializeServerList(root);
    const auto again = ParseServerList(written);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SerializeServerList(*again), written);
    EXPECT_EQ(again->children.front()->caption, imported->caption);
}

// Each caption would change the file's meaning on reading: leading whitespace shifts the level,
// and an empty caption, a line break or an inner " HOST: " would also break it.
// ServerListReadsBack must reject each one.
TEST(SettingsImport, TheWriterRefusesCaptionsThatWouldNotReadBack) {
    for (const char* caption : {" lead", "\tlead", "", "two\nlines", "a\rb", "x HOST: y"}) {
        SCOPED_TRACE(caption);
        // The tree is rebuilt for each case because the case before changed the server's caption.
        // Front of front is the server node.
        auto root = ParseServerList("Servers\r\n\tFolder\r\n\t\tServer\r\n\t\t\tHOST: h\r\n"
                                    "\t\t\tPORT: 1\r\n");
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(ServerListReadsBack(*root));
        root->children.front()->children.front()->caption = QString::fromUtf8(caption);
        EXPECT_FALSE(ServerListReadsBack(*root));
    }
}

} // namespace
