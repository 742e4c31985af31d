#include "base/case_folding.h"

#include <algorithm>

namespace norvu {

namespace {

inline unsigned char Fold(char c) {
    return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c);
}

} // namespace

QByteArray FoldCase(const QByteArray& text) {
    // Most of what is folded (every message's sender and address) is in lower case already:
    // then the text is shared, not copied, which keeps the per-line gates cheap.
    const auto upper =
        std::find_if(text.cbegin(), text.cend(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (upper == text.cend())
        return text;
    QByteArray out = text;
    for (qsizetype i = upper - text.cbegin(); i < out.size(); ++i)
        out[i] = char(Fold(out[i]));
    return out;
}

int FoldedCompare(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = Fold(a[i]);
        const unsigned char y = Fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameIgnoringCase(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && FoldedCompare(a, b) == 0;
}

} // namespace norvu
