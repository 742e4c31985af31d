#include "handlers/mode_changes.h"

namespace norvu {

bool ModeTakesParameter(char letter, char sign) {
    switch (letter) {
    case 'o':
    case 'v':
    case 'h':
    case 'q':
    case 'a':
    case 'b':
    case 'e':
    case 'I':
    case 'k':
        return true;
    case 'l':
        return sign == '+';
    default:
        return false;
    }
}

void ParseModeChanges(const QByteArray& rest, QList<ModeChange>& changes) {
    changes.clear();
    QList<QByteArray> words = rest.split(' ');
    words.removeAll(QByteArray());
    if (words.isEmpty())
        return;
    const QByteArray& modeWord = words.first();
    qsizetype nextParameter = 1;
    char sign = '+';
    for (char c : modeWord) {
        if (c == '+' || c == '-') {
            sign = c;
            continue;
        }
        ModeChange change{c, sign, {}};
        if (ModeTakesParameter(c, sign) && nextParameter < words.size())
            change.parameter = words.at(nextParameter++);
        changes.append(change);
    }
}

} // namespace norvu
