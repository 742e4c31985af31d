// The theme editor offscreen: its property list and help texts, the three ways to pick a
// colour, the sliders, the limited entry font, save, delete, the use list, and the open
// chats following an edited theme.
#include "app/client.h"
#include "app/widgets/themes_page.h"
#include "base/asker.h"
#include "base/ini_file.h"
#include "chat/chat_registry.h"
#include "chat/chat_themes.h"
#include "chat/theme_file.h"
#include "chat/widgets/tchattext.h"
#include "chat/widgets/ttextentry.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu {
namespace {

// Answers every question Yes (or Ok) at once and keeps the texts.
class YesAsker final : public Asker {
public:
    // The text is recorded before answering, so a test can check which questions came and in what
    // order. The answer is given within the call, so code that waits for it carries on before Ask
    // returns.
    void Ask(const Question& question, std::function<void(AnswerKind)> callback) override {
        asked << question.text;
        if (callback)
            callback(question.buttons == Question::Buttons::YesNo ? AnswerKind::Yes
                                                                  : AnswerKind::Ok);
    }
    // Every question text, in the order asked, across the whole test.
    QStringList asked;
};

class ThemesPageTest : public ::testing::Test {
protected:
    ThemesPageTest() {
        // The settings name "sky" as the recent theme, which is why the editor opens showing
        // Sky.nth.
        folder.Write("norvu.ini", "[USER]\nnicks=me,\nlastnick=me\n[DISPLAY]\nrecent=sky\n");
        folder.Write("themes/Sky.nth", "[TEXT]\nbackcolor=16777215\nyoucolor=255\n");
        // Startup runs after the files are written so the client reads them; the client member
        // itself is built before this body runs.
        client.Startup();
    }

    // The page is built on first use, not in the fixture, so a test can set uses or open chats
    // before the editor reads them. It is shown and waited for because the visibility checks and
    // widget grabs need a mapped window.
    ThemesPage& Page() {
        if (!page) {
            page = std::make_unique<ThemesPage>(
                ThemesPage::Links{folder.FilePath("themes"), client.Themes().Cache(),
                                  client.Chats(), client.SettingsFile().Values().display, asker});
            page->resize(900, 420);
            page->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        }
        return *page;
    }
    // Renders just the 1x1 rectangle at the point and reads its single pixel.
    static QColor PixelOf(QWidget& widget, QPoint point) {
        return widget.grab(QRect(point, QSize(1, 1))).toImage().pixelColor(0, 0);
    }

