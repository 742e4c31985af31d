#pragma once

#include "chat/chat_theme.h"

#include <QString>

namespace norvu {

// The theme name a save gives: the name without a ".nth" ending, or empty when it cannot
// be a theme of the folder (the built-in name, a path, a comma, a line break).
QString ThemeNameToSave(const QString& name);

// Writes every key of the theme onto "<name>.nth" as it is on disk (found ignoring case),
// so keys this program does not know are kept; switches as "true" or "false". Atomic: a
// failed write leaves the old file. False with a reason for the user.
bool SaveTheme(const QString& themesFolder, const QString& name, const ChatTheme& theme,
               QString* error);

// Deletes the theme's file, and its picture when asked; only files of the folder. False
// when there was no file to delete.
bool DeleteThemeFile(const QString& themesFolder, const QString& name);
bool DeleteThemePicture(const QString& themesFolder, const QString& tileName);

} // namespace norvu
