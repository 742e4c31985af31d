/*
 * Turns a typed theme name into a file name, and writes or removes theme files and pictures in the
 * themes folder. A save loads the file already there and then overwrites each key the program
 * knows from the theme, so keys it does not know stay in the file. Deletes only remove a path that
 * the folder lookup found.
 */
#include "chat/theme_save.h"

#include "base/ini_file.h"
#include "chat/theme_file.h"

#include <QDir>
#include <QFile>

namespace norvu {

// Example: "  Dark.NTH " is trimmed and loses its ending, giving "Dark"; " .nth" leaves nothing
// and is refused.
QString ThemeNameToSave(const QString& name) {
    QString bare = name.trimmed();
    if (bare.endsWith(QLatin1String(".nth"), Qt::CaseInsensitive))
        bare.chop(4);
    bare = bare.trimmed();
    if (bare.isEmpty() || IsBuiltInTheme(bare) || bare == QLatin1String(".") ||
        bare == QLatin1String("..") || bare.contains(u'/') || bare.contains(u'\\') ||
        bare.contains(u',') || bare.contains(u'\r') || bare.contains(u'\n') ||
        bare.contains(QChar(0)))
        return {};
    return bare;
}

bool SaveTheme(const QString& themesFolder, const QString& name, const ChatTheme& theme,
               QString* error) {
    const QString bare = ThemeNameToSave(name);
    if (bare.isEmpty()) {
        *error = QStringLiteral("A theme can't be saved as \"%1\".").arg(name);
        return false;
    }
    // When the folder already has the theme's file, the path the lookup found is reused; otherwise
    // a new "<bare>.nth" path is made.
    QString path = FindThemeFile(themesFolder, bare);
    if (path.isEmpty())
        path = QDir(themesFolder).filePath(bare + QStringLiteral(".nth"));
    IniFile ini;
    ini.Load(path); // a new file starts empty
    // Values are read from a copy, so the caller's theme is never handed to the key accessors.
    ChatTheme values = theme;
    for (const ThemeFileKey& key : ThemeFileKeys()) {
        const QString section = QLatin1String(key.section);
        const QString name = QLatin1String(key.key);
        switch (key.type) {
        case ThemeKeyType::Colour:
        case ThemeKeyType::Size:
        case ThemeKeyType::Margin:
            ini.WriteInteger(section, name, key.number(values));
            break;
        case ThemeKeyType::Text:
            ini.WriteString(section, name, key.text(values));
            break;
        case ThemeKeyType::Switch:
            ini.WriteString(section, name,
                            key.flag(values) ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        }
    }
    if (ini.Save(path))
        return true;
    *error = QStringLiteral("Unable to write to %1").arg(path);
    return false;
}

bool DeleteThemeFile(const QString& themesFolder, const QString& name) {
    if (IsBuiltInTheme(name))
        return false;
    const QString path = FindThemeFile(themesFolder, name);
    // False both when the lookup finds nothing and when the removal fails.
    return !path.isEmpty() && QFile::remove(path);
}

bool DeleteThemePicture(const QString& themesFolder, const QString& tileName) {
    const QString path = FindThemePicture(themesFolder, tileName);
    return !path.isEmpty() && QFile::remove(path);
}

} // namespace norvu
