#include "app/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace norvu {

namespace {

QString WithSlash(const QString& path) {
    QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (!clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    return clean;
}

bool IsPortableInstall(const QString& dir) {
    if (dir.isEmpty())
        return false;
    const QFileInfo folder(dir);
    const QFileInfo ini(QDir(dir).filePath(QStringLiteral("norvu.ini")));
    return folder.isDir() && folder.isWritable() && ini.isFile() && ini.isWritable();
}

bool IsEmptyFolder(const QString& path) {
    return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                              QDir::NoDotAndDotDot);
}

// Copies every file below seedRoot into folder, keeping the relative layout. A file that
// is there already is kept: the seed never overwrites the user's data.
bool CopySeed(const QString& seedRoot, const QString& folder, QString* error) {
    const QDir root(seedRoot);
    if (!root.exists())
        return true; // nothing to seed with
    QDirIterator it(seedRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = root.relativeFilePath(source);
        const QStringList parts = relative.split(QLatin1Char('/'));
        bool dotted = false;
        for (const QString& part : parts)
            dotted = dotted || part.startsWith(QLatin1Char('.'));
        if (dotted)
            continue;
        const QString target = folder + relative;
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            *error = QStringLiteral("Can't create the folder %1.").arg(QFileInfo(target).path());
            return false;
        }
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::copy(source, target)) {
            *error = QStringLiteral("Can't copy %1 to %2.").arg(relative, target);
            return false;
        }
        // Resource files come out read-only; the user must be able to edit them.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther);
    }
    return true;
}

} // namespace

ProgramFolderSources ProcessProgramFolderSources(const QString& homeOption) {
    ProgramFolderSources sources;
    sources.homeOption = homeOption;
    sources.homeVariable = qEnvironmentVariable("NORVU_HOME");
    sources.executableDir = QCoreApplication::applicationDirPath();
    sources.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    sources.userHome = QDir::homePath();
    return sources;
}

QString ChooseProgramFolder(const ProgramFolderSources& sources) {
    if (!sources.homeOption.isEmpty())
        return WithSlash(sources.homeOption);
    if (!sources.homeVariable.isEmpty())
        return WithSlash(sources.homeVariable);
    if (IsPortableInstall(sources.executableDir))
        return WithSlash(sources.executableDir);
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    QString dataHome = sources.xdgDataHome;
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = sources.userHome + QStringLiteral("/.local/share");
    return WithSlash(dataHome + QStringLiteral("/norvuirc"));
}

const QStringList& ProgramSubfolders() {
    static const QStringList folders = {
        QStringLiteral("scripts"),    QStringLiteral("scripts/objects"),
        QStringLiteral("themes"),     QStringLiteral("posters"),
        QStringLiteral("fileserver"), QStringLiteral("Received Files"),
        QStringLiteral("sounds"),     QStringLiteral("logs"),
    };
    return folders;
}

ProgramFolderResult PrepareProgramFolder(const QString& folder, const QString& seedRoot) {
    ProgramFolderResult result;
    const QString base = WithSlash(folder);
    const QFileInfo info(base);
    if (info.exists() && !info.isDir()) {
        result.error = QStringLiteral("%1 is not a folder.").arg(info.absoluteFilePath());
        return result;
    }
    const bool isNew = !info.exists() || IsEmptyFolder(base);
    if (!QDir().mkpath(base)) {
        result.error = QStringLiteral("Can't create the folder %1.").arg(base);
        return result;
    }
    if (isNew) {
        if (!CopySeed(seedRoot, base, &result.error))
            return result;
        result.seeded = true;
    }
    for (const QString& sub : ProgramSubfolders()) {
        if (!QDir().mkpath(base + sub)) {
            result.error = QStringLiteral("Can't create the folder %1.").arg(base + sub);
            return result;
        }
    }
    result.ok = true;
    return result;
}

} // namespace norvu
