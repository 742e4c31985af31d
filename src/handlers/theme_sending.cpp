#include "handlers/theme_sending.h"

#include "chat/theme_file.h"

#include <QFileInfo>

namespace norvu {

QStringList SendTheme(DccThemeOfferer& offerer, const QByteArray& nick, const QString& themesFolder,
                      const QString& themeName) {
    if (IsBuiltInTheme(themeName))
        return {};
    const QString path = FindThemeFile(themesFolder, themeName);
    if (path.isEmpty())
        return {};
    QStringList files{QFileInfo(path).fileName()};
    // The loaded theme keeps a picture name only when it is a file of the themes folder.
    const QString picture = LoadTheme(themesFolder, themeName).tileName;
    if (!picture.isEmpty())
        files.append(picture);
    for (const QString& file : files)
        offerer.OfferThemeFile(nick, file, themesFolder);
    return files;
}

} // namespace norvu
