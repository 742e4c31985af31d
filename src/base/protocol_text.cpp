/*
 * Decodes with a stateless UTF-8 decoder and falls back to Latin-1 when it reports an error.
 */
#include "base/protocol_text.h"

#include <QStringDecoder>

namespace norvu {

QString DecodeProtocolText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace norvu
