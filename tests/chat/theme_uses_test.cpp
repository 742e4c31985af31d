/*
 * Tests the theme-use list. Each entry has the form "theme,KEY,KEY,…". A key is a kind prefix (CH,
 * PC or DC) followed by a chat name, or by !unused! for that kind's default. Lookup tries the
 * chat's own key first, then a default of its kind, then the first entry, and finally NewTheme1.
 * AssignThemeUse moves a key so that only one entry holds it, and RemoveThemeUse drops whole keys.
 * ThemeUsesOf turns an entry's keys into captioned uses.
 */
#include "chat/theme_uses.h"

#include <gtest/gtest.h>

namespace norvu {
namespace {

using Kind = ThemeUseKind;

TEST(ThemeUses, LookupFindsTheChatsOwnKeyElseTheDefaultOfItsKind) {
    const QStringList uses = {
        "plain,PCbob",
        "dark,CH!unused!,CH#abc",
        "light,CH#a,DCcarol",
        "night,PC!unused!,DC!unused!",
    };
    const struct {
        ChatKind kind;
        const char* name;
        const char* theme;
    } cases[] = {
        {kChannelKind, "#a", "light"},
        {kChannelKind, "#A", "light"}, // names compared ignoring case
        {kChannelKind, "#abc", "dark"},
        {kChannelKind, "#ab", "dark"}, // a key's beginning is no match, nor is ",CH#a" in ",CH#abc"
        {kChannelKind, "#other", "dark"},
        {kPrivateKind, "bob", "plain"},
        {kPrivateKind, "bo", "night"},
        {kPrivateKind, "#a", "night"}, // a channel's key never serves a private chat
        {kDccKind, "carol", "light"},
        {kDccKind, "bob", "night"},
    };
    // Every case runs against the same list, so the defaults ("dark" for channels, "night" for
    // private and DCC chats) are shared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindChatTheme(uses, c.kind, c.name), c.theme);
    }
    // These wrappers give the same answers as FindChatTheme with the matching kind.
    EXPECT_EQ(FindChannelTheme(uses, "#a"), "light");
    EXPECT_EQ(FindPrivateTheme(uses, "bob"), "plain");
    EXPECT_EQ(FindDccTheme(uses, "carol"), "light");

    // Without a default of its kind a chat gets the first entry; without entries NewTheme1.
    EXPECT_EQ(FindPrivateTheme({"one,CH#x", "two,CH!unused!"}, "bob"), "one");
    // With two channel defaults, the later entry's default wins.
    EXPECT_EQ(FindChannelTheme({"a,CH!unused!", "b,CH!unused!"}, "#x"), "b");
    EXPECT_EQ(FindChannelTheme({}, "#x"), "NewTheme1");
}

TEST(ThemeUses, AssigningMovesTheKeySoEachChatHasOneTheme) {
    // "#chan" is the start of "#chan2", so assigning must move only the whole key.
    QStringList uses = {"y,CH#chan,CH#chan2", "x,PCbob"};
    ASSERT_TRUE(AssignThemeUse(uses, "X", {Kind::Channel, "#chan"}));
    // The key leaves y's entry, which keeps its other key, and is appended to the end of x's
    // entry. The theme name "X" matched "x" ignoring case.
    EXPECT_EQ(uses, (QStringList{"y,CH#chan2", "x,PCbob,CH#chan"}));
    EXPECT_EQ(FindChannelTheme(uses, "#chan"), "x");
    EXPECT_EQ(FindChannelTheme(uses, "#chan2"), "y");

    // A theme without an entry gets one, its name in lower case.
    ASSERT_TRUE(AssignThemeUse(uses, "Dark Night", {Kind::ChannelDefault, {}}));
    EXPECT_EQ(uses.last(), "dark night,CH!unused!");
    // The channel default moves to the new newtheme1 entry. "dark night" is left with no keys, so
    // its whole entry goes.
    ASSERT_TRUE(AssignThemeUse(uses, "NewTheme1", {Kind::ChannelDefault, {}}));
    EXPECT_EQ(uses, (QStringList{"y,CH#chan2", "x,PCbob,CH#chan", "newtheme1,CH!unused!"}));
    EXPECT_EQ(FindChannelTheme(uses, "#elsewhere"), "newtheme1");

    // Each refused assignment must leave the list exactly as it was.
    const QStringList before = uses;
    const struct {
        const char* theme;
        ThemeUse use;
    } refused[] = {
        {"a,b", {Kind::ChannelDefault, {}}},
        {"  ", {Kind::ChannelDefault, {}}},
        {"x", {Kind::Channel, "#a,#b"}},
        {"x", {Kind::Private, ""}},
        {"x", {Kind::Dcc, "  "}},
        {"x", {Kind::Channel, "!UNUSED!"}}, // would read as the channel default
    };
    // A comma in a theme or chat name would split an entry, and blank or empty names would make an
    // empty key, so all of these are refused.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.theme);
        EXPECT_FALSE(AssignThemeUse(uses, c.theme, c.use));
        EXPECT_EQ(uses, before);
    }
}

TEST(ThemeUses, RemovingTakesOnlyTheWholeKeyAndNeverADefault) {
    // "#a" is the start of "#abc", and both entries hold CH#a.
    QStringList uses = {"a,CH#abc,CH#a,CH!unused!", "b,CH#a"};
    // A default can never be removed this way, and "#ab" matches no whole key.
    EXPECT_FALSE(RemoveThemeUse(uses, "a", {Kind::ChannelDefault, {}}));
    EXPECT_FALSE(RemoveThemeUse(uses, "a", {Kind::Channel, "#ab"}));
    // Theme and chat names are both matched ignoring case. Only entry "a" loses its key, and "b"
    // keeps its own.
    ASSERT_TRUE(RemoveThemeUse(uses, "A", {Kind::Channel, "#A"}));
    EXPECT_EQ(uses, (QStringList{"a,CH#abc,CH!unused!", "b,CH#a"}));
    // The last key gone, the entry goes.
    ASSERT_TRUE(RemoveThemeUse(uses, "b", {Kind::Channel, "#a"}));
    EXPECT_EQ(uses, (QStringList{"a,CH#abc,CH!unused!"}));
}

TEST(ThemeUses, TheUseListShowsEachUseOfTheThemeWithItsCaption) {
    // The keys are in mixed order, and the unknown "XXjunk" key yields no use.
    const QStringList uses = {"a,CH!unused!,PCbob,DCcarol,CH#x,PC!unused!,DC!unused!,XXjunk",
                              "b,CH#y"};
    QStringList captions;
    for (const ThemeUse& use : ThemeUsesOf(uses, "A"))
        captions << use.Caption();
    // Captions follow the order of the entry. A named channel's caption has no colon, unlike the
    // private and DCC ones.
    EXPECT_EQ(captions, (QStringList{"Channel Default", "Private: bob", "DCC: carol", "Channel #x",
                                     "Private Default", "DCC Default"}));
    // Key gives the comma-led form that is stored inside an entry.
    EXPECT_EQ(ThemeUse({Kind::Dcc, "carol"}).Key(), ",DCcarol");
    EXPECT_EQ(ThemeUse({Kind::PrivateDefault, {}}).Key(), ",PC!unused!");
}

} // namespace
} // namespace norvu
