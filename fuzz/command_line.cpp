// The command line and its irc:// URL reach us from shells, desktop files and links in other
// programs. Arguments (split at NUL, as argv holds them) go through the parser and, when
// they name a server, through the whole client: it looks the host up, connects, logs in
// and joins. Nothing may crash, and what the URL makes us do stays what it says: the host
// looked up is one host name, and after login at most one JOIN goes out, for the URL's one
// channel, which the server's channel types let us join on its own. Every argument also
// goes through the URL parser and the toolbar's server field.
#include "app/command_line.h"
#include "base/server_address.h"
#include "fuzz_client.h"
#include "session/server_traits.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace norvu;

[[noreturn]] void Fail(const char* what, const QByteArray& detail) {
    std::fprintf(stderr, "==command line== %s: %s\n", what, detail.toPercentEncoding().constData());
    std::abort();
}

// One host name or address: nothing that could end a line or carry a second word.
void CheckHost(const QString& host) {
    if (host.isEmpty())
        Fail("empty host", {});
    for (QChar c : host)
        if (c.unicode() <= ' ' || c == QLatin1Char('/') || c == QLatin1Char('@') ||
            c == QLatin1Char(',') || c.unicode() == 0x7f)
            Fail("host with a separator", host.toUtf8());
}

// The common client, keeping what it writes.
struct World : fuzz::ClientWorld {
    World() { link->keepWritten = true; }
};

// Connects and logs in as the command line asks, then checks what went out.
void ConnectAsAsked(const CommandLine& options) {
    World& w = fuzz::RenewedWorld<World>(500);
    w.link->looked.clear();
    w.link->opened.clear();
    w.link->written.clear();
    w.client->ConnectTo(options.host, options.port, options.channel);
    for (const QString& host : w.link->looked)
        CheckHost(host);
    if (w.link->events.lookupDone)
        w.link->events.lookupDone(0, QStringLiteral("127.0.0.1"));
    for (quint16 port : w.link->opened)
        if (port != options.port)
            Fail("connected to another port", QByteArray::number(port));
    w.link->events.connected();
    w.client->Session().ReceiveBytes(":irc.test 001 me :Welcome\r\n:irc.test 376 me :End\r\n");
    w.Settle();

    const ServerTraits traits; // the server announced nothing of its own
    int joins = 0;
    for (const QByteArray& line : w.link->written.split('\n')) {
        if (line.isEmpty())
            continue;
        if (!line.endsWith('\r') || line.chopped(1).contains('\r') || line.contains('\0'))
            Fail("a line that is not one line", line);
        if (!line.startsWith("JOIN "))
            continue;
        ++joins;
        const QByteArray channel = line.mid(5).chopped(1);
        if (channel != options.channel || !traits.IsJoinableChannel(channel))
            Fail("JOIN of something else than one channel", line);
    }
    if (joins > (options.channel.isEmpty() ? 0 : 1))
        Fail("more than the one JOIN", w.link->written);
    w.client->Session().EndSession();
    w.Settle();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    norvu::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray& argument : input.split('\0'))
        arguments.append(QString::fromUtf8(argument));
    for (const QString& argument : arguments) {
        if (const std::optional<IrcUrl> url = ParseIrcUrl(argument)) {
            CheckHost(url->host);
            if (url->port == 0)
                Fail("port 0", argument.toUtf8());
        }
        SplitServerField(argument);
    }
    const CommandLineResult result = ParseCommandLine(arguments);
    if (result.ok && !result.options.host.isEmpty())
        ConnectAsAsked(result.options);
    return 0;
}
