// Channel and nick names from the network become log file names, and chat lines from the
// network become log lines. Each input line is a name: its file name must stay one plain
// name inside logs/ (no separator, no control character, not "." or "..", not the raw log's
// name in any case, short enough to be made), and a real log under that name, with the name
// written into it as a chat line, must be made inside logs/ and hold no control character a
// terminal would obey.
#include "base/status_history.h"
#include "chat/chat_log.h"
#include "chat/tpickeritem.h"
#include "session/raw_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace norvu;

[[noreturn]] void Fail(const char* what, const QByteArray& name, const QByteArray& detail = {}) {
    std::fprintf(stderr, "==log name== %s: %s -> %s\n", what, name.toPercentEncoding().constData(),
                 detail.toPercentEncoding().constData());
    std::abort();
}

void CheckFileName(const QByteArray& name, const QString& file) {
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String(".."))
        Fail("an empty or dot file name", name, file.toUtf8());
    if (file.compare(QLatin1String(RawData::kLogBaseName), Qt::CaseInsensitive) == 0)
        Fail("the raw log's file name", name, file.toUtf8());
    if (file.toUtf8().size() > kMaxLogNameBytes)
        Fail("a file name too long to be made", name, file.toUtf8());
    for (QChar c : file)
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7f ||
            (c.unicode() >= 0x80 && c.unicode() <= 0x9f))
            Fail("a separator or control character in a file name", name, file.toUtf8());
}

// A terminal obeys C0 controls (but TAB and the line end), DEL and the C1 controls.
void CheckLogText(const QByteArray& name, const QByteArray& text) {
    const QByteArray kept = "\t\x02\x03\x0f\x16\x1f";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool lineEnd = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        const bool newline = c == '\n' && i > 0 && text[i - 1] == '\r';
        if (((c < 0x20 || c == 0x7f) && !kept.contains(char(c)) && !lineEnd && !newline) ||
            (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
             static_cast<unsigned char>(text[i + 1]) <= 0x9f))
            Fail("a control character in a log file", name, text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString programFolder = folder.path() + QStringLiteral("/");
    const QString logs = programFolder + QStringLiteral("logs");
    QDir().mkpath(logs);
    StatusHistory status;
    ChatLog log(status, programFolder);
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& name : input.split('\n')) {
        CheckFileName(name, LogFileName(name));
        Tpickeritem record;
        record.kind = kPrivateKind;
        record.nick = name;
        record.logName = name;
        log.StartLog(record);
        log.WriteLine(record, name);
        log.EndLog(record);
        const QStringList files = QDir(logs).entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (files.size() > 1)
            Fail("a log beside another", name, files.join(QLatin1Char('|')).toUtf8());
        if (files.isEmpty())
            continue; // could not be made: said in the status history
        QFile file(logs + QLatin1Char('/') + files.first());
        if (!file.open(QIODevice::ReadOnly))
            Fail("a log that cannot be read back", name);
        CheckLogText(name, file.readAll());
        file.remove();
        const QStringList outside = QDir(programFolder).entryList(QDir::Files | QDir::Hidden);
        if (!outside.isEmpty())
            Fail("a log outside logs/", name, outside.join(QLatin1Char('|')).toUtf8());
    }
    return 0;
}
