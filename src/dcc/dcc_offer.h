#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace norvu {

// What a peer's DCC request carries, read from the right: a file name may hold blanks when it
// is quoted (irssi quotes every name with one), the numbers never do. Every number is checked
// whole; an offer with anything else in its place is dropped without a word.

// An offered address: 1 to 10 decimal digits, 1 to 4294967294 and not multicast or reserved
// (224.0.0.0/3). Loopback is valid: a peer on this machine is a real peer.
std::optional<quint32> ParseDccAddress(QByteArrayView text);
// A port: decimal digits, 1 to 65535. Port 0 is a passive offer, which we do not answer.
std::optional<quint16> ParseDccPort(QByteArrayView text);
// A size or position: decimal digits that fit 64 bits.
std::optional<quint64> ParseDccNumber(QByteArrayView text);

// The address as offers carry it, a.b.c.d as one number, most significant octet first;
// nothing for text that is no dotted IPv4 address (an IPv4-mapped IPv6 one counts).
std::optional<QByteArray> EncodeDccAddress(const QString& dotted);
QString DecodeDccAddress(quint32 address);

// Offers with a port below 1024 are never taken unasked: a peer could point us at a service.
inline bool DccOfferNeedsPrompt(quint16 port) {
    return port < 1024;
}

// "DCC CHAT chat address port"
struct DccChatOffer {
    quint32 address = 0;
    quint16 port = 0;
};
std::optional<DccChatOffer> ParseDccChatOffer(QByteArrayView body);

// "DCC SEND name address port size"; the name as offered, quotes stripped, the theme mark
// removed.
struct DccSendOffer {
    QByteArray fileName;
    quint32 address = 0;
    quint16 port = 0;
    quint64 size = 0;
    bool themeFile = false; // the name ended in "zzz", the mark of a theme file
};
std::optional<DccSendOffer> ParseDccSendOffer(QByteArrayView body);

// "DCC ACCEPT name port position" and "DCC RESUME name port position".
struct DccResumePoint {
    QByteArray fileName;
    quint16 port = 0;
    quint64 position = 0;
};
// The position is the last token and the port the one before it.
std::optional<DccResumePoint> ParseDccResumePoint(QByteArrayView body);

// The receiver's acknowledgement: the position modulo 2^32, four bytes, most significant
// first, as every sender reads it.
QByteArray DccAcknowledgement(quint64 position);

} // namespace norvu
