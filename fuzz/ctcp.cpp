// Random CTCP requests and replies from other users: the request table, the answers, the
// inquiry replies, the DCC routing and the sound requests must never crash or hang, and a
// sound file played or offered must always be an entry of the sound folder, whatever name
// the peer sends.
// Fontconfig keeps memory that LeakSanitizer reports: run with
// LSAN_OPTIONS=suppressions=scripts/lsan.supp.
#include "base/program_events.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "fuzz_support.h"
#include "handlers/ctcp_replies.h"
#include "handlers/ctcp_requests.h"
#include "handlers/ctcp_routing.h"
#include "handlers/inquiries.h"
#include "handlers/messages.h"
#include "handlers/sound_requests.h"
#include "handlers/user_lines.h"
#include "interfaces/dcc_file_offerer.h"
#include "interfaces/sound_player.h"
#include "session/server_traits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace norvu;

// Senders include the own nick, Me, and Joe, who has a private chat. Of the targets, #c is opened
// by Reset and #gone never is.
const char* const kSenders[] = {"Me", "Joe", "ann", "Zed"};
const char* const kTargets[] = {"Me", "#c", "#gone"};
const char* const kCommands[] = {"PRIVMSG", "NOTICE"};

struct World {
    // Members are built in the order they are declared, not the order written here. folder
    // precedes soundFolder, and sounds, requests and replies exist before messages, whose hooks
    // refer to them.
    World()
        : soundFolder(folder.path() + "/sounds/"),
          registry(status, events, folder.path() + "/", server, server),
          inquiries(registry, status, events, server),
          sounds(registry, events, server, fileCheck, fileCheck, SoundHooks()),
          requests(registry, events, sounds, server, RequestHooks()), replies(inquiries, events),
          messages(registry, events, server, MessageHooks()),
          handler(registry, status, events, traits, server, server, messages) {
        QDir().mkpath(soundFolder);
        // Two empty files: ding.wav inside the sound folder and secret.wav one level above it, so
        // a name that climbs out of the folder can reach a real file.
        for (const QString& name : {soundFolder + "ding.wav", folder.path() + "/secret.wav"}) {
            QFile file(name);
            (void)file.open(QIODevice::WriteOnly);
        }
        // A fixed clock makes inquiry timing the same on every run.
        inquiries.SetClock([] { return qint64(1'000'000); });
        // The registration is kept in a member for as long as the World lives.
        dccRegistration = requests.DccHandlers().Add(dccOffers);
    }

    static CtcpRequests::Hooks RequestHooks() {
        CtcpRequests::Hooks requestHooks;
        // Fixed short replies for VERSION, TIME and PING requests.
        requestHooks.versionReply = [] { return CtcpReplyText{true, QStringLiteral("v")}; };
        requestHooks.timeReply = [] { return CtcpReplyText{true, QStringLiteral("t")}; };
        requestHooks.pingReply = [] { return CtcpReplyText{true, QStringLiteral("p")}; };
        return requestHooks;
    }

    MessageHandler::Hooks MessageHooks() {
        MessageHandler::Hooks messageHooks;
        messageHooks.awayOn = [] { return true; };
        messageHooks.awayText = [] { return QStringLiteral("away"); };
        RouteCtcp(messageHooks, requests, replies, sounds);
        return messageHooks;
    }

    SoundRequests::Hooks SoundHooks() {
        SoundRequests::Hooks hooks;
        // Returns the same member path that FileCheck compares against. acceptRequests returning
        // true keeps requests from being refused by that setting.
        hooks.soundFolder = [this] { return soundFolder; };
        hooks.acceptRequests = [] { return true; };
        return hooks;
    }

    // Called before each input. It reopens #c and Joe's chat and leaves VERSION, TIME and PING
    // inquiries pending for every sender, so incoming replies have inquiries to match.
    void Reset() {
        registry.RemoveAllChats();
        registry.OpenChannelChat("#c");
        registry.OpenPrivateChat("Joe", "u@h");
        inquiries.DiscardAll();
        for (const char* nick : kSenders) {
            inquiries.AskVersion(nick, QStringLiteral("display"), nullptr);
            inquiries.AskTime(nick, QStringLiteral("display"), nullptr);
            inquiries.AskPing(nick, QStringLiteral("display"), nullptr);
        }
    }

    QTemporaryDir folder;
    QString soundFolder;
    StatusHistory status;
    ProgramEvents events;
    QString ownNick = QStringLiteral("Me");
    // Plays and offers the files peers name: one that lies outside the sound folder is the
    // bug we hunt.
    struct FileCheck : SoundPlayer, DccFileOfferer {
        explicit FileCheck(const QString& folder) : soundFolder(folder) {}
        bool AllSoundsDisabled() const override { return false; }
        void PlaySound(SoundInterruption, const QString& path) override { CheckInside(path); }
        void OfferFile(const QByteArray&, const QString& name, const QString& from) override {
            // The offered name is resolved against the folder it is offered from before the check.
            CheckInside(QDir(from).filePath(name));
        }
        // Compares the canonical paths of the file's folder and the sound folder, so ../, doubled
        // slashes or links cannot hide an escape. A folder that does not exist canonicalises to an
        // empty string, which also differs and aborts. ding.wav passes; ../secret.wav aborts.
        void CheckInside(const QString& path) const {
            const QFileInfo info(path);
            if (QFileInfo(info.absolutePath()).canonicalFilePath() !=
                QFileInfo(soundFolder).canonicalFilePath())
                std::abort();
        }
        // Refers to World::soundFolder, which is declared, and so built, before fileCheck.
        const QString& soundFolder;
    } fileCheck{soundFolder};
    fuzz::CountingServerSide server{ownNick};
    ChatRegistry registry;
    ServerTraits traits;
    Inquiries inquiries;
    SoundRequests sounds;
    CtcpRequests requests;
    CtcpReplies replies;
    MessageHandler messages;
    UserLineHandler handler;
    // Takes the file offers, as DCC receive would.
    struct CountingOffers : DccOfferHandler {
        bool HandleDccSendOffer(const QByteArray&, const QByteArray&, const QByteArray& body,
                                const QByteArray&) override {
            // Accepts each offer and adds up the sizes of the bodies taken.
            taken += body.size();
            return true;
        }
        qsizetype taken = 0;
    } dccOffers;
    FilterList<DccOfferHandler>::Registration dccRegistration;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    norvu::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = norvu::fuzz::RenewedWorld<World>();
    // Resets before every input, so each input starts from the same chats and pending inquiries.
    w.Reset();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // Each newline-separated piece becomes one message; empty pieces are skipped.
    for (const QByteArray& piece : input.split('\n')) {
        if (piece.isEmpty())
            continue;
        // The first byte picks sender, target, command and whether the rest is a CTCP
        // body, so the fuzzer spends its time on the bodies.
        const auto pick = static_cast<unsigned char>(piece.at(0));
        const QByteArray body = piece.mid(1);
        // With bit 7 clear the body is wrapped in \x01 as a CTCP; with it set, the body goes as
        // plain text.
        const QByteArray text = (pick & 0x80) ? body : "\x01" + body + "\x01";
        // pick % 4 chooses the sender, bit 2 the command, and pick >> 3 taken modulo 3 the target.
        // For example, 0x0D gives Joe, NOTICE and #c, sent as a CTCP.
        w.handler.HandleUserLine(":" + QByteArray(kSenders[pick % std::size(kSenders)]) + "!u@h " +
                                 kCommands[(pick >> 2) % 2] + " " +
                                 kTargets[(pick >> 3) % std::size(kTargets)] + " :" + text);
    }
    return 0;
}
