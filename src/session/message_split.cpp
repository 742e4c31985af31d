#include "session/message_split.h"

#include "session/session_settings.h"

#include <algorithm>

namespace norvu {

namespace {

constexpr int kMaxLineBytes = 510; // without CR LF

} // namespace

int TextBudget(const QByteArray& nick, const QByteArray& userName, const QByteArray& lineHead,
               const QByteArray& lineTail) {
    // ":" nick "!" "~" user "@" host " "
    const qsizetype relayPrefix =
        1 + nick.size() + 1 + 1 + userName.size() + 1 + kMaxRelayHostLength + 1;
    const qsizetype budget = kMaxLineBytes - relayPrefix - lineHead.size() - lineTail.size();
    return int(std::max<qsizetype>(1, budget));
}

QList<QByteArray> SplitToBudget(const QString& text, int budget) {
    const QByteArray utf8 = text.toUtf8();
    const qsizetype size = utf8.size();
    const qsizetype limit = std::max(1, budget);
    const auto continuation = [&utf8](qsizetype i) { return (quint8(utf8[i]) & 0xC0) == 0x80; };
    QList<QByteArray> pieces;
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = std::min(start + limit, size);
        while (end < size && end > start && continuation(end))
            --end;
        if (end == start) { // one character longer than the budget
            end = start + 1;
            while (end < size && continuation(end))
                ++end;
        } else if (end < size) {
            // Servers drop the blanks at the end of a line, so a piece ends before a run of
            // blanks, at a word when one ends in the second half of the piece.
            for (qsizetype cut = end; cut > start + limit / 2; --cut) {
                if (utf8[cut] == ' ' && utf8[cut - 1] != ' ') {
                    end = cut;
                    break;
                }
            }
        }
        pieces.append(utf8.mid(start, end - start));
        start = end;
    }
    return pieces;
}

QStringList SplitPastedLines(const QString& text) {
    QStringList lines;
    QString line;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029) {
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            if (!line.isEmpty())
                lines.append(line);
            line.clear();
            continue;
        }
        line.append(text.at(i));
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace norvu
