/*
 * Starts a client on a temporary program folder that holds two themes and a settings file, gives
 * it three theme uses, and checks that a channel opened in that same run already gets its assigned
 * theme. It then shuts the client down and starts a second client on the same folder. The second
 * run must give #sun and bob the day theme (back colour 5) and an unlisted channel #moon the Night
 * channel default (4). The stored uses are grouped by lower-cased theme name, and a default use is
 * stored as "!unused!".
 */
#include "app/client.h"
#include "chat/chat_registry.h"
#include "chat/theme_uses.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace norvu {
namespace {

// The uses the user gave survive a restart, and the chats of the next run open with them.
TEST(ThemeUsesRestart, UsesAreKeptInTheSettingsAndChoseTheThemesOfTheNextRun) {
    test::TempProgramFolder folder;
    const QString home = folder.Path() + "/";
    ASSERT_TRUE(folder.Write("themes/Night.nth", "[TEXT]\nbackcolor=4\n"));
    ASSERT_TRUE(folder.Write("themes/day.nth", "[TEXT]\nbackcolor=5\n"));
    ASSERT_TRUE(folder.Write("norvu.ini", "[USER]\nnicks=me,\nlastnick=me\n"));
    {
        Client client(home);
        client.Startup();
        // A reference into the live settings values, so AssignThemeUse edits exactly what the
        // client writes out at shutdown.
        QStringList& uses = client.SettingsFile().Values().display.themeUses;
        ASSERT_TRUE(AssignThemeUse(uses, "Night", {ThemeUseKind::ChannelDefault, {}}));
        ASSERT_TRUE(AssignThemeUse(uses, "day", {ThemeUseKind::Channel, "#sun"}));
        ASSERT_TRUE(AssignThemeUse(uses, "day", {ThemeUseKind::Private, "bob"}));
        EXPECT_EQ(client.Chats().OpenChannelChat("#sun")->chatText->Theme().backColour, 5);
        // The shutdown steps include writing the settings; without this call the second client
        // would read only the original norvu.ini and find no uses.
        client.Shutdown();
    }
    Client client(home);
    client.Startup();
    ChatRegistry& chats = client.Chats();
    EXPECT_EQ(chats.OpenChannelChat("#sun")->chatText->Theme().backColour, 5);
    EXPECT_EQ(chats.OpenChannelChat("#moon")->chatText->Theme().backColour, 4);
    EXPECT_EQ(chats.OpenPrivateChat("bob", "b@h")->chatText->Theme().backColour, 5);
    EXPECT_EQ(client.SettingsFile().Values().display.themeUses,
              (QStringList{"night,CH!unused!", "day,CH#sun,PCbob"}));
}

} // namespace
} // namespace norvu
