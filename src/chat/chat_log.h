#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace norvu {

class StatusHistory;
struct Tpickeritem;

// Chat logs: "logs/" + channel or nick + ".txt" below the program folder, one line per
// chat line with CR LF, framed by a start line and a closing line. Only the most recently
// written few files stay open; any other is opened again to append, so a crowd of chats
// (strangers each opening one) cannot use up the process's file descriptors.
class ChatLog {
public:
    static constexpr int kOpenFiles = 8;

    ChatLog(StatusHistory& status, QString programFolder);

    // Tests pass a fixed clock.
    void SetClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    void StartLog(Tpickeritem& record);
    void EndLog(Tpickeritem& record);
    // One chat line, exactly as given to the chat (mIRC codes included).
    void WriteLine(Tpickeritem& record, const QByteArray& line);

    QString LogPathFor(const Tpickeritem& record) const;
    int OpenFileCount() const { return int(open_.size()); }

    // The date and time as the log lines show them (the system's short date and long time).
    static QString DateText(const QDateTime& when);
    static QString TimeText(const QDateTime& when);

private:
    // Writes the lines to the file at path, opening it to append when it is not open;
    // false when it cannot be opened or written.
    bool Append(const QString& path, const QByteArrayList& lines);
    void CloseFile(const QString& path);

    struct OpenFile {
        QString path;
        std::unique_ptr<QFile> file;
    };
    std::vector<OpenFile> open_; // most recently used first

    StatusHistory& status_;
    QString programFolder_;
    std::function<QDateTime()> now_;
};

// A channel or nick as a file name inside the logs folder. A name from the network must
// never reach outside it, nor take the raw log's file, nor put control characters into a
// listing: "/" and control characters become "_", "." and ".." are renamed, the raw log's
// name (in any case) gets a "_" added, and the name is cut to kMaxLogNameBytes of UTF-8
// (between characters) so that the file can be made.
inline constexpr qsizetype kMaxLogNameBytes = 200;
QString LogFileName(const QByteArray& name);

} // namespace norvu
