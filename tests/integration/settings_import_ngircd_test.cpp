// Settings imported while connected to a real ngircd: the imported nickname is asked for
// with NICK and becomes ours only when the server grants it.
#include "app/client.h"
#include "app/nickname_list.h"
#include "app/settings_import_apply.h"
#include "base/status_history.h"
#include "ngircd_login.h"
#include "servers/server_list.h"
#include "servers/settings_import.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

TEST(SettingsImportNgircd, TheImportedNicknameIsTakenOnlyOnTheServersWord) {
    NORVU_REQUIRE_NGIRCD();
    NgircdServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    TempProgramFolder folder;
    folder.Write("norvu.ini", kTestClientSettings);
    folder.Write("mirc/MIRC.INI", "[mirc]\nnick=annimp\nanick=annimp_\n");
    folder.Write("mirc/servers.ini", "[servers]\nn0=Test: LocalSERVER:127.0.0.1:" +
                                         QByteArray::number(server.Port()) + "\n");
    Client client(folder.Path() + "/");
    client.Startup();
    ASSERT_TRUE(LogIn(client, server.Port()));
    WithoutSendPacing(client.Session());
    const ImportClient& mirc = ImportClients().front();
    const auto import = [&] {
        std::optional<ImportedSettings> read = ReadImport(folder.FilePath("mirc"), mirc);
        ASSERT_TRUE(read);
        ApplyImport(std::move(*read), client.Notify(), client.Nicknames(), client.Servers());
    };

    // Somebody holds the name: the server refuses, and we keep the nickname we have.
    IrcPeer peer;
    ASSERT_TRUE(peer.Connect(server.Port(), "annimp"));
    import();
    EXPECT_EQ(client.Nicknames().CurrentNick(), "norvutest");
    EXPECT_EQ(client.Nicknames().Nicks(), QStringList({"annimp", "annimp_"}));
    // The server's refusal is the answer to our NICK.
    ASSERT_TRUE(
        WaitUntil([&] { return client.Status().Lines().contains("annimp is already in use."); }));
    EXPECT_EQ(client.Nicknames().CurrentNick(), "norvutest");

    // The name is free: asked for again by the next import, granted, and ours.
    peer.Send("NICK someoneelse");
    ASSERT_TRUE(peer.WaitFor(" NICK "));
    import();
    ASSERT_TRUE(WaitUntil([&] { return client.Nicknames().CurrentNick() == "annimp"; }))
        << client.Nicknames().CurrentNick().toStdString();
    IrcPeer probe;
    ASSERT_TRUE(probe.Connect(server.Port(), "probe"));
    probe.Send("ISON annimp norvutest");
    EXPECT_TRUE(probe.WaitFor(" 303 probe :annimp"));
    EXPECT_EQ(client.Servers().Model().Root()->children.back()->caption, "Imported Mirc 5.02");
}

} // namespace
} // namespace norvu::test
