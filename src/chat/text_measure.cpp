#include "chat/text_measure.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <cmath>

namespace norvu {

namespace {

constexpr char16_t kSimpleEnd = 0x0300; // combining marks start here

// Characters whose width is their own advance: printable Latin without the soft hyphen.
bool IsSimple(char16_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < kSimpleEnd && c != 0xAD);
}

int RoundWidth(qreal width) {
    return int(std::lround(width));
}

} // namespace

quint32 FontTable::Find(const QString& name, int size, bool bold, bool italic, bool underline) {
    Key key{name, size, bold, italic, underline};
    const auto found = index_.constFind(key);
    if (found != index_.constEnd())
        return *found;
    QFont font(name);
    font.setPointSize(size > 0 ? size : 1);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    const quint32 number = quint32(entries_.size());
    entries_.push_back(Entry{key, font, QFontMetricsF(font), QFontMetrics(font).ascent(),
                             std::vector<float>(kSimpleEnd, -1.0f)});
    index_.insert(key, number);
    return number;
}

float FontTable::Advance(Entry& entry, char16_t c) {
    float& advance = entry.advances[c];
    if (advance < 0)
        advance = float(entry.metrics.horizontalAdvance(QChar(c)));
    return advance;
}

int FontTable::Width(quint32 font, QStringView text) {
    Entry& entry = entries_[font];
    qreal sum = 0;
    for (QChar c : text) {
        if (!IsSimple(c.unicode()))
            return RoundWidth(entry.metrics.horizontalAdvance(text.toString()));
        sum += Advance(entry, c.unicode());
    }
    return RoundWidth(sum);
}

qsizetype FontTable::FitPrefix(quint32 font, QStringView text, int maxWidth, int* width) {
    int measured = 0;
    const qsizetype length = Fit(font, text, maxWidth, true, &measured);
    if (width)
        *width = measured;
    return length;
}

qsizetype FontTable::UnitsWithin(quint32 font, QStringView text, int x) {
    if (x < 0)
        return 0;
    return Fit(font, text, x, false, nullptr);
}

// The fast path sums cached advances while every character is a simple one; the width of
// what is kept comes out of the same sum.
qsizetype FontTable::Fit(quint32 font, QStringView text, int maxWidth, bool atLeastOne,
                         int* width) {
    Entry& entry = entries_[font];
    qreal sum = 0;
    bool simple = true;
    for (qsizetype i = 0; i < text.size() && simple; ++i) {
        const char16_t c = text[i].unicode();
        simple = IsSimple(c);
        if (!simple)
            break;
        const qreal before = sum;
        sum += Advance(entry, c);
        // RoundWidth(sum) <= maxWidth for a width that is never negative, without rounding
        // on every character of every line.
        if (sum < maxWidth + 0.5)
            continue;
        // A simple character is a whole cluster unless a combining mark follows it.
        if (i + 1 < text.size() && !IsSimple(text[i + 1].unicode())) {
            simple = false;
            break;
        }
        const bool keepOne = i == 0 && atLeastOne;
        if (width)
            *width = RoundWidth(keepOne ? sum : before);
        return keepOne ? 1 : i;
    }
    if (simple) {
        if (width)
            *width = RoundWidth(sum);
        return text.size();
    }
    const qsizetype length = FitClusters(font, text, maxWidth, atLeastOne);
    if (width)
        *width = Width(font, text.first(length));
    return length;
}

// The general case: walk grapheme clusters, summing each cluster's own width. The text is
// looked at through a growing window so that a very long token costs time in proportion to
// the piece that is cut from it, not to the whole token.
qsizetype FontTable::FitClusters(quint32 font, QStringView text, int maxWidth, bool atLeastOne) {
    Entry& entry = entries_[font];
    for (qsizetype window = 256;; window *= 4) {
        const bool whole = window >= text.size();
        const QString piece = text.first(whole ? text.size() : window).toString();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, piece);
        qreal sum = 0;
        qsizetype previous = 0;
        for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
            if (!whole && next >= piece.size())
                break; // the last cluster of a window may go on beyond it
            sum += entry.metrics.horizontalAdvance(piece.sliced(previous, next - previous));
            if (RoundWidth(sum) > maxWidth)
                return (previous == 0 && atLeastOne) ? next : previous;
            previous = next;
        }
        if (whole)
            return text.size();
    }
}

int FontTable::RowHeight(const QString& name, int size) {
    QFont font(name);
    font.setPointSize(size > 0 ? size : 1);
    return QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral("Hello")).height();
}

} // namespace norvu
