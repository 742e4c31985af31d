/*
 * Checks how LoadTheme reads theme files written into a temporary program folder. The cases cover
 * key parsing and defaults, clamping, per-axis margin fallback, reading that stops at a value that
 * is not a whole number, line endings and encodings, font substitution reports, name lookup that
 * ignores case with a fallback to the built-in theme, and a tile picture confined to the themes
 * folder. Expected font error lines are built from what ObtainedFontFamily returns on this
 * machine, so the tests hold whatever fonts are installed. Each case gets its own folder, so no
 * file carries over between cases.
 */
#include "chat/theme_file.h"
#include "support/temp_program_folder.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::TempProgramFolder;

QStringList ErrorLines(const ChatTheme& theme) {
    return theme.ErrorLines();
}

// The font lines a theme with these three fonts must carry, built from what the font
// system really gives, never from a family written into the test.
QStringList ExpectedFontLines(const QString& you, const QString& other, const QString& server) {
    // A line is expected only when the obtained family differs from the requested one ignoring
    // case, and the lines come in the order YOU, OTHER, SERVER. Example: if "MS Sans Serif" is
    // replaced on this machine, three lines result, each naming the substitute.
    QStringList lines;
    const std::pair<QString, const char*> fonts[] = {
        {you, "YOUFONT"}, {other, "OTHERFONT"}, {server, "SERVERFONT"}};
    for (const auto& [requested, key] : fonts) {
        const QString obtained = ObtainedFontFamily(requested);
        if (obtained.compare(requested, Qt::CaseInsensitive) != 0)
            lines << QStringLiteral("THEME ERROR - Can't use %1 for %2.  Using %3 instead.")
                         .arg(requested, QLatin1String(key), obtained);
    }
    return lines;
}

// A file that names no fonts leaves all three at "MS Sans Serif", so these are the only error
// lines such a file may produce.
QStringList DefaultFontLines() {
    const QString font = QStringLiteral("MS Sans Serif");
    return ExpectedFontLines(font, font, font);
}

struct ThemeCase {
    const char* what;
    QByteArray file;
    std::function<void(const ChatTheme&)> check;
};

