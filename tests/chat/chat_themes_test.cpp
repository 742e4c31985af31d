// Each chat opens with the theme its kind and name are given in the theme-use list: its
// text, entry and nick list show it, and an edited theme reaches the chats using it.
#include "chat/chat_themes.h"
#include "chat/theme_file.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/tnicklistbox.h"
#include "chat_fixture.h"

namespace norvu::test {
namespace {

// Fixture that writes three theme files into the fixture folder and routes the fixture's theme
// source and window factory to this test's objects.
class ChatThemesTest : public ChatFixture {
protected:
    ChatThemesTest() {
        // The file is named Red.nth while the use list says red and the third test looks up RED,
        // so these tests expect theme names to match without regard to case.
        folder.Write("themes/Red.nth", "[TEXT]\nbackcolor=255\nnicklistbackcolor=255\n"
                                       "textentrybackcolor=255\n");
        folder.Write("themes/green.nth", "[TEXT]\nbackcolor=65280\ntextentrybackcolor=65280\n");
        // badfont names a font family the system should not have; the second test asserts it is
        // missing before checking the error lines it causes.
        folder.Write("themes/badfont.nth", "[TEXT]\nbackcolor=7\nyoufont=No Such Font Zq9\n");
        themeSource.target = &themes;
        registry.SetWindowFactory(&windows);
    }
    // Undoes the two hookups of the constructor so the fixture's registry and theme source point
    // at nothing once these members are gone.
    ~ChatThemesTest() override {
        registry.SetWindowFactory(nullptr);
        themeSource.target = nullptr;
    }

    // The downcast holds only because the constructor installed the widget window factory, so
    // every chat opened here has WidgetChatViews.
    static const ChatWindow& Window(Tpickeritem* chat) {
        return *static_cast<WidgetChatViews&>(*chat->views).Window();
    }

    // Each entry is a theme name and then kind-prefixed chat names: per the first test, CH#green
    // gives "#GREEN" green's theme, PCbob gives bob red's, and CH!unused!, PC!unused! and
    // DC!unused! give the theme for any other channel, private or DCC chat.
    QStringList uses = {"red,CH!unused!,PCbob", "green,CH#green,PC!unused!", "badfont,DC!unused!"};
    // uses is declared before themes, so it is already built when themes takes it; the first test
    // later reassigns uses and expects chats opened afterwards to follow the new list.
    ChatThemes themes{folder.FilePath("themes"), uses};
    WidgetChatWindowFactory windows{WidgetChatWindowFactory::Hooks{}};
};

TEST_F(ChatThemesTest, ChatsOpenWithTheThemeOfTheirKindAndName) {
    const struct {
        Tpickeritem* chat;
        qint32 back;
    } cases[] = {
        {registry.OpenChannelChat("#any"), 255},
        {registry.OpenChannelChat("#GREEN"), 65280},
        {registry.OpenPrivateChat("bob", "b@h"), 255},
        {registry.OpenPrivateChat("carol", "c@h"), 65280},
        {registry.OpenDccChatOut("dee", "10.0.0.2", nullptr), 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chat->caption.toStdString());
        EXPECT_EQ(c.chat->chatText->Theme().backColour, c.back);
        // badfont sets no entry colour, so this checks only that the entry and the text view carry
        // the same theme value.
        EXPECT_EQ(Window(c.chat).Entry().BackColour(), c.chat->chatText->Theme().entryBackColour);
    }
    // Only Red.nth sets nicklistbackcolor, and "#any" gets red's theme through CH!unused!.
    EXPECT_EQ(Window(cases[0].chat).NickListBox()->Theme().nickListBackColour, 255);
    // Uses changed later reach the chats opened later.
    uses = {"green,CH!unused!"};
    // "#later" has no named entry, and the new list's only CH!unused! belongs to green.
    EXPECT_EQ(registry.OpenChannelChat("#later")->chatText->Theme().backColour, 65280);
}

TEST_F(ChatThemesTest, AChatWhoseThemeHadErrorsSaysSoInItsFirstLines) {
    Tpickeritem* chat = registry.OpenDccChatOut("dee", "10.0.0.2", nullptr);
    // If the system did have this family, no font would be replaced and the line checks below
    // would prove nothing.
    ASSERT_NE(ObtainedFontFamily("No Such Font Zq9"), "No Such Font Zq9");
    const QStringList lines = Lines(chat);
    // One line for each font the system replaced, the missing one first.
    EXPECT_EQ(lines, themes.Cache().Theme("badfont")->ErrorLines());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith("THEME ERROR - Can't use No Such Font Zq9 for YOUFONT."));
    // A family the system does provide, so clean.nth's three fonts all resolve and the chat opened
    // with it gets no error lines.
    const QString font = ObtainedFontFamily("Sans Serif");
    folder.Write("themes/clean.nth", QStringLiteral("[TEXT]\nyoufont=%1\notherfont=%1\n"
                                                    "serverfont=%1\n")
                                         .arg(font)
                                         .toUtf8());
    uses = {"clean,CH!unused!"};
    EXPECT_EQ(Lines(registry.OpenChannelChat("#clean")), QStringList());
}

TEST_F(ChatThemesTest, AnEditedThemeReachesOnlyTheChatsUsingIt) {
    Tpickeritem* red = registry.OpenChannelChat("#red");
    Tpickeritem* green = registry.OpenChannelChat("#green");
    // A copy of the cached red theme; ApplyThemeToChats must return 1 because "#red" falls to
    // CH!unused! (red) while "#green" has its own entry for green, which keeps 65280.
    ChatTheme edited = *themes.Cache().Theme("RED");
    edited.backColour = 12345;
    edited.entryBackColour = 54321;
    edited.nickListBackColour = 999;
    EXPECT_EQ(registry.ApplyThemeToChats(edited), 1);
    EXPECT_EQ(red->chatText->Theme().backColour, 12345);
    EXPECT_EQ(Window(red).Entry().BackColour(), 54321);
    EXPECT_EQ(Window(red).NickListBox()->Theme().nickListBackColour, 999);
    EXPECT_EQ(green->chatText->Theme().backColour, 65280);
}

} // namespace
} // namespace norvu::test
