// The server list connects through the real client and session to a real ngircd, and a
// completed logon lands in the recent servers.
#include "app/client.h"
#include "servers/server_list.h"
#include "session/session.h"
#include "support/ngircd_server.h"
#include "support/wait_until.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace norvu;
using namespace norvu::test;

namespace {

ServerNode* ServerEntry(ServerList& list) {
    return list.Model().Root()->children.front()->children.front().get();
}

} // namespace

TEST(ServerListConnect, ConnectButtonLogsInAndRecordsTheRecentServer) {
    NORVU_REQUIRE_NGIRCD();
    NgircdServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();

    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QFile list(folder + "nrvsrvs.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("SERVER LIST\r\n\tTest\r\n\t\tngircd\r\n\t\t\tHOST: 127.0.0.1\r\n\t\t\tPORT: " +
               QByteArray::number(server.Port()) + "\r\n");
    list.close();
    QFile ini(folder + "norvu.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[USER]\nnicks=listtester,\nname=List Tester\n");
    ini.close();

    Client client(folder);
    client.Startup();
    client.Session().Settings().identPort = 0; // any free port: no privileges, no clash
    ServerList& servers = client.Servers();
    servers.Select(ServerEntry(servers));
    servers.Connect();
    ASSERT_TRUE(WaitUntil([&] { return client.Session().LoginCompleted(); }, 10000));
    const QString entry =
        RecentServers::Join("Test - ngircd", "127.0.0.1", QString::number(server.Port()));
    EXPECT_EQ(servers.Recent().Slot(0), entry);
    EXPECT_TRUE(servers.Buttons().disconnect);

    client.Session().Disconnect();
    EXPECT_TRUE(WaitUntil([&] { return !servers.Buttons().disconnect; }, 5000));

    // Choosing the recent server logs in again and keeps one entry for it.
    servers.ChooseRecent(0);
    ASSERT_TRUE(WaitUntil([&] { return client.Session().LoginCompleted(); }, 10000));
    EXPECT_EQ(servers.Recent().Slot(0), entry);
    EXPECT_TRUE(servers.Recent().Slot(1).isEmpty());
    client.Shutdown();
}
