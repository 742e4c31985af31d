#include "app/program_folder.h"

#include "base/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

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

// The seed's files by their path relative to seedRoot, dot files and dot folders left out.
QStringList SeedFiles(const QString& seedRoot) {
    QStringList files;
    const QDir root(seedRoot);
    if (!root.exists())
        return files; // nothing to seed with
    QDirIterator it(seedRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        const QStringList parts = relative.split(QLatin1Char('/'));
        if (std::none_of(parts.begin(), parts.end(),
                         [](const QString& part) { return part.startsWith(QLatin1Char('.')); }))
            files.append(relative);
    }
    files.sort();
    return files;
}

// What the folder has had from the seed. A folder from before the record was kept had
// every file of the seed of that time; giving one of those again could bring back a file
// the user deleted.
QSet<QString> ReadSeedRecord(const QString& folder) {
    QFile file(folder + QLatin1String(kSeedRecordName));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("nrvsrvs.txt")};
    QSet<QString> had;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            had.insert(line.trimmed());
    }
    return had;
}

bool WriteSeedRecord(const QString& folder, const QSet<QString>& had, QString* error) {
    QStringList lines(had.begin(), had.end());
    lines.sort();
    const QString path = folder + QLatin1String(kSeedRecordName);
    if (WriteFileAtomically(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()))
        return true;
    *error = QStringLiteral("Can't write %1.").arg(path);
    return false;
}

// Copies each seed file the folder has never had, keeping the relative layout, and notes
// it in the record. A file that is there already is kept and noted: the seed never
// overwrites the user's data.
bool CopySeed(const QString& seedRoot, const QString& folder, QSet<QString> had, QString* error) {
    const QDir root(seedRoot);
    bool changed = !QFileInfo::exists(folder + QLatin1String(kSeedRecordName));
    for (const QString& relative : SeedFiles(seedRoot)) {
        if (had.contains(relative))
            continue;
        const QString target = folder + relative;
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            *error = QStringLiteral("Can't create the folder %1.").arg(QFileInfo(target).path());
            return false;
        }
        if (!QFileInfo::exists(target)) {
            if (!QFile::copy(root.filePath(relative), target)) {
                *error = QStringLiteral("Can't copy %1 to %2.").arg(relative, target);
                return false;
            }
            // Resource files come out read-only; the user must be able to edit them.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther);
        }
        had.insert(relative);
        changed = true;
    }
    return !changed || WriteSeedRecord(folder, had, error);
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
        QStringLiteral("scripts"),        QStringLiteral("scripts/objects"),
        QStringLiteral("themes"),         QStringLiteral("posters"),
        QStringLiteral("fileserver"),     QStringLiteral("fileserver/shared"),
        QStringLiteral("Received Files"), QStringLiteral("sounds"),
        QStringLiteral("logs"),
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
    if (!CopySeed(seedRoot, base, isNew ? QSet<QString>() : ReadSeedRecord(base), &result.error))
        return result;
    result.seeded = isNew;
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
