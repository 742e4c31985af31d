#pragma once

#include "base/program_events.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "chat/chat_theme_source.h"
#include "support/chat_lines.h"
#include "support/fake_server_side.h"
#include "support/temp_program_folder.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace norvu::test {

// The registry's theme source: none (NewTheme1) until a test points it at real themes.
class SwitchableThemeSource final : public ChatThemeSource {
public:
    std::shared_ptr<const ChatTheme> ThemeForChat(ChatKind kind, const QString& name) override {
        return target ? target->ThemeForChat(kind, name) : nullptr;
    }
    ChatThemeSource* target = nullptr;
};

// A registry without widgets over a temporary program folder, the user on "Me", with the
// lines sent and the events raised recorded.
class ChatFixture : public ::testing::Test {
protected:
    ChatFixture()
        : registry(status, events, folder.Path() + QStringLiteral("/"), server, server,
                   RegistryHooks(), &themeSource) {
        events.Attach([this](const ProgramEvent& e) {
            raised.append(ProgramEventText(e.event) + QStringLiteral("|") +
                          QString::fromUtf8(e.nick) + QStringLiteral("|") +
                          QString::fromUtf8(e.address));
        });
    }

    ChatRegistry::Hooks RegistryHooks() {
        ChatRegistry::Hooks hooks;
        hooks.changeNick = [this](const QString& nick) { changedTo.append(nick); };
        hooks.ignoreAllPrivateChat = [this] { return ignoreAll; };
        hooks.autoLog = [this] { return autoLog; };
        hooks.closeDccConnection = [this](Tpickeritem& chat) { closedDcc.append(chat.caption); };
        return hooks;
    }

    QStringList Keys() const {
        QStringList keys;
        for (int i = 0; i < registry.Count(); ++i)
            keys.append(registry.Key(i));
        return keys;
    }
    // The text of each line of a chat.
    static QStringList Lines(Tpickeritem* chat) { return norvu::test::ChatLines(chat); }

    TempProgramFolder folder;
    StatusHistory status;
    ProgramEvents events;
    QString ownNick = QStringLiteral("Me");
    QList<QByteArray> sent;
    FakeServerSide server{sent, ownNick};
    SwitchableThemeSource themeSource;
    ChatRegistry registry;
    bool ignoreAll = false;
    bool autoLog = false;
    QStringList changedTo;
    QStringList closedDcc; // the chats whose DCC connection the registry closed
    QStringList raised;
};

} // namespace norvu::test
