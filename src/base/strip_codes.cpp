/*
 * Strips mIRC formatting codes from a QString or a QByteArray through one template, with CodeOf
 * giving each character's code as an unsigned number. StatusLineText builds on the byte version to
 * flatten network text into one line.
 */
#include "base/strip_codes.h"

#include "base/irc_chars.h"

namespace norvu {

namespace {

unsigned CodeOf(QChar c) {
    return c.unicode();
}
unsigned CodeOf(char c) {
    return static_cast<unsigned char>(c);
}

template <class Text> Text StripCodesIn(const Text& text) {
    Text out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const auto code = CodeOf(text.at(i));
        if (code == kCodeColour) {
            int taken = 0;
            // The colour code takes along at most five following digits or commas: for a colour
            // code followed by "12,05x", the five characters "12,05" go and "x" stays.
            while (taken < 5 && i + 1 < size) {
                const auto next = CodeOf(text.at(i + 1));
                if (!((next >= '0' && next <= '9') || next == ','))
                    break;
                ++i;
                ++taken;
            }
            continue;
        }
        if (IsMircCode(char16_t(code)))
            continue;
        out.append(text.at(i));
    }
    return out;
}

} // namespace

QString StripCodes(const QString& text) {
    return StripCodesIn(text);
}

QByteArray StripCodes(const QByteArray& text) {
    return StripCodesIn(text);
}

QByteArray StatusLineText(const QByteArray& text) {
    // Codes are removed before control bytes become blanks, so a stripped code leaves no blank
    // behind.
    QByteArray plain = StripCodes(text);
    for (char& c : plain)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return plain.simplified();
}

} // namespace norvu
