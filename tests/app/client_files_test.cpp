/*
 * Tests the Client's startup and shutdown against real files in a temporary folder. Startup reads
 * the server list file nrvsrvs.txt and norvu.ini, which holds the server list bookmark, the recent
 * servers and the nicknames. Shutdown writes changes made in between back to both files. The later
 * tests check that a failing server list write still lets the settings be written, and that a
 * folder with no files still yields a server list with a root and one new folder. Write and
 * ReadAll are the only file helpers.
 */
#include "app/client.h"
#include "base/ini_file.h"
#include "app/nickname_list.h"
#include "servers/server_list.h"
#include "servers/server_list_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace norvu;

namespace {

// An ASSERT in a void helper only returns from the helper, so a failed open does not stop the
// calling test by itself.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so a later startsWith check fails
    // instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tab depth gives the nesting: root "SERVER LIST", folder "Net", server "srv" with its HOST and
// PORT lines, all ending in CRLF.
const QByteArray kServers = "SERVER LIST\r\n\tNet\r\n\t\tsrv\r\n\t\t\tHOST: irc.example\r\n"
                            "\t\t\tPORT: 6667\r\n";

} // namespace

TEST(ClientFiles, StartupReadsAndShutdownWritesTheServerListAndRecentServers) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    Write(folder + "nrvsrvs.txt", kServers);
    // The bookmark counts entries from the root (0 root, 1 Net, 2 srv), which is why "srv" comes
    // back selected. "nicks" is a comma list with a trailing comma, and "lastnick" is the current
    // nick.
    Write(folder + "norvu.ini", "[servers]\nserverlistbookmark=2\nrecent0=Net - srv\n"
                                "recenthost0=irc.example\nrecentport0=6667\n"
                                "[USER]\nnicks=zoe,adam,\nlastnick=zoe\n");
    {
        // Scoped so the Client is destroyed before the files are read back.
        Client client(folder);
        client.Startup();
        ServerList& servers = client.Servers();
        ASSERT_NE(servers.Selected(), nullptr);
        EXPECT_EQ(servers.Selected()->caption, "srv");
        EXPECT_EQ(servers.Recent().Slot(0),
                  RecentServers::Join("Net - srv", "irc.example", "6667"));
        // The nickname list is sorted and shared with the session.
        EXPECT_EQ(client.Nicknames().Nicks(), (QStringList{"adam", "zoe"}));
        EXPECT_EQ(client.Nicknames().CurrentNick(), "zoe");

        servers.Select(servers.Model().Root());
        // The new folder becomes the root's first child. It takes bookmark index 1 and is written
        // right after the root line.
        servers.NewFolder(); // selects the new folder, at index 1
        // The newest recent server takes slot 0 and pushes "Net - srv" down to slot 1.
        servers.Recent().Add("Other - x", "irc.other", 7000);
        client.Nicknames().ChangeNick("adam");
        client.Shutdown();
    }
    EXPECT_TRUE(
        ReadAll(folder + "nrvsrvs.txt").startsWith("SERVER LIST\r\n\t>> NEW FOLDER <<\r\n"));
    IniFile ini;
    ASSERT_TRUE(ini.Load(folder + "norvu.ini"));
    EXPECT_EQ(ini.ReadString("servers", "serverlistbookmark"), "1");
    EXPECT_EQ(ini.ReadString("servers", "recent0"), "Other - x");
    EXPECT_EQ(ini.ReadString("servers", "recentport0"), "7000");
    EXPECT_EQ(ini.ReadString("servers", "recent1"), "Net - srv");
    EXPECT_EQ(ini.ReadString("USER", "lastnick"), "adam");
}

TEST(ClientFiles, AFailedServerListWriteStillWritesTheSettings) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    Write(folder + "nrvsrvs.txt", kServers);
    Write(folder + "norvu.ini", "[USER]\nnicks=me,\n");
    Client client(folder);
    client.Startup();
    client.Nicknames().Add("second");
    // A folder in the way of the temporary file makes the server list write fail.
    ASSERT_TRUE(QFile::remove(folder + "nrvsrvs.txt"));
    ASSERT_TRUE(QDir(folder).mkdir("nrvsrvs.txt"));
    client.Shutdown();
    IniFile ini;
    ASSERT_TRUE(ini.Load(folder + "norvu.ini"));
    // The nick added after startup is saved in the same trailing-comma form it was read in.
    EXPECT_EQ(ini.ReadString("USER", "nicks"), "me,second,");
}

TEST(ClientFiles, WithoutAWindowTheMissingListWarningCountsAsAcknowledged) {
    QTemporaryDir dir;
    Client client(dir.path() + "/");
    // There are no files in the folder, so Startup has to build the default server list itself.
    client.Startup();
    ServerNode* root = client.Servers().Model().Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->caption, "SERVER LIST");
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children[0]->caption, ">> NEW FOLDER <<");
}
