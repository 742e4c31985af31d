// What a peer sends to the ident responder: anything, from anyone who can reach the port.
// The first four bytes give our live connection (our port, the server's port), the rest are
// queries, one a line. The reply must be one line built from two port numbers: the user's
// id only for a query about our live connection (in either order), else NO-USER, and never
// a byte of the peer's own but the digits of the ports it named.
#include "session/ident_responder.h"

#include <QRegularExpression>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what, const QByteArray& request, const QByteArray& reply) {
    std::fprintf(stderr, "==ident== %s: %s -> %s\n", what, request.toPercentEncoding().constData(),
                 reply.toPercentEncoding().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    norvu::IdentConnection connection;
    connection.localPort = quint16(data[0] << 8 | data[1]);
    connection.serverPort = quint16(data[2] << 8 | data[3]);
    const QString userId = QStringLiteral("me");
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,5}), (\\d{1,5}) : (USERID : UNIX : me|ERROR : NO-USER)$"));
    const QByteArray input(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    for (const QByteArray& request : input.split('\n')) {
        const QByteArray reply = norvu::IdentResponder::Reply(request, userId, connection);
        const QRegularExpressionMatch match = shape.match(QString::fromLatin1(reply));
        if (!match.hasMatch())
            Fail("a reply of another shape", request, reply);
        const QString first = match.captured(1);
        const QString second = match.captured(2);
        // The numbers come from the query (or are 0 when it named none).
        for (const QString& port : {first, second})
            if (port != QLatin1String("0") && !request.contains(port.toLatin1()))
                Fail("a port the query did not name", request, reply);
        if (match.captured(3).startsWith(QLatin1String("USERID"))) {
            const quint16 a = quint16(first.toUInt());
            const quint16 b = quint16(second.toUInt());
            const bool ours = (a == connection.localPort && b == connection.serverPort) ||
                              (a == connection.serverPort && b == connection.localPort);
            if (!ours || connection.localPort == 0 || connection.serverPort == 0)
                Fail("the user named for another connection", request, reply);
        }
    }
    return 0;
}
