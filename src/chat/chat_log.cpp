/*
 * Writes chat logs to files under the program folder's "logs/", keeping a short list of open files
 * ordered by last write. StartLog stores the record's path and writes a header and a rule,
 * WriteLine appends chat lines, and EndLog writes a rule and a closing line and closes the file.
 * All three go through Append, which reopens a file to append when it has dropped out of the list.
 * The record's logging flag carries the state between calls, and a failed open or write clears it
 * and says so in the status history.
 */
#include "chat/chat_log.h"

#include "base/log_escape.h"
#include "base/protocol_text.h"
#include "base/status_history.h"
#include "chat/tpickeritem.h"
#include "session/raw_data.h"

#include <QLocale>
#include <algorithm>

namespace norvu {

namespace {

const QByteArray kRule = QByteArray(55, '-');
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// Writes one line; a failing write ends the log like any other file error.
bool WriteLogText(QFile& file, const QByteArray& line) {
    // CR LF is added after escaping, so the line end is never escaped; comparing the written count
    // with the size catches a short write.
    const QByteArray text = EscapeLogLine(line) + kLineEnd;
    return file.write(text) == text.size() && file.flush();
}

} // namespace

QString LogFileName(const QByteArray& name) {
    QString text = DecodeProtocolText(name);
    // "/", C0 controls, DEL and C1 controls (U+0080 to U+009F) become "_" one for one, so the
    // character count is unchanged before the cut.
    for (QChar& c : text) {
        // Control characters would reach the terminal of whoever lists the folder.
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7F ||
            (c.unicode() >= 0x80 && c.unicode() <= 0x9F))
            c = QLatin1Char('_');
    }
    if (text.toUtf8().size() > kMaxLogNameBytes) {
        qsizetype bytes = 0;
        qsizetype end = 0;
        // A surrogate pair counts as one step, so no character is split. A name of 150 two-byte
        // characters (300 bytes) keeps its first 100 (200 bytes).
        while (end < text.size()) {
            const qsizetype step = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
            const qsizetype size = QStringView(text).sliced(end, step).toUtf8().size();
            if (bytes + size > kMaxLogNameBytes)
                break;
            bytes += size;
            end += step;
        }
        text.truncate(end);
    }
    // An empty name, "." or ".." would name the folder itself or its parent, so it becomes
    // underscores.
    if (text.isEmpty())
        text = QStringLiteral("_");
    else if (text == QLatin1String(".") || text == QLatin1String(".."))
        text.fill(QLatin1Char('_'));
    // The raw log's name belongs to the raw log, whatever case a file system ignores.
    else if (text.compare(QLatin1StringView(RawData::kLogBaseName), Qt::CaseInsensitive) == 0)
        text += QLatin1Char('_');
    return text;
}

ChatLog::ChatLog(StatusHistory& status, QString programFolder)
    : status_(status), programFolder_(std::move(programFolder)),
      now_([] { return QDateTime::currentDateTime(); }) {}

QString ChatLog::DateText(const QDateTime& when) {
    return QLocale::system().toString(when.date(), QLocale::ShortFormat);
}

QString ChatLog::TimeText(const QDateTime& when) {
    return QLocale::system().toString(when.time(), QLocale::LongFormat);
}

QString ChatLog::LogPathFor(const Tpickeritem& record) const {
    return programFolder_ + QStringLiteral("logs/") + LogFileName(record.logName) +
           QStringLiteral(".txt");
}

bool ChatLog::Append(const QString& path, const QByteArrayList& lines) {
    auto it = std::find_if(open_.begin(), open_.end(),
                           [&](const OpenFile& open) { return open.path == path; });
    if (it == open_.end()) {
        // A later visit adds to the log of an earlier one instead of wiping it.
        auto file = std::make_unique<QFile>(path);
        // The open is tried before anything is evicted, so a failed open leaves the list
        // unchanged.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        // Destroying the last entry's QFile closes that file.
        if (open_.size() >= std::size_t(kOpenFiles))
            open_.pop_back(); // the least recently written one closes
        open_.insert(open_.begin(), OpenFile{path, std::move(file)});
    } else if (it != open_.begin()) {
        // Moves the found entry to the front and shifts those before it back by one, keeping the
        // list ordered by last write.
        std::rotate(open_.begin(), it, it + 1);
    }
    QFile& file = *open_.front().file;
    for (const QByteArray& line : lines) {
        if (!WriteLogText(file, line)) {
            // The failed file leaves the list, so the next Append opens it afresh.
            CloseFile(path);
            return false;
        }
    }
    return true;
}

void ChatLog::CloseFile(const QString& path) {
    std::erase_if(open_, [&](const OpenFile& open) { return open.path == path; });
}

void ChatLog::StartLog(Tpickeritem& record) {
    // A record already logging gets no second header.
    if (record.logging)
        return;
    // Stored on the record so that WriteLine and EndLog use the file that was started.
    record.logPath = LogPathFor(record);
    const QDateTime now = now_();
    const QString when = DateText(now) + QStringLiteral(" at ") + TimeText(now);
    const QString partner = DecodeProtocolText(record.nick);
    QString start;
    QString status;
    switch (record.kind) {
    case kChannelKind:
        start = QStringLiteral("Logging Started for Channel ") + DecodeProtocolText(record.name);
        status = QStringLiteral("Now Logging ") + DecodeProtocolText(record.name);
        break;
    case kPrivateKind:
        start = QStringLiteral("Logging Started for Private Chat with ") + partner;
        status = QStringLiteral("Now Logging Private Chat with ") + partner;
        break;
    // Every kind other than channel and private is logged as a DCC chat.
    default:
        start = QStringLiteral("Logging Started for DCC Chat with ") + partner;
        status = QStringLiteral("Now Logging DCC Chat with ") + partner;
        break;
    }
    if (!Append(record.logPath, {(start + QStringLiteral(" at ") + when).toUtf8(), kRule})) {
        status_.AddStatus(QStringLiteral("Can't create a LogFile."));
        record.logging = false;
        return;
    }
    record.logging = true;
    status_.AddStatus(status + QStringLiteral(" as ") + record.logPath);
}

void ChatLog::WriteLine(Tpickeritem& record, const QByteArray& line) {
    if (!record.logging)
        return;
    if (!Append(record.logPath, {line})) {
        // A full disk or a vanished folder: stop logging rather than fail on every line.
        status_.AddStatus(QStringLiteral("Can't write to the LogFile (") + record.logPath +
                          QStringLiteral(")."));
        record.logging = false;
    }
}

void ChatLog::EndLog(Tpickeritem& record) {
    if (!record.logging)
        return;
    const QDateTime now = now_();
    // A failure writing the closing lines goes unreported; the file is closed and logging ends
    // either way.
    Append(record.logPath, {kRule, (QStringLiteral("Log Terminated. ") + DateText(now) +
                                    QStringLiteral(" at ") + TimeText(now))
                                       .toUtf8()});
    CloseFile(record.logPath);
    status_.AddStatus(QStringLiteral("Logging Terminated. (") + record.logPath +
                      QStringLiteral(")"));
    record.logging = false;
}

} // namespace norvu
