/*
 * Builds the built-in theme and keeps the messages gathered while a theme is applied as one
 * string. Each message is appended followed by a separator character, and the string is split back
 * into a list when it is read.
 */
#include "chat/chat_theme.h"

namespace norvu {

namespace {

// Ends each line of errorText: no line of text holds it.
constexpr QChar kErrorLineEnd = QChar(0x01);

} // namespace

void ChatTheme::AddErrorLine(const QString& line) {
    // An empty line adds only the separator, so it leaves no entry in ErrorLines().
    errorText += line + kErrorLineEnd;
}

QStringList ChatTheme::ErrorLines() const {
    // SkipEmptyParts drops the empty piece after the final separator, and any empty message.
    return errorText.split(kErrorLineEnd, Qt::SkipEmptyParts);
}

ChatTheme ChatTheme::NewTheme1() {
    constexpr qint32 white = Rgb(0xFF, 0xFF, 0xFF);
    constexpr qint32 black = 0;
    constexpr qint32 navy = 8388608;
    const QString font = QStringLiteral("MS SANS SERIF");

    ChatTheme theme;
    theme.name = QStringLiteral("NewTheme1");
    theme.author = QStringLiteral("You");
    theme.description = QStringLiteral("New Theme");
    theme.backColour = black;
    theme.linkColour = white;
    theme.selectTextColour = white;
    theme.selectBackColour = navy;
    // All three origins (server, others, you) get the same style: white, size 8, neither bold nor
    // italic.
    for (OriginStyle& origin : theme.origins)
        origin = OriginStyle{font, white, 8, false, false};
    theme.marginLeft = 0;
    theme.marginTop = 0;
    theme.marginRight = 995;
    theme.marginBottom = 995;
    theme.tileOn = false;
    theme.entryTextColour = white;
    theme.entryBackColour = black;
    theme.entryFont = font;
    theme.entryFontSize = 8;
    theme.nickListBackColour = black;
    theme.nickListSelectBackColour = navy;
    theme.nickListSelectTextColour = white;
    theme.nickListOpBackColour = black;
    theme.nickListOpTextColour = white;
    theme.nickListVoiceBackColour = black;
    theme.nickListVoiceTextColour = white;
    theme.nickListSlimeBackColour = black;
    theme.nickListSlimeTextColour = white;
    theme.nickListMeTextColour = white;
    theme.nickListFont = font;
    theme.nickListFontSize = 8;
    return theme;
}

} // namespace norvu
