#pragma once

#include "chat/chat_theme.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>

namespace norvu {

// Themes as read from the themes folder, each kept until its file (or its picture)
// changes: fifty chats opening with the same theme read and check its fonts once. An
// entry is valid while the file's path, modification time and size are as read.
class ThemeCache {
public:
    explicit ThemeCache(QString themesFolder);

    const QString& Folder() const { return folder_; }
    // The theme of that name (see LoadTheme); the built-in one for "NewTheme1".
    std::shared_ptr<const ChatTheme> Theme(const QString& name);
    // Drops every entry, so the next request reads the files again.
    void Clear() { entries_.clear(); }
    int Size() const { return int(entries_.size()); }

    // The cache keeps at most this many themes; the least recently asked for goes first.
    static constexpr int kMaxThemes = 64;

private:
    struct FileStamp {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        FileStamp file;
        FileStamp picture;
        std::shared_ptr<const ChatTheme> theme;
        quint64 lastUse = 0;
    };
    static FileStamp StampOf(const QString& path);
    void MakeRoom();

    QString folder_;
    QHash<QString, Entry> entries_; // by lower-case name
    quint64 uses_ = 0;
};

} // namespace norvu
