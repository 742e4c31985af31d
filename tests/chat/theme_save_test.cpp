/*
 * Tests saving, loading and deleting theme files in a temporary program folder. SaveTheme writes
 * an INI file that must hold every key ThemeFileKeys lists. The tests read the file back two ways:
 * raw through IniFile, and as a theme through LoadTheme. Themes are compared key by key with
 * FileValues. Saving onto an existing file keeps its file name and the sections and keys the theme
 * does not know. Names that could reach outside the folder, or that name NewTheme1, are refused
 * when saving and when deleting.
 */
#include "base/ini_file.h"
#include "chat/theme_file.h"
#include "chat/theme_save.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::TempProgramFolder;

// Every value a theme file holds, as text, to compare two themes key by key.
QStringList FileValues(ChatTheme theme) {
    QStringList values;
    for (const ThemeFileKey& key : ThemeFileKeys()) {
        QString value;
        // The first accessor that is set decides the format: a number, then text, and otherwise an
        // on/off flag.
        if (key.number)
            value = QString::number(key.number(theme));
        else if (key.text)
            value = key.text(theme);
        else
            value = key.flag(theme) ? "on" : "off";
        // Each value is prefixed with its key, so a failed EXPECT_EQ shows which key differs.
        values << QStringLiteral("%1=%2").arg(QLatin1String(key.key), value);
    }
    return values;
}

TEST(ThemeSave, ANewThemeSavedAtOnceWritesEveryKeyAndReadsBackTheSame) {
    TempProgramFolder folder;
    const QString themes = folder.FilePath("themes");
    QString error;
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.description = "line one\nline two"; // a pasted line break never becomes a key
    ASSERT_TRUE(SaveTheme(themes, "fresh.nth", theme, &error)) << error.toStdString();

    IniFile ini;
    ASSERT_TRUE(ini.Load(folder.FilePath("themes/fresh.nth")));
    for (const ThemeFileKey& key : ThemeFileKeys())
        EXPECT_TRUE(ini.HasKey(key.section, key.key)) << key.key;
    // The file itself stores flags as the words true and false, not as the on/off text that
    // FileValues uses.
    EXPECT_EQ(ini.ReadString("TEXT", "youbold"), "false");
    EXPECT_EQ(ini.ReadString("TEXT", "youcolor"), "16777215");

    ChatTheme expected = theme;
    // The saved line break comes back as one space, so "line one\nline two" reads as "line one
    // line two".
    expected.description = "line one line two";
    expected.tileName.clear(); // no such picture in the folder
    EXPECT_EQ(FileValues(LoadTheme(themes, "fresh")), FileValues(expected));
}

TEST(ThemeSave, SavingWritesOntoTheFileAsReadKeepingWhatItDoesNotKnow) {
    TempProgramFolder folder;
    const QString themes = folder.FilePath("themes");
    // The file name is mixed case, and the file holds a key and a whole section that no theme
    // field covers.
    ASSERT_TRUE(folder.Write("themes/Sky.nth", "[THEMEDATA]\nAuthor=ann\nwebsite=example.org\n"
                                               "[TEXT]\nbackcolor=1\nfuturekey=7\n"
                                               "[PLUGIN]\nx=y\n"));
    // The theme is loaded as "sky" and saved as "SKY", so the name is matched ignoring case.
    ChatTheme theme = LoadTheme(themes, "sky");
    theme.backColour = 255;
    theme.origins[kOriginServer].bold = true;
    QString error;
    ASSERT_TRUE(SaveTheme(themes, "SKY", theme, &error)) << error.toStdString();

    // Only the file that was read is written: no second file appears under the case that was
    // passed in.
    EXPECT_EQ(QDir(themes).entryList(QDir::Files), QStringList{"Sky.nth"});
    IniFile ini;
    ASSERT_TRUE(ini.Load(folder.FilePath("themes/Sky.nth")));
    EXPECT_EQ(ini.ReadString("THEMEDATA", "website"), "example.org");
    EXPECT_EQ(ini.ReadString("TEXT", "futurekey"), "7");
    EXPECT_EQ(ini.ReadString("PLUGIN", "x"), "y");
    // Keys the theme does know but did not change keep their spelling and their value.
    EXPECT_EQ(ini.ReadString("THEMEDATA", "Author"), "ann");
    EXPECT_EQ(ini.ReadString("TEXT", "backcolor"), "255");
    EXPECT_EQ(ini.ReadString("TEXT", "serverbold"), "true");
}

TEST(ThemeSave, NamesThatAreNoThemeOfTheFolderAreRefused) {
    TempProgramFolder folder;
    const QString themes = folder.FilePath("themes");
    for (const char* name :
         {"NewTheme1", "newtheme1.NTH", "", " .nth", "../x", "a/b", "a,b", "a\nb", ".."}) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(SaveTheme(themes, name, ChatTheme::NewTheme1(), &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // No refused name leaves a file behind, and "../x" did not escape into the parent folder.
    EXPECT_TRUE(QDir(themes).isEmpty());
    EXPECT_FALSE(QFile::exists(folder.FilePath("x.nth")));

    // A folder that cannot be written says where.
    ASSERT_TRUE(folder.Write("notafolder", "x"));
    QString error;
    EXPECT_FALSE(SaveTheme(folder.FilePath("notafolder"), "t", ChatTheme::NewTheme1(), &error));
    EXPECT_TRUE(error.startsWith("Unable to write to ")) << error.toStdString();
}

TEST(ThemeSave, DeletingRemovesOnlyFilesOfTheThemesFolder) {
    TempProgramFolder folder;
    const QString themes = folder.FilePath("themes");
    ASSERT_TRUE(folder.Write("themes/Old.nth", "[TEXT]\n"));
    ASSERT_TRUE(folder.Write("themes/pic.bmp", "x"));
    ASSERT_TRUE(folder.Write("norvu.ini", "[USER]\n"));
    // Names that climb out of the themes folder are refused by both delete calls.
    EXPECT_FALSE(DeleteThemePicture(themes, "../norvu.ini"));
    EXPECT_FALSE(DeleteThemeFile(themes, "../norvu"));
    // The built-in theme cannot be deleted.
    EXPECT_FALSE(DeleteThemeFile(themes, "NewTheme1"));
    // "old" finds Old.nth: the extension is added and case is ignored.
    EXPECT_TRUE(DeleteThemeFile(themes, "old"));
    EXPECT_TRUE(DeleteThemePicture(themes, "PIC.BMP"));
    EXPECT_TRUE(QDir(themes).isEmpty());
    EXPECT_TRUE(QFile::exists(folder.FilePath("norvu.ini")));
}

} // namespace
} // namespace norvu
