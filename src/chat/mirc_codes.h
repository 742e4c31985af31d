#pragma once

#include "base/irc_chars.h"
#include "chat/chat_theme.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace norvu {

// The attributes a run of text is drawn with (font name and size never change within a
// line, so they are not here).
struct MircAttributes {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    qint32 textColour = 0;
    qint32 backColour = kNoColour;

    bool HasBackColour() const { return backColour != kNoColour; }
    bool operator==(const MircAttributes&) const = default;
};

// The theme's switches that make the view disregard a code (the code is still removed).
struct MircIgnore {
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool textColour = false;
    bool backColour = false;
};

// One token of a line after its code was applied: text[start, start + length) of the
// parser's output text, which may be empty.
struct MircRun {
    qsizetype start = 0;
    qsizetype length = 0;
    MircAttributes attributes;
};

// Cuts one line into tokens and applies their codes. A token is its first character
// followed by everything up to the next code or up to and including the next space, so a
// space ends a run and every code starts one. The code-free text is appended to `text`;
// `runs` receives one run per token (cleared first). `defaults` are the line's starting
// attributes; reverse video swaps in `viewBackColour` as the text colour.
void ParseMircLine(QStringView line, const MircAttributes& defaults, qint32 viewBackColour,
                   const MircIgnore& ignore, QString& text, std::vector<MircRun>& runs);

} // namespace norvu
