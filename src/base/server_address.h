#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>

namespace norvu {

inline constexpr quint16 kDefaultIrcPort = 6667;

// A port 1..65535 written in ASCII digits only: blanks, signs and other digits are no port.
std::optional<quint16> ParsePort(QStringView text);

// The ports of a server entry's port list ("6667,6668,7000"), in list order. Entries that
// are no port (empty, 0, above 65535) are passed over, so "6667," still connects; nothing
// when the list holds anything but digits and commas, or no port at all.
std::optional<QList<quint16>> ParsePortList(const QString& portList);

struct IrcUrl {
    QString host;
    quint16 port = kDefaultIrcPort; // when the URL names none
    QByteArray channel;             // empty for none
};

// irc://host[:port][/#channel], also "[v6]:port", "/channel" (the "#" is added) and
// "%23channel". A URL reaches us from links and shells, so nothing in it may end or split
// a protocol line. On failure error is one line naming what is wrong.
std::optional<IrcUrl> ParseIrcUrl(const QString& url, QString* error = nullptr);

// The toolbar's server field: "host", "host:port", "host:6667,6668" or a pasted irc://
// address (its channel is left out). Host and port list; the port list is "6667" when the
// text names none.
std::pair<QString, QString> SplitServerField(const QString& text);

} // namespace norvu
