// Random CTCP requests and replies and random numeric replies through a whole logged-in
// client, with inquiries of every kind and purpose waiting for their answers: whatever
// users and the server send must never crash or hang the client. No sockets, no real host
// lookups: the link only records and the lookup answers come from the input.
// Fontconfig keeps memory that LeakSanitizer reports: run with
// LSAN_OPTIONS=suppressions=scripts/lsan.supp. The status history grows with every input,
// so libFuzzer looks for leaks after each one; -detect_leaks=0 runs thirty times faster.
#include "chat/chat_registry.h"
#include "fuzz_client.h"
#include "handlers/inquiries.h"
#include "interfaces/ban_list_chooser.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

namespace {

using namespace norvu;

// Senders of user lines, the asked nicks among them in other letter cases, and the server.
const char* const kSenders[] = {"Joe!u@h.example", "JOE!u@h", "ann!a@10.0.0.1",
                                "Zed!z@z",         "x!y@z",   "me!me@here",
                                "irc.test",        "Joe",     ""};
const char* const kTargets[] = {"me", "#c", "ME", "#C", "someone", "#nowhere"};
// The answers to inquiries first, so that they come up often; then others in their range.
const char* const kNumerics[] = {"302", "311", "312", "313", "317", "318", "319", "353", "366",
                                 "367", "368", "303", "301", "324", "332", "401", "433", "005",
                                 "251", "254", "321", "322", "323", "375", "372", "376", "421"};

// Stands in for the ban list window: removes every second mask at once.
class EverySecondBan : public BanListChooser {
public:
    void ChooseBansToRemove(const QByteArray&, const QList<QByteArray>& masks, Done done) override {
        QList<QByteArray> remove;
        for (qsizetype i = 0; i < masks.size(); i += 2)
            remove.append(masks.at(i));
        done(remove);
    }
};

struct World : fuzz::ClientWorld {
    World() { banWindowShown = client->Inquiry().BanListChoosers().Add(banWindow); }

    void OpenChatsAndAsk() {
        ChatRegistry& chats = client->Chats();
        Tpickeritem* channel = chats.OpenChannelChat("#c");
        for (const char* item : {"aOp", "bJoe", "cAnn", "cme"})
            channel->nicks.Add(item[0], QByteArray(item + 1));
        Tpickeritem* joe = chats.OpenPrivateChat("Joe", "u@h.example");
        Inquiries& q = client->Inquiry();
        const QString display = QStringLiteral("display");
        q.AskVersion("Joe", display, joe);
        q.AskVersion("joe", QStringLiteral("radar"), nullptr);
        q.AskPing("Joe", display, channel);
        q.AskTime("ann", display, channel);
        q.AskWhois("Joe", QStringLiteral("kickban"), channel);
        q.AskWhois("ann", QStringLiteral("ignore10"), channel);
        q.AskWhois("Zed", display, channel);
        q.AskWhois("x", QStringLiteral("ban"), channel);
        q.AskWhois("Zed", QStringLiteral("radar"), nullptr);
        q.AskDns("Joe", joe);
        q.AskUserHost("ann", display, channel);
        q.AskNames("#x", display, channel);
        q.StartInquiry(QStringLiteral("banlist"), QStringLiteral("getbanlist"), "#c", {}, nullptr);
        // Closed with its inquiries still waiting.
        if (closeEarly)
            chats.ClosePrivateChat("Joe");
    }

    bool closeEarly = false;
    EverySecondBan banWindow;
    FilterList<BanListChooser>::Registration banWindowShown;
};

// One input line becomes one line from a user or the server, or one other event; its
// first byte chooses which, the second byte who sends it and to whom.
QByteArray MakeLine(World& w, const QByteArray& piece) {
    if (piece.size() < 2)
        return piece;
    const auto kind = static_cast<unsigned char>(piece.at(0));
    const auto who = static_cast<unsigned char>(piece.at(1));
    const QByteArray rest = piece.mid(2);
    const QByteArray sender = fuzz::Pick(kSenders, who);
    const QByteArray prefix = sender.isEmpty() ? QByteArray() : ":" + sender + " ";
    const QByteArray target = fuzz::Pick(kTargets, static_cast<unsigned char>(who >> 4));
    switch (kind % 8) {
    case 0:
        return prefix + "NOTICE " + target + " :\x01" + rest + "\x01";
    case 1:
        return prefix + "PRIVMSG " + target + " :\x01" + rest + "\x01";
    case 2:
    case 3:
        return ":irc.test " + QByteArray(fuzz::Pick(kNumerics, who)) + " me " + rest;
    case 4: {
        const QByteArray numeric = QByteArray::number(who % 1000).rightJustified(3, '0');
        return ":irc.test " + numeric + " " + target + " " + rest;
    }
    case 5:
        if (w.client->Inquiry().LookupRunning())
            w.client->Inquiry().HostLookedUp(QString::fromLatin1(rest));
        return {};
    case 6:
        // Time passes: the housekeeping expires old inquiries.
        w.nowMs += qint64(who) * 5000;
        w.client->Session().HousekeepingTick();
        return {};
    default:
        return piece.mid(1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    norvu::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = norvu::fuzz::RenewedWorld<World>();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    w.closeEarly = size > 0 && (data[0] & 1) != 0;
    w.LogIn();
    w.OpenChatsAndAsk();
    for (const QByteArray& piece : input.split('\n')) {
        const QByteArray line = MakeLine(w, piece);
        if (line.isEmpty())
            continue;
        // Each line goes through framing and dispatch at once, so that events made by
        // MakeLine (a lookup answer, an expiry) fall between the lines.
        w.client->Session().ReceiveBytes(line + "\r\n");
        w.Settle();
    }
    w.nowMs += 10000;
    w.client->Session().PumpSendQueue();
    w.client->Session().EndSession();
    w.Settle();
    return 0;
}
