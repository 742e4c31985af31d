/*
 * Decides whether a raw LIST row is shown. ParseChannelRow splits a row into name, user count and
 * topic, and PassesFilter applies the keyword, the user-count range and, when asked, the
 * adult-word test. HasAdultWord looks for any listed fragment anywhere in the row, ignoring ASCII
 * case, through an index built once from AdultWordList and keyed by first byte.
 */
#include "channels/channel_list_filter.h"

#include <array>
#include <vector>

namespace norvu {

namespace {

// Fragments occurring twice are kept as they are: the list is the user-facing definition,
// and a repeat only costs a comparison that cannot succeed where the first one failed.
const char* const kAdultWords[] = {
    "sex",      "bi",         "pics",       "gay",     "flirt",        "ass",     "hot",
    "anal",     "adult",      "jac",        "bdsm",    "porn",         "perv",    "suck",
    "slave",    "avi",        "fuck",       "pix",     "jpg",          "naked",   "xxx",
    "swing",    "lez",        "lover",      "cuseeme", "butt",         "69",      "pictures",
    "cum",      "gang",       "blow",       "shit",    "lick",         "sux",     "fantasy",
    "horny",    "spank",      "slut",       "strip",   "swap",         "hung",    "nude",
    "lesbian",  "fag",        "masturbate", "bi-",     "bis",          "bic",     "gif",
    "bif",      "bim",        "rape",       "bang",    "subdom",       "pedo",    "breast",
    "bear",     "orgy",       "femdom",     "piss",    "pee",          "affair",  "subfem",
    "babe",     "pillow",     "leather",    "fetish",  "whip",         "heels",   "voyeur",
    "dork",     "dick",       "cock",       "dyke",    "lingerie",     "cunt",    "twat",
    "dildo",    "orgasm",     "masterbate", "jerk",    "transvestite", "pedo",    "bsdm",
    "incest",   "indecent",   "necro",      "scat",    "penis",        "tits",    "pussy",
    "orgy",     "bitch",      "smut",       "fserv",   "exhibitioni",  "bifem",   "passion",
    "sodom",    "dirty",      "submi",      "amazon",  "latex",        "erotic",  "beastiality",
    "lingerie", "centerfold", "balls",      "scrotum", "testicle",     "bondage", "oral",
    "uncut",    "urine",      "nudi",       "boink",   "homo",         "brothel", "whore",
    "enema",    "escort",     "prostit",    "shit",    "stud ",        "titt",
};

// Only ASCII A-Z are folded; every other byte compares unchanged.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The fragments by their first byte, so a row is walked once and at each position only the
// few fragments that can start there are compared.
struct AdultIndex {
    std::array<std::vector<QByteArray>, 256> byFirst;
    AdultIndex() {
        // The fragments are stored as written, and all are lower case, so only the row side is
        // folded when matching.
        for (const QByteArray& word : AdultWordList())
            byFirst[quint8(word.front())].push_back(word);
    }
};

bool MatchesAt(const QByteArray& row, qsizetype at, const QByteArray& word) {
    // A fragment longer than what is left of the row cannot match, for example "sex" at the row's
    // last two bytes.
    if (row.size() - at < word.size())
        return false;
    // The loop starts at 1 because the first byte already matched when the byFirst bucket was
    // chosen from the folded row byte.
    for (qsizetype i = 1; i < word.size(); ++i)
        if (LowerAscii(row[at + i]) != word[i])
            return false;
    return true;
}

} // namespace

const QByteArrayList& AdultWordList() {
    // Built once on first use, so every caller and the index share one list.
    static const QByteArrayList words = [] {
        QByteArrayList list;
        for (const char* word : kAdultWords)
            list.append(QByteArray(word));
        return list;
    }();
    return words;
}

bool HasAdultWord(const QByteArray& row) {
    // The index is built on the first call; each row position is compared only with the fragments
    // that start with its folded byte, for example at "H" only "hot", "horny", "hung", "heels" and
    // "homo".
    static const AdultIndex index;
    for (qsizetype at = 0; at < row.size(); ++at)
        for (const QByteArray& word : index.byFirst[quint8(LowerAscii(row[at]))])
            if (MatchesAt(row, at, word))
                return true;
    return false;
}

std::optional<ChannelRow> ParseChannelRow(const QByteArray& row) {
    // The name ends at the first blank; a row with no blank has no user count and is rejected.
    const qsizetype blank = row.indexOf(' ');
    if (blank < 0)
        return std::nullopt;
    ChannelRow parsed;
    parsed.name = row.left(blank).trimmed();
    // A name shorter than two bytes, such as a lone "#", is rejected.
    if (parsed.name.size() < 2)
        return std::nullopt;
    // The first colon after the name ends the count, and the topic is everything after it, colons
    // included.
    const qsizetype colon = row.indexOf(':', blank + 1);
    if (colon < 0)
        return std::nullopt;
    bool ok = false;
    // The count must be an integer once trimmed: "12 " passes and "12x" fails.
    parsed.users = row.mid(blank + 1, colon - blank - 1).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    parsed.topic = row.mid(colon + 1);
    return parsed;
}

bool PassesFilter(const ChannelListFilter& filter, const QByteArray& row) {
    // The keyword is looked for in the raw row, topic included; while the test is on, an empty
    // keyword hides every row.
    if (filter.keywordOn && (filter.keyword.isEmpty() || !row.contains(filter.keyword)))
        return false;
    const std::optional<ChannelRow> parsed = ParseChannelRow(row);
    // Rows that do not parse fail here too, and both bounds of the range are inclusive.
    if (!parsed || parsed->users < filter.minUsers || parsed->users > filter.maxUsers)
        return false;
    // The adult-word scan runs last, only for rows that passed the other checks.
    return !filter.removeAdult || !HasAdultWord(row);
}

} // namespace norvu
