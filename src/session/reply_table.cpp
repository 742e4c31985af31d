/*
 * Parses server lines into prefix, command, target and text, and dispatches them through a table
 * keyed by normalized command. Add and Chain fill rows_, SetFallback covers a numeric range, and
 * Dispatch runs the rows for the line's key, or else the fallback, each through Run, which drops
 * lines short of that row's field minimum.
 */
#include "session/reply_table.h"

#include "base/log_categories.h"
#include "base/log_limiter.h"

#include <stdexcept>

namespace norvu {

bool ServerLine::Parse(const QByteArray& line, ServerLine& out) {
    if (!line.startsWith(':'))
        return false;
    const qsizetype b1 = line.indexOf(' ');
    if (b1 < 0)
        return false;
    const qsizetype b2 = line.indexOf(' ', b1 + 1);
    if (b2 < 0)
        return false;
    // Without a third blank the rest is the target and the text stays empty. out is filled before
    // the checks below, so it may hold parts of a rejected line.
    qsizetype b3 = line.indexOf(' ', b2 + 1);
    out.raw = line;
    out.prefix = line.left(b1);
    out.command = line.mid(b1 + 1, b2 - b1 - 1);
    out.target = b3 < 0 ? line.mid(b2 + 1) : line.mid(b2 + 1, b3 - b2 - 1);
    out.text = b3 < 0 ? QByteArray() : line.mid(b3 + 1);
    if (out.text.startsWith(':'))
        out.text.remove(0, 1);
    // E.g. ":srv PING :abc" gives the target ":abc", which is text, so the line is rejected.
    if (out.target.startsWith(':'))
        return false; // only text, no target
    return !out.command.isEmpty() && !out.target.isEmpty();
}

QList<QByteArray> ServerLine::Words() const {
    QList<QByteArray> words = text.split(' ');
    words.removeAll(QByteArray());
    return words;
}

qsizetype ServerLine::FieldCount() const {
    return 3 + Words().size();
}

QByteArray ReplyTable::Key(const QByteArray& command) {
    // One to three digits count as a number: "001" and "1" both give "1"; anything else is
    // upper-cased, so "notice" matches "NOTICE".
    bool numeric = !command.isEmpty() && command.size() <= 3;
    for (char c : command)
        numeric = numeric && c >= '0' && c <= '9';
    return numeric ? QByteArray::number(command.toInt()) : command.toUpper();
}

void ReplyTable::Add(const QByteArray& command, int minFields, Handler handler) {
    const QByteArray key = Key(command);
    if (rows_.contains(key))
        throw std::logic_error("reply table: a second row for " + key.toStdString() +
                               " (use Chain to add a handler on purpose)");
    rows_[key].append(Row{minFields, std::move(handler)});
}

void ReplyTable::Chain(const QByteArray& command, int minFields, Handler handler) {
    rows_[Key(command)].append(Row{minFields, std::move(handler)});
}

void ReplyTable::SetFallback(int first, int last, int minFields, Handler handler) {
    if (fallback_.row.handler)
        throw std::logic_error("reply table: a second fallback");
    fallback_ = Fallback{first, last, Row{minFields, std::move(handler)}};
}

bool ReplyTable::Has(const QByteArray& command) const {
    return rows_.contains(Key(command));
}

bool ReplyTable::Run(const Row& row, const ServerLine& line) {
    // Parse guarantees three fields, so a minimum of three or less is never checked.
    if (row.minFields > 3 && line.FieldCount() < row.minFields) {
        if (AdmitNetworkLog(LogSession(), QtDebugMsg))
            qCDebug(LogSession) << "dropped" << line.command << "with" << line.FieldCount()
                                << "fields, it needs" << row.minFields;
        return false;
    }
    row.handler(line);
    return true;
}

bool ReplyTable::Dispatch(const ServerLine& line) const {
    const QByteArray key = Key(line.command);
    const auto rows = rows_.constFind(key);
    if (rows != rows_.constEnd()) {
        bool taken = false;
        // Run comes first in the or, so every row runs even after an earlier one took the line.
        for (const Row& row : *rows)
            taken = Run(row, line) || taken;
        return taken;
    }
    // Reached only when the key has no rows at all, and only for numeric keys within first..last;
    // the default range 0..-1 is empty.
    bool numeric = false;
    const int number = key.toInt(&numeric);
    if (numeric && fallback_.row.handler && number >= fallback_.first && number <= fallback_.last)
        return Run(fallback_.row, line);
    return false;
}

} // namespace norvu
