#pragma once

#include "interfaces/dcc_theme_offerer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace norvu {

// The chat menu's "Send Theme": offers the theme's file and, when it names one, its
// picture, both from the themes folder and under their names on disk. Only files of the
// themes folder go out, whatever a received theme names. Nothing is offered for the
// built-in theme or a theme without a file. Returns the file names offered.
QStringList SendTheme(DccThemeOfferer& offerer, const QByteArray& nick, const QString& themesFolder,
                      const QString& themeName);

} // namespace norvu
