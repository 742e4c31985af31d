#pragma once

#include "session/own_nick_source.h"
#include "session/server_line_sender.h"

#include <QGuiApplication>

namespace norvu::fuzz {

// The chat text models measure with fonts: one GUI application, offscreen, for the whole run.
inline void StartGuiApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// The session's side without a session: counts the bytes sent; the own nick is a text.
class CountingServerSide final : public ServerLineSender, public OwnNickSource {
public:
    explicit CountingServerSide(const QString& ownNick) : ownNick_(ownNick) {}
    void SendServerLine(const QByteArray& line, SendLane) override { sent += line.size(); }
    QByteArray OwnNick() const override { return ownNick_.toUtf8(); }
    qsizetype sent = 0;

private:
    const QString& ownNick_;
};

// The world an input runs in, renewed every `every` inputs: chats and the status history
// only grow.
template <typename World> World& RenewedWorld(int every = 2000) {
    static World* world = new World;
    static int runs = 0;
    if (++runs % every == 0) {
        delete world;
        world = new World;
    }
    return *world;
}

} // namespace norvu::fuzz
