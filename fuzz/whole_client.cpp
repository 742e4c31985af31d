// The whole client, logged in, fed what a server and the user can do, interleaved: user
// lines and numeric replies from the server, text and slash commands typed into any open
// chat, time jumps that run the housekeeping, disconnects and new logins, the away switch,
// host lookup answers and clicks in the picker. Every handler is reachable from here.
// Nothing may crash or hang, and each input line is held to the output budget: what it
// writes into the chats and the status history and what it sends stay in proportion to
// its size.
// Fontconfig keeps memory that LeakSanitizer reports: run with
// LSAN_OPTIONS=suppressions=scripts/lsan.supp, or -detect_leaks=0.
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "fuzz_client.h"
#include "handlers/entry_sender.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {

using namespace norvu;

// Senders of user lines: partners of the open chats in other letter cases, a stranger
// with Joe's address, our own nick and the server.
const char* const kSenders[] = {"Joe!u@h.example",
                                "JOE!u@h.example",
                                "mallory!u@h.example",
                                "ann!a@10.0.0.1",
                                "Zed!z@z",
                                "me!me@here",
                                "irc.test",
                                "Joe",
                                ""};

struct World : fuzz::ClientWorld {
    World() { budget.Watch(client->Chats(), client->Status()); }

    // A channel with members and a private chat, as a session usually has by now.
    void OpenChats() {
        ChatRegistry& chats = client->Chats();
        Tpickeritem* channel = chats.OpenChannelChat("#c");
        for (const char* item : {"aOp", "bJoe", "cann", "cme"})
            channel->nicks.Add(item[0], QByteArray(item + 1));
        chats.OpenPrivateChat("Joe", "u@h.example");
    }

    // The chat the user types into: any open chat, picked by a byte.
    Tpickeritem* ChatFor(unsigned char pick) {
        ChatRegistry& chats = client->Chats();
        QList<Tpickeritem*> open;
        for (int i = 0; i < chats.Count(); ++i)
            if (!chats.At(i).IsHeader())
                open.append(&chats.At(i));
        return open.isEmpty() ? nullptr : open.at(pick % open.size());
    }
};

// One input line is one step; its first byte chooses what happens, the second whom it
// concerns, the rest is the text.
void Step(World& w, const QByteArray& piece) {
    if (piece.size() < 2)
        return;
    const auto kind = static_cast<unsigned char>(piece.at(0));
    const auto who = static_cast<unsigned char>(piece.at(1));
    const QByteArray rest = piece.mid(2);
    IrcSession& session = w.client->Session();
    switch (kind % 10) {
    case 0:
    case 1: {
        const QByteArray sender = fuzz::Pick(kSenders, who);
        const QByteArray prefix = sender.isEmpty() ? QByteArray() : ":" + sender + " ";
        session.ReceiveBytes(fuzz::ComposeUserLine(prefix, kind / 10, rest) + "\r\n");
        break;
    }
    case 2:
        session.ReceiveBytes(":irc.test " + rest + "\r\n");
        break;
    case 3:
        session.ReceiveBytes(piece.mid(1) + "\r\n");
        break;
    case 4:
    case 5:
        if (Tpickeritem* chat = w.ChatFor(who))
            w.client->Entry().Enter(*chat, QString::fromUtf8(kind % 10 == 5 ? "/" + rest : rest));
        break;
    case 6:
        // Time passes: up to 21 minutes, so the away answers, the inquiries and the send
        // queue's credit all see their limits go by.
        w.nowMs += qint64(who) * 5000;
        session.HousekeepingTick();
        session.PumpSendQueue();
        break;
    case 7:
        if (w.client->Inquiry().LookupRunning())
            w.client->Inquiry().HostLookedUp(QString::fromLatin1(rest));
        break;
    case 8:
        w.client->Picker().Press(who, rest.size() > 0 ? static_cast<unsigned char>(rest.at(0)) : 0,
                                 (kind & 0x10) ? Qt::LeftButton : Qt::RightButton, kind & 0x20);
        break;
    default:
        switch (who % 4) {
        case 0:
            session.Disconnect();
            break;
        case 1:
            w.link->events.disconnected(QStringLiteral("Connection reset by peer"));
            break;
        case 2:
            if (!session.IsConnected())
                w.LogIn();
            break;
        default:
            w.client->Entry().SetAway(kind & 0x10);
            break;
        }
        break;
    }
    w.Settle();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    norvu::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = norvu::fuzz::RenewedWorld<World>();
    w.LogIn();
    w.OpenChats();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& piece : input.split('\n')) {
        w.budget.BeginLine(piece);
        Step(w, piece);
    }
    w.budget.EndInput();
    w.nowMs += 10000;
    w.client->Session().PumpSendQueue();
    w.client->Session().EndSession();
    w.Settle();
    return 0;
}
