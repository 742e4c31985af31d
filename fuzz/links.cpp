// Links in chat text come from other users and the server, and a click acts on them: it
// joins a channel, opens the browser, starts a private or DCC chat or asks for a sound.
// Random chat lines (after a 005 line that sets the server's channel types and status
// marks) go into a chat text model; the link around every word is found and clicked with
// both buttons, and each action is recorded and checked: only an http, https or ftp
// address (or a www. one, which becomes http) reaches the browser, only a channel the
// server lets us join on its own reaches JOIN, and only one nick reaches a chat request.
// Finding the link of a long token must stay cheap (the -timeout of fuzz/options).
#include "base/browser_links.h"
#include "chat/chat_links.h"
#include "chat/chat_text_model.h"
#include "fuzz_support.h"
#include "session/server_traits.h"

#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace norvu;

[[noreturn]] void Fail(const char* what, const QByteArray& target) {
    std::fprintf(stderr, "==link action== %s: %s\n", what, target.toPercentEncoding().constData());
    std::abort();
}

// What a browser may be asked to open: the web schemes only, whatever the token looked like.
void CheckWebAddress(const QString& address) {
    const bool web = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                     address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
                     address.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive) ||
                     address.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
    if (!web)
        Fail("a web link of another kind", address.toUtf8());
    const QUrl url = BrowserUrl(address);
    const QString scheme = url.scheme();
    if (url.isValid() && scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("ftp"))
        Fail("a web link that opens another scheme", address.toUtf8());
}

// One nick: not a list, a channel, a mask or a prefix, nothing blank.
void CheckNick(const QByteArray& nick, const ServerTraits& traits) {
    if (nick.isEmpty() || traits.IsChannel(nick) || nick.startsWith(':'))
        Fail("a nick link that is no nick", nick);
    for (char c : nick)
        if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == 0x7f)
            Fail("a nick link that is no nick", nick);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    norvu::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> lines = input.split('\n');
    ServerTraits traits;
    traits.ReadSupportLine(lines.takeFirst());
    ChatTextModel model;
    model.SetViewSize(640, 480);
    int origin = 0;
    for (const QByteArray& line : lines)
        model.AddLineBytes(origin++ % 3, line);

    ChatLinkActions act;
    act.serverTraits = [&]() -> const ServerTraits& { return traits; };
    act.ownNick = [] { return QByteArray("me"); };
    act.joinChannel = [&](const QByteArray& channel) {
        if (!traits.IsJoinableChannel(channel))
            Fail("JOIN of what is no one joinable channel", channel);
    };
    act.openWebLink = [&](const QString& address) { CheckWebAddress(address); };
    act.requestPrivateChat = [&](const QByteArray& nick) { CheckNick(nick, traits); };
    act.askDccChat = act.requestPrivateChat;
    act.requestSound = [&](const QByteArray& nick, const QString&) { CheckNick(nick, traits); };
    act.addStatus = [](const QString&) {};
    // Every word while there are few, then a sample: the harness must not be the slow part.
    const int words = model.WordCount();
    for (int word = 0; word < words; word += words <= 4096 ? 1 : 1 + words / 4096) {
        const ChatLink link = FindLink(model, word, traits);
        if (!link.IsLink())
            continue;
        ActOnLink(link, true, act);
        ActOnLink(link, false, act);
    }
    return 0;
}
