// An import put into the running program, and what the shut-down then saves.
#include "app/client.h"
#include "app/nickname_list.h"
#include "app/settings_import_apply.h"
#include "automation/notify_list.h"
#include "base/ini_file.h"
#include "servers/server_list.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::TempProgramFolder;

// The import carries one folder holding one server, Hub, whose HOST and PORT children are data
// rows. replace chooses between replacing the nickname list and adding to it, as the second
// ApplyImport below shows.
ImportedSettings Imported(const QStringList& nicks, bool replace, const QStringList& notify) {
    ImportedSettings settings;
    settings.name = "Ann Example";
    settings.ident = "annid";
    settings.nicknames = nicks;
    settings.replaceNicknames = replace;
    settings.notify = notify;
    settings.folder = std::make_unique<ServerNode>();
    settings.folder->caption = "Imported Mirc 5.02";
    settings.folder->image = kFolderImage;
    ServerNode* server = settings.folder->AddChild(0, "Hub", kServerImage);
    server->AddChild(0, "HOST: hub.example", kServerDataImage);
    server->AddChild(1, "PORT: 6667", kServerDataImage);
    settings.serverCount = 1;
    return settings;
}

// The program starts with one server folder, Mine, and an old nickname list. A replacing import
// sorts the new nicknames, replaces the notify list, appends its folder last and selects that
// folder.
TEST(SettingsImportApply, ReplacesListsTakesIdentityAndAddsTheFolderLast) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    folder.Write("nrvsrvs.txt", "SERVER LIST\r\n\tMine\r\n");
    folder.Write("norvu.ini", "[USER]\nnicks=old,\nlastnick=old\nemail=me@example.org\n"
                              "[NOTIFY]\nnotifies=watched\n");
    {
        Client client(folder.Path() + "/");
        client.Startup();
        ApplyImport(Imported({"zed", "ann"}, true, {"bob", "carol"}), client.Notify(),
                    client.Nicknames(), client.Servers());
        // The list is shown sorted, so ann comes before zed even though the import gave zed first.
        EXPECT_EQ(client.Nicknames().Nicks(), QStringList({"ann", "zed"}));
        // The file's first nickname, not the list's first after sorting.
        EXPECT_EQ(client.Nicknames().CurrentNick(), "zed");
        EXPECT_EQ(client.Notify().Nicks(), QStringList({"bob", "carol"}));
        const ServerNode* root = client.Servers().Model().Root();
        ASSERT_EQ(root->children.size(), 2u);
        EXPECT_EQ(root->children.back()->caption, "Imported Mirc 5.02");
        EXPECT_EQ(client.Servers().Selected(), root->children.back().get());

        // A second import of the same client is a second folder; its alternative nickname
        // alone is added, and an empty notify read keeps the list.
        ApplyImport(Imported({"ann_"}, false, {}), client.Notify(), client.Nicknames(),
                    client.Servers());
        // Without replace, ann_ is merged into the existing sorted list and the current nick stays
        // zed.
        EXPECT_EQ(client.Nicknames().Nicks(), QStringList({"ann", "ann_", "zed"}));
        EXPECT_EQ(client.Nicknames().CurrentNick(), "zed");
        EXPECT_EQ(client.Notify().Nicks(), QStringList({"bob", "carol"}));
        // The same import applied again adds a second folder with the same caption. It is not
        // merged with the first.
        EXPECT_EQ(root->children.size(), 3u);
        client.Shutdown();
    }
    // After Shutdown the server file keeps Mine and appends both imported folders, each level one
    // tab deeper than its parent.
    const QByteArray servers = folder.Read("nrvsrvs.txt");
    EXPECT_EQ(servers, "SERVER LIST\r\n\tMine\r\n"
                       "\tImported Mirc 5.02\r\n\t\tHub\r\n\t\t\tHOST: hub.example\r\n"
                       "\t\t\tPORT: 6667\r\n"
                       "\tImported Mirc 5.02\r\n\t\tHub\r\n\t\t\tHOST: hub.example\r\n"
                       "\t\t\tPORT: 6667\r\n");
    IniFile ini;
    ini.Parse(folder.Read("norvu.ini"));
    EXPECT_EQ(ini.ReadString("USER", "lastnick"), "zed");
    EXPECT_EQ(ini.ReadString("USER", "name"), "Ann Example");
    EXPECT_EQ(ini.ReadString("USER", "identd"), "annid");
    // A field the import did not bring stays.
    EXPECT_EQ(ini.ReadString("USER", "email"), "me@example.org");
}

} // namespace
} // namespace norvu
