/*
 * Checks that SendTheme offers a theme's file and the tile picture it names through a
 * DccThemeOfferer, recorded here as "nick|file|folder". A theme name matches ignoring case, and
 * files go out under their names on disk, so "sky" yields Sky.nth and "tile.png" yields Tile.png.
 * A tile name leading out of the themes folder, a theme that is not there, and a name with "../"
 * yield less or nothing.
 */
#include "handlers/theme_sending.h"
#include "support/temp_program_folder.h"

#include <QImage>
#include <gtest/gtest.h>

namespace norvu {
namespace {

class RecordingOfferer final : public DccThemeOfferer {
public:
    void OfferThemeFile(const QByteArray& nick, const QString& fileName,
                        const QString& folder) override {
        offers << QString::fromUtf8(nick) + "|" + fileName + "|" + folder;
    }
    QStringList offers;
};

// Only files of the themes folder ever go out, under their names on disk.
TEST(ThemeSending, OffersTheThemeFileAndItsPictureFromTheThemesFolderOnly) {
    test::TempProgramFolder folder;
    const QString themes = folder.FilePath("themes");
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.FilePath("themes/Tile.png")));
    ASSERT_TRUE(folder.Write("themes/Sky.nth", "[IMAGES]\ntileon=false\ntilename=tile.png\n"));
    ASSERT_TRUE(folder.Write("themes/evil.nth", "[IMAGES]\ntileon=true\ntilename=../norvu.ini\n"));
    ASSERT_TRUE(folder.Write("norvu.ini", "[USER]\npassword=secret\n"));
    // The sky theme's picture is still offered although its tileon is false.
    const struct {
        const char* theme;
        QStringList offers;
    } cases[] = {
        {"sky", {"bob|Sky.nth|" + themes, "bob|Tile.png|" + themes}},
        {"evil", {"bob|evil.nth|" + themes}},
        {"NewTheme1", {}},
        {"missing", {}},
        {"../norvu", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        RecordingOfferer offerer;
        SendTheme(offerer, "bob", themes, c.theme);
        EXPECT_EQ(offerer.offers, c.offers);
    }
}

} // namespace
} // namespace norvu