// Each case writes one file, loads it under the name "sample" and hands the result to its own
// check.
TEST(ThemeFile, ReadsThemeFiles) {
    const ThemeCase cases[] = {
        {"only backcolor: a white view, black text, file defaults elsewhere",
         "[TEXT]\nbackcolor=16777215\n",
         [](const ChatTheme& t) {
             EXPECT_EQ(t.backColour, 16777215);
             for (const OriginStyle& origin : t.origins) {
                 EXPECT_EQ(origin.colour, 0);
                 EXPECT_EQ(origin.font, "MS Sans Serif");
                 EXPECT_EQ(origin.size, 8);
                 EXPECT_FALSE(origin.bold);
             }
             // Margins are on a 0 to 1000 scale, and the defaults leave 5 on each side: 5 and 995.
             EXPECT_EQ(t.marginLeft, 5);
             EXPECT_EQ(t.marginTop, 5);
             EXPECT_EQ(t.marginRight, 995);
             EXPECT_EQ(t.marginBottom, 995);
             // The entry font default is spelled in capitals, unlike the per-origin default.
             EXPECT_EQ(t.entryFont, "MS SANS SERIF");
             EXPECT_FALSE(t.tileOn);
             EXPECT_EQ(ErrorLines(t), DefaultFontLines());
         }},
        {"every key, switches as any value but false",
         "[THEMEDATA]\nAuthor=Ann\nDescription=Calm\n"
         "[TEXT]\nbackcolor=1\nyoucolor=2\nothercolor=3\nservercolor=4\nlinkcolor=5\n"
         "selectbackcolor=6\nselectfontcolor=7\nyousize=9\nothersize=10\nserversize=11\n"
         "youbold=yes\nyouitalic=false\notherbold=FALSE\notheritalic=1\nserverbold=true\n"
         "serveritalic=\ntextscalex1=10\ntextscaley1=20\ntextscalex2=900\ntextscaley2=800\n"
         "ignoremircbold=true\nignoremircunderline=false\nignoremircreverse=on\n"
         "ignoremirctextcolor=false\nignoremircbackcolor=x\n"
         "textentrytextcolor=12\ntextentrybackcolor=13\ntextentryfontsize=14\n"
         "textentryfont=Courier\nnicklistbackcolor=21\nnicklistselectbackcolor=22\n"
         "nicklistselecttextcolor=23\nnicklistopbackcolor=24\nnicklistoptextcolor=25\n"
         "nicklistvoicebackcolor=26\nnicklistvoicetextcolor=27\nnicklistslimebackcolor=28\n"
         "nicklistslimetextcolor=29\nnicklistmetextcolor=30\nnicklistfontsize=31\n"
         "nicklistfont=Arial\n[IMAGES]\ntileon=false\ntilestretch=true\n",
         [](const ChatTheme& t) {
             // A switch is false only for the word false in any case. "yes", "1", "on", "x" and an
             // empty value all read as true.
             EXPECT_EQ(t.author, "Ann");
             EXPECT_EQ(t.description, "Calm");
             EXPECT_EQ(t.backColour, 1);
             EXPECT_EQ(t.origins[kOriginYou].colour, 2);
             EXPECT_EQ(t.origins[kOriginOther].colour, 3);
             EXPECT_EQ(t.origins[kOriginServer].colour, 4);
             EXPECT_EQ(t.linkColour, 5);
             EXPECT_EQ(t.selectBackColour, 6);
             EXPECT_EQ(t.selectTextColour, 7);
             EXPECT_EQ(t.origins[kOriginYou].size, 9);
             EXPECT_EQ(t.origins[kOriginServer].size, 11);
             EXPECT_TRUE(t.origins[kOriginYou].bold);
             EXPECT_FALSE(t.origins[kOriginYou].italic);
             EXPECT_FALSE(t.origins[kOriginOther].bold);
             EXPECT_TRUE(t.origins[kOriginOther].italic);
             EXPECT_TRUE(t.origins[kOriginServer].bold);
             EXPECT_TRUE(t.origins[kOriginServer].italic) << "an empty value is not false";
             EXPECT_EQ(std::tuple(t.marginLeft, t.marginTop, t.marginRight, t.marginBottom),
                       std::tuple(10, 20, 900, 800));
             EXPECT_TRUE(t.ignoreBold);
             EXPECT_FALSE(t.ignoreUnderline);
             EXPECT_TRUE(t.ignoreReverse);
             EXPECT_FALSE(t.ignoreTextColour);
             EXPECT_TRUE(t.ignoreBackColour);
             EXPECT_EQ(t.entryTextColour, 12);
             EXPECT_EQ(t.entryBackColour, 13);
             EXPECT_EQ(t.entryFontSize, 14);
             EXPECT_EQ(t.entryFont, "Courier");
             EXPECT_EQ(t.nickListBackColour, 21);
             EXPECT_EQ(t.nickListSlimeTextColour, 29);
             EXPECT_EQ(t.nickListMeTextColour, 30);
             EXPECT_EQ(t.nickListFontSize, 31);
             EXPECT_EQ(t.nickListFont, "Arial");
             EXPECT_FALSE(t.tileOn);
             EXPECT_TRUE(t.tileStretch);
         }},
        {"hostile values are clamped",
         "[TEXT]\nbackcolor=-1\nyoucolor=4294967295\nothercolor=16777216\nyousize=100000\n"
         "othersize=-5\nserversize=0\ntextscalex1=-50\ntextscalex2=5000\n"
         "textentryfontsize=99999999999\nnicklistfontsize=73\n",
         [](const ChatTheme& t) {
             // Colours are kept within 0 to 0xFFFFFF, font sizes within 1 to 72 and margins within
             // 0 to 1000. So -1 becomes 0xFFFFFF, 100000 becomes 72, and -5 becomes 1.
             EXPECT_EQ(t.backColour, 0xFFFFFF);
             EXPECT_EQ(t.origins[kOriginYou].colour, 0xFFFFFF);
             EXPECT_EQ(t.origins[kOriginOther].colour, 0);
             EXPECT_EQ(t.origins[kOriginYou].size, 72);
             EXPECT_EQ(t.origins[kOriginOther].size, 1);
             EXPECT_EQ(t.origins[kOriginServer].size, 1);
             EXPECT_EQ(t.marginLeft, 0);
             EXPECT_EQ(t.marginRight, 1000);
             EXPECT_EQ(t.entryFontSize, 72);
             EXPECT_EQ(t.nickListFontSize, 72);
         }},
        {"crossed or empty margins fall back per axis",
         "[TEXT]\ntextscalex1=900\ntextscalex2=100\ntextscaley1=300\ntextscaley2=300\n",
         [](const ChatTheme& t) {
             // Here x is crossed (900 before 100) and y is empty (300 to 300). Each axis is judged
             // on its own and falls back to 5 and 995.
             EXPECT_EQ(std::tuple(t.marginLeft, t.marginTop, t.marginRight, t.marginBottom),
                       std::tuple(5, 5, 995, 995));
         }},
        {"a value that is not a whole number stops reading there",
         "[TEXT]\nbackcolor=255\nyoucolor=red\nothercolor=3\nyoubold=true\n"
         "nicklistbackcolor=9\n",
         [](const ChatTheme& t) {
             // backcolor, read before the bad value, is kept. From youcolor=red onward nothing is
             // applied: the later othercolor, youbold and nicklistbackcolor keep their defaults.
             // The first error line names the key that stopped the reading.
             EXPECT_EQ(t.backColour, 255);
             EXPECT_EQ(t.origins[kOriginYou].colour, 0);
             EXPECT_EQ(t.origins[kOriginOther].colour, 0);
             EXPECT_FALSE(t.origins[kOriginYou].bold);
             EXPECT_EQ(t.nickListBackColour, 0);
             const QStringList lines = ErrorLines(t);
             ASSERT_FALSE(lines.isEmpty());
             EXPECT_TRUE(lines.first().startsWith("THEME ERROR - YOUCOLOR"))
                 << lines.first().toStdString();
         }},
        {"CRLF lines and a Latin-1 author",
         "[THEMEDATA]\r\nAuthor=Ren\xe9\r\n[TEXT]\r\nbackcolor=42\r\nyoubold=false\r\n",
         [](const ChatTheme& t) {
             // CR is stripped from each line. The author's lone non-UTF-8 byte is taken as
             // Latin-1, giving the same text as the expected UTF-8 spelling.
             EXPECT_EQ(t.author, QString::fromUtf8("Ren\xc3\xa9"));
             EXPECT_EQ(t.backColour, 42);
             EXPECT_FALSE(t.origins[kOriginYou].bold);
         }},
        {"a UTF-8 description", "[THEMEDATA]\nDescription=Nuit \xc3\xa9toil\xc3\xa9\x65\n",
         [](const ChatTheme& t) {
             // A description that is already valid UTF-8 is read as UTF-8.
             EXPECT_EQ(t.description, QString::fromUtf8("Nuit \xc3\xa9toil\xc3\xa9\x65"));
         }},
    };
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder folder;
        ASSERT_TRUE(folder.Write("themes/sample.nth", c.file));
        const ChatTheme theme = LoadTheme(folder.FilePath("themes"), "sample");
        // The loaded theme carries the requested name, which shows that no fallback to the
        // built-in theme took place.
        EXPECT_EQ(theme.name, "sample");
        c.check(theme);
    }
}

