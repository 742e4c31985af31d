// Bytes in random chunks through the session's framing and dispatch: whatever a server
// sends must never crash or hang the client. No sockets: a link that only records.
#include "base/program_events.h"
#include "base/status_history.h"
#include "session/session.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class NullLink : public norvu::ServerLink {
public:
    void LookupHost(const QString&) override {}
    void Open(const QString&, quint16) override {}
    void Close() override {}
    QByteArray Read() override { return {}; }
    void Write(const QByteArray& bytes) override { written += bytes.size(); }
    QString LocalAddress() const override { return QStringLiteral("127.0.0.1"); }
    qsizetype written = 0;
};

QCoreApplication* App() {
    static int argc = 1;
    static char name[] = "fuzz_framing";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return app;
}

// A session with its status history; renewed now and then, because the history only grows.
struct World {
    World() {
        auto owned = std::make_unique<NullLink>();
        link = owned.get();
        session = new norvu::IrcSession(status, events, std::move(owned));
        norvu::SessionSettings settings;
        settings.nicks = {"a", "b", "c"};
        settings.currentNick = "a";
        settings.identEnabled = false;
        settings.xaway = true;
        settings.away = QStringLiteral("away");
        session->SetSettings(settings);
        session->SetFramingSlice(1000);
        qint64* now = &clock;
        session->SetClock([now] { return *now; });
    }
    ~World() { delete session; }
    norvu::StatusHistory status;
    norvu::ProgramEvents events;
    NullLink* link;
    norvu::IrcSession* session;
    qint64 clock = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    App();
    static std::unique_ptr<World> world;
    static int runs = 0;
    if (!world || ++runs % 10000 == 0)
        world = std::make_unique<World>();
    norvu::IrcSession& session = *world->session;
    world->link->events.connected();
    // The first byte seeds the chunk sizes, as reads of up to 255 bytes would cut them.
    uint32_t seed = size > 0 ? data[0] : 0;
    size_t at = size > 0 ? 1 : 0;
    while (at < size) {
        seed = seed * 1103515245u + 12345u;
        const size_t chunk = std::min<size_t>(size - at, 1 + (seed >> 16) % 255);
        session.ReceiveBytes(
            QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(chunk)));
        at += chunk;
    }
    for (int i = 0; i < 1000 && session.FramingActive(); ++i)
        QCoreApplication::processEvents();
    world->clock += 2000;
    session.PumpSendQueue();
    session.EndSession();
    return 0;
}
