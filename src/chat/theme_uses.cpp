/*
 * Reads and edits the theme-use list, the comma-joined entries that tie chats to themes. Keys are
 * built and parsed through one table of kind prefixes and captions. Lookups split an entry on
 * commas and compare whole keys, ignoring case. Finding a chat's theme, moving a key to one theme,
 * and removing or listing a theme's keys all work on that same list.
 */
#include "chat/theme_uses.h"

#include "chat/theme_file.h"

#include <optional>

namespace norvu {

namespace {

struct KindText {
    ThemeUseKind kind;
    const char* prefix;  // after the comma
    const char* caption; // the default's caption, or what goes before a name
};

// Order matters: ParseKey tries the rows in this order. The named rows' captions end with the
// space or ": " that Caption joins to the name.
constexpr KindText kKinds[] = {
    {ThemeUseKind::ChannelDefault, "CH!unused!", "Channel Default"},
    {ThemeUseKind::PrivateDefault, "PC!unused!", "Private Default"},
    {ThemeUseKind::DccDefault, "DC!unused!", "DCC Default"},
    {ThemeUseKind::Channel, "CH", "Channel "},
    {ThemeUseKind::Private, "PC", "Private: "},
    {ThemeUseKind::Dcc, "DC", "DCC: "},
};

const KindText& TextOf(ThemeUseKind kind) {
    for (const KindText& text : kKinds) {
        if (text.kind == kind)
            return text;
    }
    // Falls back to the first row; every enum value has a row, so a lookup never ends here.
    return kKinds[0];
}

// The keys of an entry without their commas.
QStringList EntryKeys(const QString& entry) {
    // The first piece is the theme name. split always yields at least one piece, so removeFirst
    // has something to drop. "dark,CH!unused!,PCbob" gives CH!unused! and PCbob.
    QStringList keys = entry.split(QLatin1Char(','));
    keys.removeFirst();
    return keys;
}

bool HasKey(const QString& entry, const QString& key) {
    const QStringList keys = EntryKeys(entry);
    // Keys are passed with their leading comma, so it is cut before the whole-key, case-blind
    // comparison.
    const QString bare = key.mid(1);
    for (const QString& candidate : keys) {
        if (candidate.compare(bare, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The entry without the key; the same entry when it has none.
QString WithoutKey(const QString& entry, const QString& key) {
    // The entry is rebuilt from the theme name and the other keys, so every copy of the key goes.
    QString result = ThemeUseEntryTheme(entry);
    const QString bare = key.mid(1);
    for (const QString& candidate : EntryKeys(entry)) {
        if (candidate.compare(bare, Qt::CaseInsensitive) != 0)
            result += QLatin1Char(',') + candidate;
    }
    return result;
}

std::optional<ThemeUse> ParseKey(const QString& bare) {
    // The defaults first: their prefixes begin with the named kinds'.
    for (const KindText& text : kKinds) {
        const QLatin1String prefix(text.prefix);
        const bool isDefault = prefix.endsWith(QLatin1String("!unused!"));
        // A default must match exactly. A named key needs its prefix plus at least one more
        // character, which becomes the name with its case kept.
        if (isDefault ? bare.compare(prefix, Qt::CaseInsensitive) == 0
                      : bare.startsWith(prefix, Qt::CaseInsensitive) && bare.size() > prefix.size())
            return ThemeUse{text.kind, isDefault ? QString() : bare.mid(prefix.size())};
    }
    return std::nullopt;
}

bool SameTheme(const QString& entry, const QString& theme) {
    return ThemeUseEntryTheme(entry).compare(theme, Qt::CaseInsensitive) == 0;
}

} // namespace

bool ThemeUse::IsDefault() const {
    return kind == ThemeUseKind::ChannelDefault || kind == ThemeUseKind::PrivateDefault ||
           kind == ThemeUseKind::DccDefault;
}

QString ThemeUse::Key() const {
    return QLatin1Char(',') + QLatin1String(TextOf(kind).prefix) + (IsDefault() ? QString() : name);
}

QString ThemeUse::Caption() const {
    return QLatin1String(TextOf(kind).caption) + (IsDefault() ? QString() : name);
}

QString ThemeUseEntryTheme(const QString& entry) {
    return entry.section(QLatin1Char(','), 0, 0);
}

QString FindChatTheme(const QStringList& uses, ChatKind kind, const QString& name) {
    ThemeUseKind own = ThemeUseKind::Channel;
    ThemeUseKind fallback = ThemeUseKind::ChannelDefault;
    // Any kind other than private or DCC is looked up as a channel.
    if (kind == kPrivateKind) {
        own = ThemeUseKind::Private;
        fallback = ThemeUseKind::PrivateDefault;
    } else if (kind == kDccKind) {
        own = ThemeUseKind::Dcc;
        fallback = ThemeUseKind::DccDefault;
    }
    if (uses.isEmpty())
        return QLatin1String(kBuiltInThemeName);
    const QString key = ThemeUse{own, name}.Key();
    const QString defaultKey = ThemeUse{fallback, {}}.Key();
    // The first entry is the last resort. Later entries holding the default replace it, so the
    // last one wins, while the chat's own key returns at once. Example: with "dark,CH!unused!" and
    // "light,CH#norvu", #norvu gets light and #other gets dark.
    const QString* found = &uses.first();
    for (const QString& entry : uses) {
        // An empty name would turn the bare prefix into a key, so it is not looked up.
        if (!name.isEmpty() && HasKey(entry, key))
            return ThemeUseEntryTheme(entry);
        if (HasKey(entry, defaultKey))
            found = &entry;
    }
    return ThemeUseEntryTheme(*found);
}

QString FindChannelTheme(const QStringList& uses, const QString& channel) {
    return FindChatTheme(uses, kChannelKind, channel);
}

QString FindPrivateTheme(const QStringList& uses, const QString& nick) {
    return FindChatTheme(uses, kPrivateKind, nick);
}

QString FindDccTheme(const QStringList& uses, const QString& nick) {
    return FindChatTheme(uses, kDccKind, nick);
}

bool AssignThemeUse(QStringList& uses, const QString& theme, const ThemeUse& use) {
    const QString trimmed = theme.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char(',')))
        return false;
    // "!unused!" is a valid safe-channel name, but as a key it would be the default.
    if (!use.IsDefault() && (use.name.trimmed().isEmpty() || use.name.contains(QLatin1Char(',')) ||
                             use.name.compare(QLatin1String("!unused!"), Qt::CaseInsensitive) == 0))
        return false;
    const QString key = use.Key();
    // Runs backwards so removeAt does not skip the next entry; this also takes a default away from
    // whichever theme had it.
    for (qsizetype i = uses.size() - 1; i >= 0; --i) {
        if (!HasKey(uses[i], key))
            continue;
        uses[i] = WithoutKey(uses[i], key);
        if (!uses[i].contains(QLatin1Char(',')))
            uses.removeAt(i);
    }
    for (QString& entry : uses) {
        if (SameTheme(entry, trimmed)) {
            entry += key;
            return true;
        }
    }
    // If the theme's only entry was just emptied above, it is recreated here at the end of the
    // list, in lower case.
    uses.append(trimmed.toLower() + key);
    return true;
}

bool RemoveThemeUse(QStringList& uses, const QString& theme, const ThemeUse& use) {
    if (use.IsDefault())
        return false;
    const QString key = use.Key();
    for (qsizetype i = 0; i < uses.size(); ++i) {
        // Only the first entry of that theme holding the key is changed.
        if (!SameTheme(uses[i], theme) || !HasKey(uses[i], key))
            continue;
        uses[i] = WithoutKey(uses[i], key);
        if (!uses[i].contains(QLatin1Char(',')))
            uses.removeAt(i);
        return true;
    }
    return false;
}

QList<ThemeUse> ThemeUsesOf(const QStringList& uses, const QString& theme) {
    QList<ThemeUse> result;
    for (const QString& entry : uses) {
        if (!SameTheme(entry, theme))
            continue;
        for (const QString& bare : EntryKeys(entry)) {
            // Unknown keys are skipped. A use repeated in several entries of the same theme
            // appears once, at its first place.
            if (const auto use = ParseKey(bare); use && !result.contains(*use))
                result.append(*use);
        }
    }
    return result;
}

} // namespace norvu
