#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace norvu {

class StatusHistory;
struct Tpickeritem;

// Chat logs: "logs/" + channel or nick + ".txt" below the program folder, one line per
// chat line with CR LF, framed by a start line and a closing line. The file stays open
// while the chat is logged.
class ChatLog {
public:
    ChatLog(StatusHistory& status, QString programFolder);

    // Tests pass a fixed clock.
    void SetClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    void StartLog(Tpickeritem& record);
    void EndLog(Tpickeritem& record);
    // One chat line, exactly as given to the chat (mIRC codes included).
    void WriteLine(Tpickeritem& record, const QByteArray& line);

    QString LogPathFor(const Tpickeritem& record) const;

    // The date and time as the log lines show them (the system's short date and long time).
    static QString DateText(const QDateTime& when);
    static QString TimeText(const QDateTime& when);

private:
    StatusHistory& status_;
    QString programFolder_;
    std::function<QDateTime()> now_;
};

// A channel or nick as a file name inside the logs folder: a name from the network must
// never reach outside it, so path separators, NUL and the names "." and ".." are replaced.
QString LogFileName(const QByteArray& name);

} // namespace norvu
