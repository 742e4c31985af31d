#pragma once

#include "app/client.h"
#include "session/session.h"
#include "support/irc_peer.h"
#include "support/wait_until.h"

namespace norvu::test {

// norvu.ini of the test clients: the one nickname "norvutest".
inline constexpr char kTestClientSettings[] = "[USER]\nnicks=norvutest,\nlastnick=norvutest\n";

// Connects the started client to the test server on the loopback address (ident off) and
// waits for the end of login; false when it did not complete in time.
inline bool LogIn(Client& client, quint16 port) {
    IrcSession& session = client.Session();
    session.Settings().identPort = 0;
    bool loggedIn = false;
    const QMetaObject::Connection done =
        QObject::connect(&session, &IrcSession::LoginComplete, [&] { loggedIn = true; });
    session.ConnectRecent("127.0.0.1", port, "test");
    const bool completed = WaitUntil([&] { return loggedIn; });
    QObject::disconnect(done);
    return completed;
}

// The send pace (a burst of five, then a line every two seconds) would make tests wait: a
// clock that moves on at every look lets every line go at once.
inline void WithoutSendPacing(IrcSession& session, qint64 stepMs = 10000) {
    session.SetClock([now = qint64(0), stepMs]() mutable { return now += stepMs; });
}

// Waits until nick is on the test server (a peer started in another process logs in at its
// own pace); false when it did not appear in time.
inline bool WaitForNick(quint16 port, const QByteArray& nick) {
    IrcPeer probe;
    return probe.Connect(port, "probe") && WaitUntil(
                                               [&] {
                                                   probe.Send("ISON " + nick);
                                                   return probe.WaitFor(" 303 probe :" + nick, 500);
                                               },
                                               15000);
}

} // namespace norvu::test