TEST(ThemeFile, FontsTheSystemReplacesAreReportedWithTheObtainedFamily) {
    TempProgramFolder folder;
    const QString missing = QStringLiteral("No Such Font Family Xq7");
    // A family the system does give, whatever this machine has installed.
    const QString present = ObtainedFontFamily(QStringLiteral("Sans Serif"));
    ASSERT_TRUE(folder.Write("themes/fonts.nth", QStringLiteral("[TEXT]\nyoufont=%1\n"
                                                                "otherfont=%2\nserverfont=%3\n")
                                                     .arg(missing, present, present.toUpper())
                                                     .toUtf8()));
    const ChatTheme theme = LoadTheme(folder.FilePath("themes"), "fonts");
    // This guards the premise: if this machine somehow had that family, the expected line would
    // not exist.
    ASSERT_NE(ObtainedFontFamily(missing), missing);
    EXPECT_EQ(ErrorLines(theme), QStringList{QStringLiteral("THEME ERROR - Can't use %1 for "
                                                            "YOUFONT.  Using %2 instead.")
                                                 .arg(missing, ObtainedFontFamily(missing))});
    EXPECT_EQ(theme.origins[kOriginYou].font, missing) << "the requested name is kept";
}

TEST(ThemeFile, NamesAreFoundIgnoringCaseAndAMissingThemeFallsBackToTheBuiltIn) {
    TempProgramFolder folder;
    const QString themes = folder.FilePath("themes");
    ASSERT_TRUE(folder.Write("themes/Dark Night.NTH", "[TEXT]\nbackcolor=77\n"));
    // A decoy in the folder root: the name "../norvu" must not reach this file.
    ASSERT_TRUE(folder.Write("norvu.ini", "[TEXT]\nbackcolor=66\n"));

    // The file saved as "Dark Night.NTH" is found under lower-case and upper-case spellings of its
    // name.
    EXPECT_EQ(LoadTheme(themes, "dark night").backColour, 77);
    EXPECT_EQ(LoadTheme(themes, "DARK NIGHT").backColour, 77);

    const ChatTheme builtIn = ChatTheme::NewTheme1();
    // The built-in name in any case gives the built-in theme with an empty error text.
    for (const char* name : {"newtheme1", "NEWTHEME1", "NewTheme1"}) {
        SCOPED_TRACE(name);
        const ChatTheme theme = LoadTheme(themes, name);
        EXPECT_EQ(theme.name, "NewTheme1");
        EXPECT_EQ(theme.errorText, "");
    }
    // Unknown names, paths that leave the themes folder, the empty name and absolute paths all
    // give the built-in theme. Its colours are used, and exactly one error line is reported.
    for (const char* name : {"gone", "../norvu", "", "dark night/..", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        const ChatTheme theme = LoadTheme(themes, name);
        EXPECT_EQ(theme.name, "NewTheme1");
        EXPECT_EQ(theme.backColour, builtIn.backColour);
        EXPECT_EQ(theme.origins[kOriginYou].colour, builtIn.origins[kOriginYou].colour)
            << "never black on black";
        EXPECT_EQ(ErrorLines(theme).size(), 1);
    }
}

TEST(ThemeFile, ThePictureIsOnlyAFileOfTheThemesFolder) {
    TempProgramFolder folder;
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.FilePath("themes/Tile.png")));
    ASSERT_TRUE(red.save(folder.FilePath("outside.png")));
    ASSERT_TRUE(folder.Write("themes/broken.png", "not a picture"));
    // keptName is stored with the file's own case, so "TILE.PNG" becomes "Tile.png". tileon=false
    // keeps the name but loads no picture. A relative escape, any absolute path (even into the
    // themes folder) and a missing file drop the name. A file that is not a picture keeps its name
    // but yields no picture.
    const struct {
        QString tileName;
        bool tileOn;
        QString keptName; // empty: no picture name survives
        bool hasPicture;
    } cases[] = {
        {"Tile.png", true, "Tile.png", true},
        {"TILE.PNG", true, "Tile.png", true},
        {"Tile.png", false, "Tile.png", false},
        {"../outside.png", true, "", false},
        {"../norvu.ini", false, "", false},
        {folder.FilePath("outside.png"), true, "", false},
        {folder.FilePath("themes/Tile.png"), true, "", false},
        {"missing.png", true, "", false},
        {"broken.png", true, "broken.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tileName.toStdString());
        ASSERT_TRUE(
            folder.Write("themes/pic.nth", QStringLiteral("[IMAGES]\ntileon=%1\ntilename=%2\n")
                                               .arg(c.tileOn ? "true" : "false", c.tileName)
                                               .toUtf8()));
        const ChatTheme theme = LoadTheme(folder.FilePath("themes"), "pic");
        EXPECT_EQ(theme.tileName, c.keptName);
        // Where a picture is expected, its first pixel being red shows the right file was read.
        EXPECT_EQ(!theme.picture.isNull(), c.hasPicture);
        if (c.hasPicture) {
            EXPECT_EQ(theme.picture.pixelColor(0, 0), QColor(Qt::red));
        }
    }
}

} // namespace
} // namespace norvu
