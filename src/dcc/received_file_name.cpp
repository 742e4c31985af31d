#include "dcc/received_file_name.h"

#include "base/protocol_text.h"

#include <QFileInfo>

namespace norvu {

namespace {

constexpr int kMaxNumberedCopies = 1000;

// Cuts to at most maxBytes of UTF-8 without splitting a character.
QString CutUtf8(const QString& text, int maxBytes) {
    QString cut;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = text.mid(i, length);
        const int pieceBytes = int(piece.toUtf8().size());
        if (bytes + pieceBytes > maxBytes)
            break;
        cut += piece;
        bytes += pieceBytes;
        i += length;
    }
    return cut;
}

bool Exists(const QString& path) {
    // A dangling symlink exists too: it must never be followed when the file is created.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

std::optional<QString> SafeReceivedName(const QByteArray& offered) {
    QByteArray name = offered;
    name.replace('"', QByteArray());
    const qsizetype slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    name = name.mid(slash + 1);
    for (char& c : name)
        if (quint8(c) < 0x20 || c == 0x7f)
            c = '_';
    QString text = CutUtf8(DecodeProtocolText(name), kMaxReceivedNameBytes);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = u'_';
    if (text.isEmpty() || text == u"." || text == u"..")
        return std::nullopt;
    return text;
}

std::optional<QString> UnusedReceivePath(const QString& folder, const QString& name,
                                         const std::function<bool(const QString&)>& busy) {
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    for (int copy = 0; copy <= kMaxNumberedCopies; ++copy) {
        // The number goes on the end, and the whole name still has to fit the file system.
        const QString suffix = copy == 0 ? QString() : u'.' + QString::number(copy);
        const QString path =
            prefix + CutUtf8(name, kMaxReceivedNameBytes - int(suffix.size())) + suffix;
        if (!Exists(path) && !busy(path))
            return path;
    }
    return std::nullopt;
}

} // namespace norvu
