/*
 * Turns one line carrying mIRC formatting codes into code-free text plus runs of attributes.
 * ParseMircLine cuts the line into tokens. When a token starts with a code, it hands the shared
 * ParseState to that code's handler through kCodeHandlers. Handlers change the current attributes
 * and the reverse flag. The colour handler also reads the digits after its code by advancing pos.
 * Each token then becomes one run carrying the attributes in force after its code.
 */
#include "chat/mirc_codes.h"

namespace norvu {

namespace {

// pos and end bound every digit read to the current token, so colour numbers never run into the
// next token.
struct ParseState {
    QStringView line;
    qsizetype pos = 0; // next unread character of the current token
    qsizetype end = 0; // end of the current token
    const MircAttributes& defaults;
    qint32 viewBackColour;
    const MircIgnore& ignore;
    MircAttributes current;
    bool reverse = false;
};

bool IsAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool NextIsDigit(const ParseState& s) {
    return s.pos < s.end && IsAsciiDigit(s.line[s.pos]);
}

int TakeDigit(ParseState& s) {
    return s.line[s.pos++].unicode() - u'0';
}

void ApplyBold(ParseState& s) {
    if (!s.ignore.bold)
        s.current.bold = !s.current.bold;
}

void ApplyUnderline(ParseState& s) {
    if (!s.ignore.underline)
        s.current.underline = !s.current.underline;
}

// Each call toggles reverse video. The second call restores the default text colour and no back
// colour; it does not restore the colours set before the first call.
void ApplyReverse(ParseState& s) {
    if (s.ignore.reverse)
        return;
    if (s.reverse) {
        s.current.textColour = s.defaults.textColour;
        s.current.backColour = kNoColour;
    } else {
        s.current.backColour = s.defaults.textColour;
        s.current.textColour = s.viewBackColour;
    }
    s.reverse = !s.reverse;
}

void ApplyPlain(ParseState& s) {
    s.current = s.defaults;
    s.current.backColour = kNoColour;
    s.reverse = false;
}

// Colour numbers are taken by value ("04" is 4); 16 and more change nothing.
void SetTextColour(ParseState& s, int number) {
    if (!s.ignore.textColour && number <= 15)
        s.current.textColour = kMircPalette[number];
}

// Every colour code clears the back colour first. A code with no digit after it also resets the
// text colour to the line's default.
void ApplyColour(ParseState& s) {
    s.current.backColour = kNoColour;
    if (!NextIsDigit(s)) {
        s.current.textColour = s.defaults.textColour;
        return;
    }
    int number = TakeDigit(s);
    // The comma test scans the rest of the token, not just the next character. For "4,12x" and
    // "04,12x" it is true; for "12x" it is false.
    const bool commaFollows = s.line.sliced(s.pos, s.end - s.pos).contains(u',');
    if (!commaFollows) {
        if (NextIsDigit(s))
            number = number * 10 + TakeDigit(s);
        SetTextColour(s, number);
        return;
    }
    // This tells "4,12" from "04,12". With "4,12" the comma sits right after the first digit: text
    // colour 4, the comma is skipped, and the back colour is 12. With "04,12" the second digit is
    // read first, giving 4, and the comma is skipped afterwards.
    const bool commaAfterFirstDigit = s.pos < s.end && s.line[s.pos] == u',';
    if (NextIsDigit(s))
        number = number * 10 + TakeDigit(s);
    if (commaAfterFirstDigit)
        ++s.pos;
    SetTextColour(s, number);

    if (s.pos < s.end && s.line[s.pos] == u',')
        ++s.pos;
    int back = 0;
    int digits = 0;
    for (; digits < 2 && NextIsDigit(s); ++digits)
        back = back * 10 + TakeDigit(s);
    // A comma with no digit after it leaves the back colour unset.
    if (!s.ignore.backColour && digits > 0 && back <= 15)
        s.current.backColour = kMircPalette[back];
}

struct CodeHandler {
    char16_t code;
    void (*apply)(ParseState&);
};

// A character that IsMircCode accepts but that has no entry here is still removed from the text;
// it changes nothing.
constexpr CodeHandler kCodeHandlers[] = {
    {kCodeBold, ApplyBold},   {kCodeUnderline, ApplyUnderline}, {kCodeReverse, ApplyReverse},
    {kCodePlain, ApplyPlain}, {kCodeColour, ApplyColour},
};

void ApplyCode(ParseState& s, char16_t code) {
    for (const CodeHandler& handler : kCodeHandlers) {
        if (handler.code == code) {
            handler.apply(s);
            return;
        }
    }
}

} // namespace

void ParseMircLine(QStringView line, const MircAttributes& defaults, qint32 viewBackColour,
                   const MircIgnore& ignore, QString& text, std::vector<MircRun>& runs) {
    // Only runs is cleared. Text is appended to, so each run's start is an offset into whatever
    // text already held.
    runs.clear();
    // A code at the very end would start an empty token: drop it.
    qsizetype length = line.size();
    if (length > 0 && IsMircCode(line[length - 1].unicode()))
        --length;

    // The line starts from the defaults, but never with a back colour.
    ParseState s{line, 0, 0, defaults, viewBackColour, ignore, defaults};
    s.current.backColour = kNoColour;
    qsizetype start = 0;
    // The token's first character is always taken, even when it is a code. For "ab cd" the tokens
    // are "ab " and "cd".
    while (start < length) {
        qsizetype end = start + 1;
        while (end < length) {
            const char16_t c = line[end].unicode();
            if (IsMircCode(c))
                break;
            ++end;
            if (c == u' ')
                break;
        }
        s.pos = start;
        s.end = end;
        const char16_t first = line[start].unicode();
        if (IsMircCode(first)) {
            ++s.pos;
            ApplyCode(s, first);
        }
        // The run's length is zero when the token held only a code, or only a colour code and its
        // digits.
        runs.push_back(MircRun{text.size(), end - s.pos, s.current});
        text.append(line.sliced(s.pos, end - s.pos));
        start = end;
    }
}

} // namespace norvu
