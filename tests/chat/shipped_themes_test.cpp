#include "chat/theme_file.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

namespace norvu {
namespace {

// WCAG relative luminance and contrast ratio: 4.5 is the least for body text.
double Luminance(qint32 colour) {
    const QColor c = ToQColor(colour);
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(qint32 a, qint32 b) {
    const double la = Luminance(a) + 0.05;
    const double lb = Luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

// The themes a new program folder gets must load cleanly (every key a whole number, the
// fonts the ones a Debian desktop has) and every text must be readable on its background.
TEST(ShippedThemes, LoadCleanlyAndEveryTextIsReadable) {
    const QString folder = QStringLiteral(NORVU_SOURCE_DIR "/data/themes");
    const QStringList files = QDir(folder).entryList({"*.nth"}, QDir::Files);
    ASSERT_GE(files.size(), 3);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const ChatTheme theme = LoadTheme(folder, QFileInfo(file).completeBaseName());
        EXPECT_EQ(theme.name, QFileInfo(file).completeBaseName()) << "no fallback";
        for (const OriginStyle& origin : theme.origins) {
            if (ObtainedFontFamily(origin.font) == origin.font) {
                EXPECT_EQ(theme.errorText, "");
            }
            EXPECT_GE(Contrast(origin.colour, theme.backColour), 4.5);
            EXPECT_GE(origin.size, 9);
        }
        EXPECT_FALSE(theme.description.isEmpty());
        EXPECT_GE(Contrast(theme.linkColour, theme.backColour), 4.5);
        EXPECT_GE(Contrast(theme.selectTextColour, theme.selectBackColour), 4.5);
        EXPECT_GE(Contrast(theme.entryTextColour, theme.entryBackColour), 4.5);
        const std::pair<qint32, qint32> rows[] = {
            {theme.nickListSelectTextColour, theme.nickListSelectBackColour},
            {theme.nickListOpTextColour, theme.nickListOpBackColour},
            {theme.nickListVoiceTextColour, theme.nickListVoiceBackColour},
            {theme.nickListSlimeTextColour, theme.nickListSlimeBackColour},
            {theme.nickListMeTextColour, theme.nickListSlimeBackColour},
        };
        for (const auto& [text, back] : rows)
            EXPECT_GE(Contrast(text, back), 4.5) << text << " on " << back;
    }
}

} // namespace
} // namespace norvu
