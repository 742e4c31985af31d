#pragma once

#include "base/program_events.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "handlers/messages.h"
#include "handlers/user_lines.h"
#include "session/server_traits.h"
#include "support/chat_lines.h"
#include "support/fake_server_side.h"
#include "support/temp_program_folder.h"

#include <QByteArrayList>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// Readable failures for texts and byte lines.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toStdString() << '"';
}

namespace norvu::test {

// The user-line handler over a registry without widgets. The user is "Me"; channel #c
// holds @Op, +Vee, Joe, Ann and Me; there is a private chat with joe and a DCC chat with
// Zed. Chat lines, status lines, sent lines and raised events are recorded.
class UserLinesTest : public ::testing::Test {
protected:
    // messageHooks: what the message handler hands on (CTCP, away answers); none by default.
    explicit UserLinesTest(MessageHandler::Hooks messageHooks = {})
        : registry(status, events, folder.Path() + QStringLiteral("/"), server, server),
          messages(registry, events, server, std::move(messageHooks)),
          handler(registry, status, events, traits, server, server, messages, HandlerHooks()) {
        events.Attach([this](const ProgramEvent& e) {
            const QString chat = e.chat ? e.chat->caption : QStringLiteral("-");
            raised.append(chat + " " + ProgramEventText(e.event) + "|" + QString::fromUtf8(e.nick) +
                          "|" + QString::fromUtf8(e.address) + "|" + e.subject);
        });

        channel = registry.OpenChannelChat("#c");
        for (const char* item : {"aOp", "bVee", "cJoe", "cAnn", "cMe"})
            channel->nicks.Add(item[0], QByteArray(item + 1));
        privateChat = registry.OpenPrivateChat("joe", "u@h");
        dccChat = registry.OpenDccChatOut("Zed", "10.0.0.1", nullptr);
    }

    UserLineHandler::Hooks HandlerHooks() {
        UserLineHandler::Hooks hooks;
        hooks.ownNickChanged = [this](const QByteArray& nick) {
            ownNick = QString::fromUtf8(nick);
            ownNickChanges.append(nick);
        };
        hooks.joinOnInvite = [this] { return joinOnInvite; };
        return hooks;
    }

    void Receive(const QByteArrayList& lines) {
        for (const QByteArray& line : lines)
            handler.HandleUserLine(line);
    }

    static QStringList Lines(Tpickeritem* chat) { return ChatLines(chat); }
    static QByteArrayList Nicks(const Tpickeritem* chat) { return NickListItems(chat); }
    // The channel settings kept in the record: "mntpsi" letters set, key, limit, own rank.
    static QString Modes(const Tpickeritem* chat) {
        QString modes;
        const std::pair<char, bool> flags[] = {
            {'m', chat->channel.moderated},      {'n', chat->channel.noOutsideMessages},
            {'t', chat->channel.topicByOpsOnly}, {'p', chat->channel.privateMode},
            {'s', chat->channel.secret},         {'i', chat->channel.inviteOnly},
        };
        for (const auto& [letter, on] : flags)
            if (on)
                modes += QLatin1Char(letter);
        if (chat->channel.hasPassword)
            modes += " k=" + QString::fromUtf8(chat->channel.password);
        if (chat->channel.hasUserLimit)
            modes += " l=" + QString::number(chat->channel.userLimit);
        else if (chat->channel.userLimit != 0)
            modes += " limit=" + QString::number(chat->channel.userLimit);
        return (modes + " own=" + chat->channel.ownRank).trimmed();
    }

    TempProgramFolder folder;
    StatusHistory status;
    ProgramEvents events;
    QString ownNick = QStringLiteral("Me");
    QByteArrayList sent;
    FakeServerSide server{sent, ownNick};
    ChatRegistry registry;
    ServerTraits traits; // what the server announced: the usual values unless a test reads more
    MessageHandler messages;
    UserLineHandler handler;
    bool joinOnInvite = false;
    QByteArrayList ownNickChanges;
    QStringList raised;
    Tpickeritem* channel = nullptr;
    Tpickeritem* privateChat = nullptr;
    Tpickeritem* dccChat = nullptr;
};

} // namespace norvu::test
