#pragma once

#include "chat/chat_theme.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace norvu {

// What the theme editor edits: one property a row of its drop-down list, in the list's
// order, each with the kind of control that edits it and its help text.

enum class ThemePropertyKind { Use, Text, Colour, Switch, Font, Size, Margin, Picture };

struct ThemeProperty {
    const char* caption;
    ThemePropertyKind kind;
    const char* fileKey; // the theme file key it edits; null for the use list
    const char* help;    // for colours the sentence naming what the colour is for
};

const std::vector<ThemeProperty>& ThemeProperties();
// The property of that caption, or null.
const ThemeProperty* FindThemeProperty(const QString& caption);
// The help text shown under the property's control.
QString ThemePropertyHelp(const ThemeProperty& property);

// The property's value in a theme (colours, sizes and margins as numbers, switches as 0
// or 1), and storing one; a font or text property takes the text.
qint32 ThemeNumber(ChatTheme& theme, const ThemeProperty& property);
void SetThemeNumber(ChatTheme& theme, const ThemeProperty& property, qint32 value);
QString ThemeText(ChatTheme& theme, const ThemeProperty& property);
void SetThemeText(ChatTheme& theme, const ThemeProperty& property, const QString& text);

// The only fonts the text entry may use.
const QStringList& TextEntryFonts();
inline constexpr int kEditorMinFontSize = 8;
inline constexpr int kEditorMaxFontSize = 24;

// The preview's sample conversation: twelve lines with their origins.
struct PreviewLine {
    LineOrigin origin;
    QString text;
};
const std::vector<PreviewLine>& ThemePreviewLines();
// Twelve sample nicknames as rank letter + nick: four operators, three voiced, five others.
const QList<QByteArray>& ThemePreviewNicks();
inline constexpr const char* kThemePreviewEntryText = "This is the Text Entry Box.";

} // namespace norvu
