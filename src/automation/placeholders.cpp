/*
 * Expands the three placeholders in one forward scan: each '<' is tried against them, an unmatched
 * '<' is skipped by one byte, and the text between matches is copied through unchanged.
 */
#include "automation/placeholders.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace norvu {

QByteArray ReplacePlaceholders(const QByteArray& text, const QByteArray& nick,
                               const QByteArray& yourNick, const QByteArray& channel) {
    const std::array<std::pair<const char*, const QByteArray*>, 3> placeholders = {{
        {"<nick>", &nick},
        {"<yournick>", &yourNick},
        {"<channel>", &channel},
    }};
    QByteArray out;
    out.reserve(text.size() + 64);
    qsizetype done = 0;
    // The scan resumes after the replaced placeholder in the template, so inserted values are
    // never scanned; "a<<nick>" copies "a<" and then the nick.
    for (qsizetype open = text.indexOf('<'); open >= 0; open = text.indexOf('<', open)) {
        const QByteArrayView rest = QByteArrayView(text).sliced(open);
        const auto* found = std::find_if(placeholders.begin(), placeholders.end(),
                                         [&](const auto& p) { return rest.startsWith(p.first); });
        if (found == placeholders.end()) {
            ++open;
            continue;
        }
        out += QByteArrayView(text).sliced(done, open - done);
        out += *found->second;
        open += qsizetype(std::strlen(found->first));
        done = open;
    }
    out += QByteArrayView(text).sliced(done);
    return out;
}

} // namespace norvu
