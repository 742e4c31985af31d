#pragma once

// The whole client as the fuzz targets run it: no sockets, no real host lookups, its clock
// in the target's hands.
#include "app/client.h"
#include "fuzz_support.h"
#include "handlers/inquiries.h"
#include "interfaces/host_resolver.h"
#include "session/server_link.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace norvu::fuzz {

// A link that goes nowhere: it records what the client looks up and opens, counts what it
// writes against the world's output budget, and keeps the written bytes when asked to.
class RecordingLink final : public ServerLink {
public:
    explicit RecordingLink(OutputBudget& budget) : budget_(budget) {}
    void LookupHost(const QString& host) override { looked.append(host); }
    void Open(const QString&, quint16 port) override { opened.append(port); }
    void Close() override {}
    QByteArray Read() override { return {}; }
    void Write(const QByteArray& bytes) override {
        writtenBytes += bytes.size();
        budget_.Sent(bytes.size());
        if (keepWritten)
            written += bytes;
    }
    QString LocalAddress() const override { return QStringLiteral("127.0.0.1"); }

    QStringList looked;
    QList<quint16> opened;
    qsizetype writtenBytes = 0;
    bool keepWritten = false;
    QByteArray written;

private:
    OutputBudget& budget_;
};

// Host lookups answered by the input (Inquiries::HostLookedUp), never by a real resolver.
struct CountingResolver final : HostResolver {
    void LookupHost(const QString&) override { ++lookups; }
    void Cancel() override {}
    int lookups = 0;
};

// A client in a temporary program folder, set up as "me" (then "me2") with an away text,
// framing in small slices so that the event loop turns between lines. The budget sees what
// the link sends; a target that holds its input to the budget also lets it watch the chats
// (budget.Watch) and marks its lines.
struct ClientWorld {
    // later: what a target puts in place of the client's own parts.
    explicit ClientWorld(LaterSubsystems later = {}) {
        auto owned = std::make_unique<RecordingLink>(budget);
        link = owned.get();
        later.hostResolver = &resolver;
        client = std::make_unique<Client>(folder.path() + "/", std::move(owned), later);
        SessionSettings settings;
        settings.nicks = {"me", "me2"};
        settings.currentNick = "me";
        settings.identEnabled = false;
        settings.xaway = true;
        settings.away = QStringLiteral("away");
        client->Session().SetSettings(settings);
        client->Session().SetFramingSlice(1000);
        client->Session().SetClock([this] { return nowMs; });
        client->Inquiry().SetClock([this] { return nowMs / 1000; });
    }
    ClientWorld(const ClientWorld&) = delete;
    ClientWorld& operator=(const ClientWorld&) = delete;

    // Connected and welcomed, without the lookup and the login lines having to be fuzzed.
    void LogIn() {
        IrcSession& session = client->Session();
        session.ConnectTo(QStringLiteral("127.0.0.1"), 6667);
        link->events.connected();
        session.ReceiveBytes(":irc.test 001 me :Welcome\r\n:irc.test 376 me :End\r\n");
        Settle();
    }

    // Lets the framing finish what it received.
    void Settle() {
        QCoreApplication::processEvents();
        for (int i = 0; i < 1000 && client->Session().FramingActive(); ++i)
            QCoreApplication::processEvents();
    }

    // Declared first so that they outlive the client, which may still write while it closes.
    OutputBudget budget;
    CountingResolver resolver;
    QTemporaryDir folder;
    RecordingLink* link = nullptr;
    std::unique_ptr<Client> client;
    qint64 nowMs = 1'000'000;
};

} // namespace norvu::fuzz
