#pragma once

#include "chat/chat_theme.h"

#include <QString>
#include <vector>

namespace norvu {

// Theme files: "<name>.nth" in the themes folder, in the settings-file form.

// The name of the built-in theme, never read from a file; compared ignoring case because
// the theme-use list stores names in lower case.
inline constexpr const char* kBuiltInThemeName = "NewTheme1";
bool IsBuiltInTheme(const QString& name);

enum class ThemeKeyType { Colour, Size, Margin, Text, Switch };

// One key of a theme file and the value of ChatTheme it holds (through the accessor of its
// type; the others are null).
struct ThemeFileKey {
    const char* section;
    const char* key;
    ThemeKeyType type;
    qint32& (*number)(ChatTheme&);
    QString& (*text)(ChatTheme&);
    bool& (*flag)(ChatTheme&);
};
// Every key, in the order a theme file is read.
const std::vector<ThemeFileKey>& ThemeFileKeys();

// The values a theme file gives for every key it does not have.
ChatTheme ThemeFileDefaults();

// The path of "<name>.nth" among the folder's entries, ignoring case (an exact match wins);
// empty when there is none or when the name is not a plain file name.
QString FindThemeFile(const QString& themesFolder, const QString& name);

// The path of a theme's picture: only a plain file name found among the folder's entries
// (ignoring case) counts, so a received theme can never point at another file.
QString FindThemePicture(const QString& themesFolder, const QString& tileName);

// The family the font system really gives for a requested name.
QString ObtainedFontFamily(const QString& requested);

// Reads a theme. The built-in name gives NewTheme1; a missing or unreadable file gives
// NewTheme1 with one error line. Values are clamped so that no file can reach fonts or
// layout with absurd sizes; a value that is not a whole number stops reading there, with
// an error line, keeping what was read before. Error lines are collected in errorText,
// one per ErrorLines() entry.
ChatTheme LoadTheme(const QString& themesFolder, const QString& name);

} // namespace norvu
