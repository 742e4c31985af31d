/*
 * Sends protocol lines to a view and, while logging is on, to an appended log file, and keeps the
 * raw input box's history. RawLog writes through WriteLogLine, which does nothing while file_ is
 * closed, so callers need no logging check. SetLogToFile and EndLoggingByShutdown open and close
 * file_, framing each run with header or footer lines, a status line and a LoggingChanged signal.
 * RawInput stores typed lines, sends them through its callback and steps through them with Up and
 * Down.
 */
#include "session/raw_data.h"

#include "base/irc_chars.h"
#include "base/log_escape.h"

#include "base/protocol_text.h"
#include "base/status_history.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

namespace norvu {

namespace {

const QByteArray kDashes(55, '-');

} // namespace

RawData::RawData(StatusHistory& status, QObject* parent) : QObject(parent), status_(status) {}

RawData::~RawData() = default;

QString RawData::LogFilePath() const {
    return QDir(programFolder_)
        .filePath(QStringLiteral("logs/") + QLatin1StringView(kLogBaseName) +
                  QStringLiteral(".txt"));
}

QString RawData::Stamp() const {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" at ") +
           locale.toString(now.time(), QLocale::LongFormat);
}

void RawData::WriteLogLine(const QByteArray& line) {
    if (!file_.isOpen())
        return;
    file_.write(EscapeLogLine(line));
    file_.write("\n");
    file_.flush(); // the log stays open for the whole run; keep it complete on a crash
}

void RawData::RawLog(const QByteArray& line, RawDirection direction) {
    WriteLogLine(line);
    if (show_)
        emit LineShown(DecodeProtocolText(line), direction == RawDirection::User);
}

void RawData::SetLogToFile(bool on) {
    if (on == file_.isOpen())
        return;
    if (on) {
        QDir().mkpath(QDir(programFolder_).filePath(QStringLiteral("logs")));
        file_.setFileName(LogFilePath());
        // Appending keeps the earlier runs' lines: emptying the file would lose them.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
            // A failed open leaves file_ closed and reports logging as off.
            emit LoggingChanged(false);
            return;
        }
        WriteLogLine((versionText_ + QStringLiteral(" Raw Data Facility")).toUtf8());
        WriteLogLine((QStringLiteral("Raw Logging Started ") + Stamp()).toUtf8());
        WriteLogLine(kDashes);
        status_.AddStatus(QStringLiteral("Raw Logging Enabled."));
        emit LoggingChanged(true);
        return;
    }
    WriteFooter(QStringLiteral("Raw Logging Terminated "));
}

void RawData::EndLoggingByShutdown() {
    if (file_.isOpen())
        WriteFooter(QStringLiteral("Raw Logging Terminated by Shutdown "));
}

// The footer is written before the close because WriteLogLine ignores a closed file.
void RawData::WriteFooter(const QString& terminated) {
    WriteLogLine(kDashes);
    WriteLogLine((terminated + Stamp()).toUtf8());
    file_.close();
    status_.AddStatus(QStringLiteral("Raw Logging Disabled. (") + LogFilePath() +
                      QStringLiteral(")"));
    emit LoggingChanged(false);
}

bool RawInput::Enter(const QString& text) {
    const QString line = text.trimmed();
    if (line.isEmpty())
        return false;
    // The oldest line goes first, so the history holds at most MaxHistory lines, and index_ then
    // points at the newest.
    if (history_.size() >= MaxHistory)
        history_.removeFirst();
    history_.append(line);
    index_ = int(history_.size()) - 1;
    QString wire = line;
    wire.replace(QChar('|'), QChar(kCtcpDelimiter));
    if (send_)
        send_(wire.toUtf8());
    return true;
}

// Reads at index_ and then steps back, so the first Up after Enter shows the line just entered; at
// index_ -1 nothing is returned.
std::optional<QString> RawInput::Up() {
    if (index_ < 0 || index_ >= history_.size())
        return std::nullopt;
    return history_.at(index_--);
}

// Steps forward before reading; at the newest line it returns empty text.
QString RawInput::Down() {
    if (index_ >= int(history_.size()) - 1)
        return QString();
    return history_.at(++index_);
}

} // namespace norvu
