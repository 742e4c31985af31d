#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>

namespace norvu {

inline constexpr quint16 kDefaultIrcPort = 6667;
inline constexpr quint16 kDefaultIrcsPort = 6697;

// One port of a server entry: its number and whether it speaks TLS, which server lists
// write as a leading "+" ("+6697"). A plain number converts to a plain port.
struct IrcPort {
    IrcPort() = default;
    IrcPort(quint16 number, bool tls = false) : number(number), tls(tls) {}
    quint16 number = 0;
    bool tls = false;
    // As a port list writes it: "6667" or "+6697".
    QString Text() const;
    friend bool operator==(const IrcPort&, const IrcPort&) = default;
};

// A port 1..65535 written in ASCII digits only: blanks, signs and other digits are no port.
std::optional<quint16> ParsePort(QStringView text);

// "6667" or "+6697": a port as ParsePort reads it, with at most one "+" before it.
std::optional<IrcPort> ParseServerPort(QStringView text);

// The ports of a server entry's port list ("6667,+6697,7000"), in list order, each with its
// own kind. Entries that are no port (empty, "+", 0, above 65535) are passed over, so
// "6667," still connects; nothing when an entry holds anything but digits after its one
// optional "+", or when no port is left.
std::optional<QList<IrcPort>> ParsePortList(const QString& portList);

struct IrcUrl {
    QString host;
    quint16 port = kDefaultIrcPort; // when the URL names none (kDefaultIrcsPort for ircs://)
    bool tls = false;               // ircs://
    QByteArray channel;             // empty for none
    IrcPort Port() const { return {port, tls}; }
};

// irc://host[:port][/#channel] and ircs://... (TLS), also "[v6]:port", "/channel" (the "#"
// is added) and "%23channel". A URL reaches us from links and shells, so nothing in it may
// end or split a protocol line. On failure error is one line naming what is wrong.
std::optional<IrcUrl> ParseIrcUrl(const QString& url, QString* error = nullptr);

// The toolbar's server field: "host", "host:port", "host:6667,+6697" or a pasted irc:// or
// ircs:// address (its channel is left out). Host and port list; the port list is "6667"
// when the text names none ("+6697" for an ircs:// address).
std::pair<QString, QString> SplitServerField(const QString& text);

} // namespace norvu
