#include "chat/theme_cache.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::TempProgramFolder;

// Sets a file's modification time a whole second away, as a later save would.
void Touch(const QString& path, int seconds) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds),
                                 QFileDevice::FileModificationTime));
}

TEST(ThemeCache, AThemeIsReadAgainOnlyWhenItsFileOrPictureChanged) {
    TempProgramFolder folder;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.FilePath("themes/tile.png")));
    ASSERT_TRUE(folder.Write("themes/t.nth", "[TEXT]\nbackcolor=1\n[IMAGES]\ntileon=true\n"
                                             "tilename=tile.png\n"));
    ThemeCache cache(folder.FilePath("themes"));
    const auto first = cache.Theme("t");
    EXPECT_EQ(cache.Theme("T"), first) << "the same theme, not read again";

    // The same size, a new time: read again.
    ASSERT_TRUE(folder.Write("themes/t.nth", "[TEXT]\nbackcolor=2\n[IMAGES]\ntileon=true\n"
                                             "tilename=tile.png\n"));
    Touch(folder.FilePath("themes/t.nth"), 5);
    const auto second = cache.Theme("t");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->backColour, 2);

    picture = QImage(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(folder.FilePath("themes/tile.png")));
    const auto third = cache.Theme("t");
    EXPECT_NE(third, second);
    EXPECT_EQ(third->picture.size(), QSize(3, 3));

    // A deleted theme falls back to the built-in one with its error line.
    QFile::remove(folder.FilePath("themes/t.nth"));
    EXPECT_EQ(cache.Theme("t")->name, "NewTheme1");
    EXPECT_FALSE(cache.Theme("t")->errorText.isEmpty());
}

TEST(ThemeCache, KeepsABoundedNumberOfThemes) {
    TempProgramFolder folder;
    ThemeCache cache(folder.FilePath("themes"));
    const auto kept = cache.Theme("theme0");
    for (int i = 0; i < ThemeCache::kMaxThemes + 10; ++i) {
        cache.Theme(QStringLiteral("theme%1").arg(i));
        cache.Theme("theme0"); // recently used, so never the one to go
    }
    EXPECT_EQ(cache.Size(), ThemeCache::kMaxThemes);
    EXPECT_EQ(cache.Theme("theme0"), kept);
}

} // namespace
} // namespace norvu
