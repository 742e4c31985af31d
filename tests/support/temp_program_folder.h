#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace norvu::test {

// A throw-away program folder with the standard subfolders, removed with the object.
class TempProgramFolder {
public:
    TempProgramFolder() {
        for (const char* sub : {"scripts/objects", "themes", "posters", "fileserver",
                                "fileserver/shared", "Received Files", "sounds", "logs"})
            QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    }

    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return dir_.path(); }
    // The absolute path of a file below the folder ("logs/Norvuraw.txt").
    QString FilePath(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }
    QByteArray Read(const QString& relative) const {
        QFile file(FilePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool Write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(FilePath(relative)).path());
        QFile file(FilePath(relative));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir dir_;
};

} // namespace norvu::test
