#pragma once

#include "chat/chat_kind.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace norvu {

// The theme-use list: each entry is a theme name in lower case followed by the keys of the
// chats that use it, each key beginning with a comma ("dark,CH!unused!,CH#norvu,PCbob").
// Keys are whole: ",CH#a" is never found inside ",CH#abc". Names holding a comma could not
// be told from two keys, so they are refused.

enum class ThemeUseKind { ChannelDefault, PrivateDefault, DccDefault, Channel, Private, Dcc };

struct ThemeUse {
    ThemeUseKind kind = ThemeUseKind::ChannelDefault;
    QString name; // the channel or nick; empty for the defaults

    bool IsDefault() const;
    // ",CH!unused!", ",CH#chan", ",PCnick", ...
    QString Key() const;
    // "Channel Default", "Channel #chan", "Private: nick", "DCC: nick", ...
    QString Caption() const;
    bool operator==(const ThemeUse&) const = default;
};

// The theme name of an entry: the text before its first comma.
QString ThemeUseEntryTheme(const QString& entry);

// The theme a chat gets: the entry holding the chat's own key, else the last entry holding
// the default of its kind, else the first entry; NewTheme1 when the list is empty.
QString FindChatTheme(const QStringList& uses, ChatKind kind, const QString& name);
QString FindChannelTheme(const QStringList& uses, const QString& channel);
QString FindPrivateTheme(const QStringList& uses, const QString& nick);
QString FindDccTheme(const QStringList& uses, const QString& nick);

// Gives the use to the theme, taking it from any other theme first, so a chat has one
// theme; an entry left without keys goes. False (nothing changed) for an empty theme name, a name
// with a comma, or a named kind without a name.
bool AssignThemeUse(QStringList& uses, const QString& theme, const ThemeUse& use);
// Takes a named use from the theme; the defaults are not removed this way. An entry left
// without keys goes. False when the theme did not have it.
bool RemoveThemeUse(QStringList& uses, const QString& theme, const ThemeUse& use);
// The uses of a theme in list order, for the editor's use list.
QList<ThemeUse> ThemeUsesOf(const QStringList& uses, const QString& theme);

} // namespace norvu
