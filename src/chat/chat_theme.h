#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>

namespace norvu {

// Colours are 24-bit RGB in an int with red in the low byte; -1 means no colour.
inline constexpr qint32 kNoColour = -1;

constexpr qint32 Rgb(int red, int green, int blue) {
    return red | (green << 8) | (blue << 16);
}

// The one conversion to a QColor, at the painting edge.
inline QColor ToQColor(qint32 colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The sixteen mIRC colour numbers.
inline constexpr std::array<qint32, 16> kMircPalette = {
    Rgb(0xFF, 0xFF, 0xFF), Rgb(0x00, 0x00, 0x00), Rgb(0x00, 0x00, 0x80), Rgb(0x00, 0x80, 0x00),
    Rgb(0xFF, 0x00, 0x00), Rgb(0x8D, 0x54, 0x07), Rgb(0x80, 0x00, 0x80), Rgb(0xFF, 0x75, 0x05),
    Rgb(0xFF, 0xFF, 0x00), Rgb(0x00, 0xFF, 0x00), Rgb(0x00, 0x80, 0x80), Rgb(0x00, 0xFF, 0xFF),
    Rgb(0x00, 0x00, 0xFF), Rgb(0xF3, 0xB1, 0xCA), Rgb(0x80, 0x80, 0x80), Rgb(0xC0, 0xC0, 0xC0),
};

// Who wrote a line; picks the style the line starts with.
enum LineOrigin : int { kOriginServer = 0, kOriginOther = 1, kOriginYou = 2 };

struct OriginStyle {
    QString font;
    qint32 colour = 0;
    int size = 8;
    bool bold = false;
    bool italic = false;
};

// Everything a theme sets for one chat view, its entry and its nick list. Until theme
// files are read every view uses NewTheme1().
struct ChatTheme {
    QString name;
    QString author;
    QString description;
    // Messages collected while the theme was applied, each ended by the character 0x01.
    QString errorText;
    void AddErrorLine(const QString& line);
    QStringList ErrorLines() const;

    qint32 backColour = 0;
    qint32 linkColour = 0;
    qint32 selectTextColour = 0;
    qint32 selectBackColour = 0;
    // Indexed by LineOrigin.
    std::array<OriginStyle, 3> origins;

    // Text edges in thousandths of the view's width and height.
    int marginLeft = 5;
    int marginTop = 5;
    int marginRight = 995;
    int marginBottom = 995;

    bool ignoreBold = false;
    bool ignoreUnderline = false;
    bool ignoreReverse = false;
    bool ignoreTextColour = false;
    bool ignoreBackColour = false;

    bool tileOn = false;
    bool tileStretch = false;
    QString tileName = QStringLiteral("l");
    QImage picture; // loaded by whoever reads the theme; null when there is none

    qint32 entryTextColour = 0;
    qint32 entryBackColour = 0;
    QString entryFont = QStringLiteral("MS SANS SERIF");
    int entryFontSize = 8;

    qint32 nickListBackColour = 0;
    qint32 nickListSelectBackColour = 0;
    qint32 nickListSelectTextColour = 0;
    qint32 nickListOpBackColour = 0;
    qint32 nickListOpTextColour = 0;
    qint32 nickListVoiceBackColour = 0;
    qint32 nickListVoiceTextColour = 0;
    qint32 nickListSlimeBackColour = 0;
    qint32 nickListSlimeTextColour = 0;
    qint32 nickListMeTextColour = 0;
    QString nickListFont = QStringLiteral("MS SANS SERIF");
    int nickListFontSize = 8;

    // The built-in theme, never read from a file.
    static ChatTheme NewTheme1();
};

} // namespace norvu
