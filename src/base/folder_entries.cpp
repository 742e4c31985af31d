/*
 * Resolves a name a user gave to a real file in one folder, matching case-insensitively when no
 * exact match exists.
 */
#include "base/folder_entries.h"

#include <QDir>
#include <QStringList>

namespace norvu {

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QString FindFolderEntry(const QString& folder, const QString& name) {
    if (folder.isEmpty() || !IsPlainFileName(name))
        return {};
    // Only names the folder lists are used, so nothing outside it can be reached.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // An exact match wins; otherwise the first listed entry differing only in case. Only files are
    // listed, so a directory is never returned.
    if (entries.contains(name))
        return name;
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

} // namespace norvu
