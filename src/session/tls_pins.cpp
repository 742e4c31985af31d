/*
 * Keeps pins as "host:port fingerprint" lines in one text file and holds none in memory. Each call
 * rereads the file through ReadLines, which returns at most kMaxPins trimmed non-blank lines, or
 * none when the path is empty or the file will not open. Pinned scans those lines for its key, and
 * Pin rewrites the whole file with the new line last.
 */
#include "session/tls_pins.h"

#include "base/ini_file.h"

#include <QFile>
#include <QStringList>

namespace norvu {

namespace {

QString Key(const QString& host, quint16 port) {
    return host.toLower() + u':' + QString::number(port);
}

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    while (!file.atEnd() && lines.size() < TlsPins::kMaxPins) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

} // namespace

QString TlsPins::Pinned(const QString& host, quint16 port) const {
    const QString key = Key(host, port);
    for (const QString& line : ReadLines(path_)) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        // A line with other than exactly two fields never matches.
        if (fields.size() == 2 && fields[0] == key)
            return fields[1];
    }
    return {};
}

bool TlsPins::Pin(const QString& host, quint16 port, const QString& fingerprint) {
    if (path_.isEmpty())
        return false;
    const QString key = Key(host, port);
    QStringList lines = ReadLines(path_);
    lines.removeIf([&](const QString& line) { return line.section(u' ', 0, 0) == key; });
    lines << key + u' ' + fingerprint;
    return WriteFileAtomically(path_, (lines.join(u'\n') + u'\n').toUtf8());
}

} // namespace norvu
