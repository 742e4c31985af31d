/*
 * Turns the text of DCC CHAT, SEND, ACCEPT and RESUME requests into checked values, and builds the
 * address and acknowledgement forms we send. Each parser skips the two keywords and then peels
 * numeric tokens off the right end with TakeLast. Whatever is left in front, which may be a quoted
 * name with blanks, becomes the file name. Every numeric token goes through one of the three
 * range-checked number parsers, and any failure makes the whole offer come back empty.
 */
#include "dcc/dcc_offer.h"

#include <QHostAddress>
#include <QList>

namespace norvu {

namespace {

// Empty text fails here, so no caller ever gets a number parsed from nothing; signs, blanks and
// hex digits fail too.
bool AllDigits(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Every byte at or below the space counts as blank, NUL, tab, CR and LF included, and so does DEL;
// the unsigned cast keeps bytes above 0x7f, such as UTF-8, from counting.
bool IsBlankOrControl(char c) {
    return quint8(c) <= ' ' || c == 0x7f;
}

QByteArrayView Trimmed(QByteArrayView text) {
    while (!text.isEmpty() && IsBlankOrControl(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlankOrControl(text.back()))
        text.chop(1);
    return text;
}

// Splits off the last blank-separated token; false when there is none before a blank.
bool TakeLast(QByteArrayView& text, QByteArrayView& token) {
    text = Trimmed(text);
    // Only a space separates tokens, so a tab inside stays part of a token. For "a b c" the token
    // is "c" and the text left is "a b".
    const qsizetype blank = text.lastIndexOf(' ');
    if (blank < 0)
        return false;
    token = text.sliced(blank + 1);
    text = text.first(blank);
    return true;
}

// The body after its two keywords ("DCC SEND "), compared ignoring case by the caller.
QByteArrayView AfterKeywords(QByteArrayView body) {
    body = Trimmed(body);
    for (int word = 0; word < 2; ++word) {
        const qsizetype blank = body.indexOf(' ');
        if (blank < 0)
            return {};
        body = body.sliced(blank + 1);
    }
    return body;
}

QByteArray Unquoted(QByteArrayView name) {
    name = Trimmed(name);
    // Quotes come off only as a pair at both ends, so a lone leading quote stays in the name;
    // inner blanks are kept.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.sliced(1, name.size() - 2);
    return name.toByteArray();
}

} // namespace

std::optional<quint32> ParseDccAddress(QByteArrayView text) {
    // Capping the text at 10 digits keeps toULongLong in range before the value check, which
    // refuses 0 and everything from the multicast block up.
    if (!AllDigits(text) || text.size() > 10)
        return std::nullopt;
    const quint64 value = text.toULongLong();
    // 224.0.0.0/3 holds multicast and the reserved block up to the broadcast address.
    if (value == 0 || value >= 0xE0000000ULL)
        return std::nullopt;
    return quint32(value);
}

std::optional<quint16> ParseDccPort(QByteArrayView text) {
    if (!AllDigits(text) || text.size() > 5)
        return std::nullopt;
    // At most five digits always fit an int, so toInt cannot overflow; "00080" passes as port 80.
    const int value = text.toInt();
    if (value < 1 || value > 65535)
        return std::nullopt;
    return quint16(value);
}

std::optional<quint64> ParseDccNumber(QByteArrayView text) {
    // Twenty digits can still exceed 2^64 - 1, for example 99999999999999999999, and the ok flag
    // from toULongLong catches that.
    if (!AllDigits(text) || text.size() > 20)
        return std::nullopt;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QByteArray> EncodeDccAddress(const QString& dotted) {
    const QHostAddress address(dotted);
    bool isV4 = false;
    const quint32 value = address.toIPv4Address(&isV4);
    if (!isV4)
        return std::nullopt;
    return QByteArray::number(value);
}

QString DecodeDccAddress(quint32 address) {
    return QHostAddress(address).toString();
}

std::optional<DccChatOffer> ParseDccChatOffer(QByteArrayView body) {
    QByteArrayView rest = AfterKeywords(body);
    QByteArrayView portText;
    QByteArrayView addressText;
    // The port comes off first and then the address; the word in front of them, normally "chat",
    // is not checked.
    if (!TakeLast(rest, portText) || !TakeLast(rest, addressText))
        return std::nullopt;
    const std::optional<quint32> address = ParseDccAddress(addressText);
    const std::optional<quint16> port = ParseDccPort(portText);
    if (!address || !port)
        return std::nullopt;
    return DccChatOffer{*address, *port};
}

std::optional<DccSendOffer> ParseDccSendOffer(QByteArrayView body) {
    QByteArrayView rest = AfterKeywords(body);
    QByteArrayView sizeText;
    QByteArrayView portText;
    QByteArrayView addressText;
    // Size, port and address come off the right in that order, and the rest, however many blanks
    // it holds, is the name.
    if (!TakeLast(rest, sizeText) || !TakeLast(rest, portText) || !TakeLast(rest, addressText))
        return std::nullopt;
    const std::optional<quint32> address = ParseDccAddress(addressText);
    const std::optional<quint16> port = ParseDccPort(portText);
    const std::optional<quint64> size = ParseDccNumber(sizeText);
    if (!address || !port || !size)
        return std::nullopt;
    DccSendOffer offer{Unquoted(rest), *address, *port, *size, false};
    // Requiring more than three characters keeps a name of just "zzz" from becoming empty;
    // "themezzz" becomes "theme" with themeFile set.
    if (offer.fileName.size() > 3 && offer.fileName.endsWith("zzz")) {
        offer.fileName.chop(3);
        offer.themeFile = true;
    }
    // Reached, for example, by a name given as two quotes with nothing between them.
    if (offer.fileName.isEmpty())
        return std::nullopt;
    return offer;
}

std::optional<DccResumePoint> ParseDccResumePoint(QByteArrayView body) {
    QByteArrayView rest = AfterKeywords(body);
    QByteArrayView positionText;
    QByteArrayView portText;
    // Only the port and the position are checked here; the name may be anything, empty included.
    if (!TakeLast(rest, positionText) || !TakeLast(rest, portText))
        return std::nullopt;
    const std::optional<quint16> port = ParseDccPort(portText);
    const std::optional<quint64> position = ParseDccNumber(positionText);
    if (!port || !position)
        return std::nullopt;
    return DccResumePoint{Unquoted(rest), *port, *position};
}

QByteArray DccAcknowledgement(quint64 position) {
    // Positions past 2^32 wrap: 4294967297 is acknowledged as 1, sent as the bytes 00 00 00 01.
    const quint32 value = quint32(position & 0xFFFFFFFFULL);
    QByteArray bytes(4, '\0');
    bytes[0] = char(value >> 24);
    bytes[1] = char(value >> 16);
    bytes[2] = char(value >> 8);
    bytes[3] = char(value);
    return bytes;
}

} // namespace norvu