    // Members are initialised in declaration order, so the folder must come before the client
    // built from its path. The page, declared last, is destroyed first, while the client and asker
    // it links to still exist.
    test::TempProgramFolder folder;
    Client client{folder.Path() + "/"};
    YesAsker asker;
    std::unique_ptr<ThemesPage> page;
};

TEST_F(ThemesPageTest, EveryPropertyHasItsControlAndAHelpTextOfItsKind) {
    ThemesPage& editor = Page();
    EXPECT_EQ(editor.Caption(), "Theme: sky") << "the recent theme is shown at start";
    // 49 entries: the use list first, the text entry background last.
    ASSERT_EQ(editor.Properties().count(), 49);
    EXPECT_EQ(editor.Properties().itemText(0), "What uses this Theme?");
    EXPECT_EQ(editor.Properties().itemText(48), "Text Entry BackColor");
    // Each property is selected in turn and checked against the help text and control its kind
    // calls for; only the colour, size, margin and font kinds check a control.
    for (int i = 0; i < editor.Properties().count(); ++i) {
        const QString caption = editor.Properties().itemText(i);
        SCOPED_TRACE(caption.toStdString());
        editor.Properties().setCurrentIndex(i);
        ASSERT_NE(editor.Property(), nullptr);
        EXPECT_EQ(editor.Property()->caption, caption);
        const QString help = editor.Help().text();
        switch (editor.Property()->kind) {
        case ThemePropertyKind::Colour:
            EXPECT_TRUE(caption.endsWith("Color"));
            EXPECT_TRUE(help.contains("  You can select a color by either 1) Left-clicking on "
                                      "the Color Pallette.  2)  Clicking on the Mix button."));
            // BackColor is the one colour whose help ends "to sample." rather than "to sample a
            // color.".
            EXPECT_TRUE(
                help.endsWith(caption == "BackColor" ? "to sample." : "to sample a color."));
            EXPECT_TRUE(editor.Palette().isVisible());
            break;
        case ThemePropertyKind::Switch:
            EXPECT_TRUE(help.startsWith("Select Yes if you"));
            EXPECT_TRUE(help.contains(".  Select No if you"));
            break;
        case ThemePropertyKind::Size:
            EXPECT_TRUE(help.startsWith("Move the slider bar above to change the"));
            EXPECT_TRUE(editor.SizeSlider().isVisible());
            EXPECT_EQ(editor.SizeSlider().minimum(), 8);
            EXPECT_EQ(editor.SizeSlider().maximum(), 24);
            break;
        case ThemePropertyKind::Margin:
            EXPECT_TRUE(help.startsWith("Move the slider bar above to change the"));
            EXPECT_TRUE(editor.MarginSlider().isVisible());
            break;
        case ThemePropertyKind::Font:
            EXPECT_TRUE(editor.FontList().isVisible());
            EXPECT_GT(editor.FontList().count(), 0);
            break;
        default:
            EXPECT_FALSE(help.isEmpty());
        }
    }
    editor.ChooseProperty("BackColor");
    EXPECT_EQ(editor.Help().text(),
              "Select a Background Color.  This will be visible if you don't select a Tile.  "
              "You can select a color by either 1) Left-clicking on the Color Pallette.  2)  "
              "Clicking on the Mix button.  3)  Right-Click on the background of the chat "
              "window to sample.");
}

TEST_F(ThemesPageTest, DraggingOverThePaletteChangesTheSwatchAndThePreviewContinuously) {
    ThemesPage& editor = Page();
    editor.ChooseProperty("BackColor");
    ColourPalette& palette = editor.Palette();
    // A point near the bottom right of the preview, taken to show only background, so its pixel is
    // the back colour.
    const QPoint blank(editor.Preview().width() - 30, editor.Preview().height() - 40);
    // The press starts the drag; the moves below are sent by hand so each can carry the left
    // button as held.
    QTest::mousePress(&palette, Qt::LeftButton, {}, QPoint(5, 20));
    for (const QPoint point : {QPoint(5, 20), QPoint(90, 60), QPoint(200, 100)}) {
        SCOPED_TRACE(point.x());
        // The button is NoButton but the held buttons include LeftButton, which makes this a drag
        // move, not a click.
        QMouseEvent move(QEvent::MouseMove, point, palette.mapToGlobal(point), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(&palette, &move);
        // Whatever the palette picture holds at the point must reach the theme, the swatch and the
        // preview within the same event.
        const QColor expected = palette.Picture().pixelColor(point);
        EXPECT_EQ(ToQColor(editor.Theme().backColour), expected);
        EXPECT_EQ(editor.Swatch().palette().color(QPalette::Window), expected);
        EXPECT_EQ(PixelOf(editor.Preview(), blank), expected);
    }
    QTest::mouseRelease(&palette, Qt::LeftButton, {}, QPoint(200, 100));
    // Released: moving no longer picks.
    const qint32 kept = editor.Theme().backColour;
    // No buttons held after the release, so this move must leave the colour as it was.
    QMouseEvent move(QEvent::MouseMove, QPoint(3, 3), palette.mapToGlobal(QPoint(3, 3)),
                     Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&palette, &move);
    EXPECT_EQ(editor.Theme().backColour, kept);

    // Sampling: a right click on the preview takes the colour under the pointer.
    editor.ChooseProperty("List BackColor");
    // The point (20, 160) is expected to lie on plain background, so sampling yields the colour
    // kept from the drag.
    QTest::mouseClick(&editor.Preview(), Qt::RightButton, {}, QPoint(20, 160));
    EXPECT_EQ(editor.Theme().nickListBackColour, kept);
}

TEST_F(ThemesPageTest, TheRightMarginAtHalfMakesThePreviewWrapAtHalfItsWidth) {
    ThemesPage& editor = Page();
    editor.ChooseProperty("Right Margin");
    // A slider value of 500 puts the text's right edge at half the view width, so the value reads
    // as thousandths of the width.
    editor.MarginSlider().setValue(500);
    EXPECT_EQ(editor.Theme().marginRight, 500);
    const ChatTextModel& text = editor.Preview().Model();
    EXPECT_NEAR(text.TextRight(), text.ViewWidth() * 0.5, 1.0);
    // A word may overhang the edge by at most its own width, as when a single word is wider than
    // the space left.
    for (int word = 0; word < text.WordCount(); ++word)
        EXPECT_LE(text.WordRect(word).right(), text.TextRight() + text.WordWidth(word));
    // The left edge never passes the right one.
    editor.ChooseProperty("Left Margin");
    // A left margin of 900 would pass the right margin of 500, so the theme must keep it below.
    editor.MarginSlider().setValue(900);
    EXPECT_LT(editor.Theme().marginLeft, editor.Theme().marginRight);
}

TEST_F(ThemesPageTest, TheTextEntryFontIsOneOfTheFiveNames) {
    ThemesPage& editor = Page();
    editor.ChooseProperty("Text Entry Font");
    QStringList offered;
    for (int i = 0; i < editor.FontList().count(); ++i)
        offered << editor.FontList().item(i)->text();
    // Exactly these five, in this order; row 4 below is therefore Fixedsys.
    EXPECT_EQ(offered, (QStringList{"Courier", "System", "MS Sans Serif", "MS Serif", "Fixedsys"}));
    editor.FontList().setCurrentRow(4);
    EXPECT_EQ(editor.Theme().entryFont, "Fixedsys");
    EXPECT_EQ(editor.PreviewEntry().FontName(), "Fixedsys");
    ChatTheme theme = editor.Theme();
    // A name outside the five is ignored, and the theme keeps the font it had.
    SetThemeText(theme, *FindThemeProperty("Text Entry Font"), "DejaVu Sans");
    EXPECT_EQ(theme.entryFont, "Fixedsys");
}

TEST_F(ThemesPageTest, ANewThemeSavedAtOnceWritesEveryKeyAndBecomesTheRecentTheme) {
    ThemesPage& editor = Page();
    editor.NewTheme();
    // YesAsker answers Yes, so the new theme is created.
    EXPECT_EQ(asker.asked.last(), "Create a New Theme?");
    EXPECT_EQ(editor.Caption(), "Theme: NewTheme1");
    // A file name that differs from the new theme's name only in case is refused.
    EXPECT_FALSE(editor.SaveAs("NEWTHEME1.nth"));
    ASSERT_TRUE(editor.SaveAs("Mine.nth"));
    EXPECT_EQ(editor.Caption(), "Theme: Mine");
    IniFile ini;
    ASSERT_TRUE(ini.Load(folder.FilePath("themes/Mine.nth")));
    // Every key the theme file format knows must be written, even for a theme that was never
    // edited.
    for (const ThemeFileKey& key : ThemeFileKeys())
        EXPECT_TRUE(ini.HasKey(key.section, key.key)) << key.key;
    EXPECT_EQ(ini.ReadString("TEXT", "selectbackcolor"), "8388608");
    // The recent theme is stored lower-cased, as in the settings written at the start.
    EXPECT_EQ(client.SettingsFile().Values().display.recentTheme, "mine");
}

TEST_F(ThemesPageTest, UsesAreAddedAndRemovedForTheThemeShown) {
    ThemesPage& editor = Page();
    editor.ChooseProperty("What uses this Theme?");
    // A const reference to the live settings, so each check below sees the uses as they stand
    // after the last call.
    const QStringList& uses = client.SettingsFile().Values().display.themeUses;
    editor.UseKind().setCurrentText("Channel");
    editor.UseName().setText("#norvu");
    editor.AddUse();
    editor.UseKind().setCurrentText("Private Default");
    // Private Default takes no name, and is stored as PC!unused! after the channel use in the sky
    // entry.
    editor.AddUse();
    EXPECT_EQ(uses, QStringList{"sky,CH#norvu,PC!unused!"});
    ASSERT_EQ(editor.UseList().count(), 2);
    EXPECT_EQ(editor.UseList().item(0)->text(), "Channel #norvu");
    editor.UseList().setCurrentRow(0);
    // Row 0 is the channel use, so only the private default is left.
    editor.RemoveUse();
    EXPECT_EQ(uses, QStringList{"sky,PC!unused!"});
}

TEST_F(ThemesPageTest, OpenChatsFollowTheEditedThemeAndDeletingAsksAboutThePicture) {
    // Set before the page and the chats exist, so #sky opens with sky through the channel default
    // and bob with NewTheme1 through the private default.
    client.SettingsFile().Values().display.themeUses = {"sky,CH!unused!", "newtheme1,PC!unused!"};
    Tpickeritem* chat = client.Chats().OpenChannelChat("#sky");
    Tpickeritem* other = client.Chats().OpenPrivateChat("bob", "b@h");
    ThemesPage& editor = Page();
    editor.ChooseProperty("BackColor");
    editor.TakeColour(255);
    // The open chat may be updated after TakeColour returns, so the test waits for it.
    EXPECT_TRUE(test::WaitUntil([&] { return chat->chatText->Theme().backColour == 255; }));
    // A chat using another theme is left as it was.
    EXPECT_EQ(other->chatText->Theme().name, "NewTheme1");

    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Written before the property is chosen, so the picture list offers it.
    ASSERT_TRUE(picture.save(folder.FilePath("themes/cloud.bmp")));
    editor.ChooseProperty("Background Pic");
    const auto found = editor.PictureList().findItems("cloud.bmp", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    editor.PictureList().setCurrentItem(found.first());
    // Choosing a picture also switches tiling on and loads the image at its own 2x2 size.
    EXPECT_TRUE(editor.Theme().tileOn);
    EXPECT_EQ(editor.Theme().picture.size(), QSize(2, 2));
    // Saved without an extension; the delete prompts below still name Sky.nth.
    ASSERT_TRUE(editor.SaveAs("sky"));
    editor.DeleteTheme();
    // Confirmation, the offer to delete the theme's picture, and the notice, in that order, each
    // answered Yes or Ok.
    EXPECT_EQ(asker.asked.mid(asker.asked.size() - 3),
              (QStringList{"Are you sure you want to DELETE this theme?",
                           "You have just deleted the Sky.nth file for this theme.  Do you want "
                           "to delete it's Background Picture (cloud.bmp) too?",
                           "Theme Deleted"}))
        << asker.asked.join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(folder.FilePath("themes/Sky.nth")));
}

} // namespace
} // namespace norvu
