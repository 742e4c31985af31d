#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <optional>

namespace norvu {

// One row of a LIST reply as the server sent it: "#name 12 :topic".
struct ChannelRow {
    QByteArray name;
    int users = 0;
    QByteArray topic; // with its codes
};

// Name, blank, user count, blank, ":" and topic; nothing for a row of another form (no
// blank, no ":", a name shorter than 2 characters, a count that is no number).
std::optional<ChannelRow> ParseChannelRow(const QByteArray& row);

// What the channel list page's controls let through.
struct ChannelListFilter {
    static constexpr int kMinUsersLimit = 1;
    static constexpr int kMaxUsersLimit = 5000;
    bool keywordOn = false;
    QByteArray keyword; // trimmed; a ticked empty keyword lets nothing through
    int minUsers = 1;
    int maxUsers = 500;
    bool removeAdult = false;
};

// The whole raw row counts for the keyword (case-sensitive) and the adult words (ignoring
// case): a harmless name does not save a row whose topic holds one.
bool PassesFilter(const ChannelListFilter& filter, const QByteArray& row);

// The fixed word fragments "Remove Adult Themes" hides rows by, lower case.
const QByteArrayList& AdultWordList();
// True when the row, ignoring ASCII case, contains one of the fragments.
bool HasAdultWord(const QByteArray& row);

} // namespace norvu
