// Random user lines into the user-line handler over a registry with a channel, a private
// and a DCC chat: cutting, gates, membership, nick changes and the mode change list must
// never crash or hang, whatever a server or another user sends. Every seventh line is read
// as a 005 line, so the lines after it meet the ranks, modes and channel types it
// announced. What each line writes into the chats and the status history and sends is held
// to the output budget, so a line that writes far more than its size is a finding.
// Fontconfig keeps memory that LeakSanitizer reports: run with
// LSAN_OPTIONS=suppressions=scripts/lsan.supp.
#include "handlers/user_lines.h"
#include "base/program_events.h"
#include "base/status_history.h"
#include "base/strip_codes.h"
#include "chat/chat_registry.h"
#include "fuzz_support.h"
#include "handlers/messages.h"
#include "session/server_traits.h"

#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

using namespace norvu;

// A line without its own prefix gets a sender picked by its first byte, then a command and
// a target (fuzz::ComposeUserLine).
const char* const kSenders[] = {"Me", "Op", "Joe", "Ann", "me", "Zed", "x"};

QByteArray MakeLine(const QByteArray& piece) {
    if (piece.startsWith(':') || piece.isEmpty())
        return piece;
    const auto pick = static_cast<unsigned char>(piece.at(0));
    const QByteArray prefix = ":" + QByteArray(kSenders[pick % std::size(kSenders)]) + "!u@h ";
    return fuzz::ComposeUserLine(prefix, pick / std::size(kSenders), piece.mid(1));
}

struct World {
    World()
        : registry(status, events, folder.path() + "/", server, server),
          messages(registry, events, server),
          handler(registry, status, events, traits, server, server, messages, HandlerHooks()) {
        budget.Watch(registry, status);
        Reset();
    }
    UserLineHandler::Hooks HandlerHooks() {
        UserLineHandler::Hooks hooks;
        hooks.ownNickChanged = [this](const QByteArray& nick) {
            ownNick = QString::fromLatin1(nick);
        };
        hooks.joinOnInvite = [] { return true; };
        return hooks;
    }
    void Reset() {
        ownNick = QStringLiteral("Me");
        traits.Reset();
        registry.RemoveAllChats();
        Tpickeritem* channel = registry.OpenChannelChat("#c");
        for (const char* item : {"aOp", "bVee", "cJoe", "cAnn", "cMe"})
            channel->nicks.Add(item[0], QByteArray(item + 1));
        registry.OpenPrivateChat("Joe", "u@h");
        registry.OpenDccChatOut("Zed", "10.0.0.1", nullptr);
    }

    QTemporaryDir folder;
    StatusHistory status;
    ProgramEvents events;
    QString ownNick;
    fuzz::OutputBudget budget;
    fuzz::CountingServerSide server{ownNick, &budget};
    ChatRegistry registry;
    ServerTraits traits;
    MessageHandler messages;
    UserLineHandler handler;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    norvu::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = norvu::fuzz::RenewedWorld<World>();
    w.Reset();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    int count = 0;
    for (const QByteArray& piece : input.split('\n')) {
        const QByteArray line = MakeLine(piece);
        ++count;
        w.budget.BeginLine(line);
        if (count % 7 == 0)
            w.traits.ReadSupportLine(piece); // the lines after it are read as that server's
        else if (count % 5 == 0)
            w.handler.ApplyInitialModes("#c", piece);
        else
            w.handler.HandleUserLine(line);
        StripCodes(piece);
        StripCodes(QString::fromLatin1(piece));
    }
    w.budget.EndInput();
    return 0;
}
