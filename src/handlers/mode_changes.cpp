#include "handlers/mode_changes.h"

#include "session/server_traits.h"

namespace norvu {

void ParseModeChanges(const QByteArray& rest, const ServerTraits& traits,
                      QList<ModeChange>& changes) {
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
        if (traits.ModeTakesParameter(c, sign) && nextParameter < words.size())
            change.parameter = words.at(nextParameter++);
        changes.append(change);
    }
}

} // namespace norvu
