#include "session/reply_table.h"

#include "base/log_categories.h"
#include "base/log_limiter.h"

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
    qsizetype b3 = line.indexOf(' ', b2 + 1);
    out.raw = line;
    out.prefix = line.left(b1);
    out.command = line.mid(b1 + 1, b2 - b1 - 1);
    out.target = b3 < 0 ? line.mid(b2 + 1) : line.mid(b2 + 1, b3 - b2 - 1);
    out.text = b3 < 0 ? QByteArray() : line.mid(b3 + 1);
    if (out.text.startsWith(':'))
        out.text.remove(0, 1);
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
    bool numeric = !command.isEmpty() && command.size() <= 3;
    for (char c : command)
        numeric = numeric && c >= '0' && c <= '9';
    return numeric ? QByteArray::number(command.toInt()) : command.toUpper();
}

void ReplyTable::Add(const QByteArray& command, int minFields, Handler handler) {
    rows_.insert(Key(command), Row{minFields, std::move(handler)});
}

bool ReplyTable::Has(const QByteArray& command) const {
    return rows_.contains(Key(command));
}

bool ReplyTable::Dispatch(const ServerLine& line) const {
    const auto row = rows_.constFind(Key(line.command));
    if (row == rows_.constEnd())
        return false;
    if (row->minFields > 3 && line.FieldCount() < row->minFields) {
        if (AdmitNetworkLog(LogSession(), QtDebugMsg))
            qCDebug(LogSession) << "dropped" << line.command << "with" << line.FieldCount()
                                << "fields, it needs" << row->minFields;
        return false;
    }
    row->handler(line);
    return true;
}

} // namespace norvu
