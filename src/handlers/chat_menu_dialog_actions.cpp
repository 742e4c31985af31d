// The chat menu's items that ask first: the answer comes later, when the chat may have
// closed (its cell is empty then) or the menu may be gone (the cell with it).
#include "handlers/chat_menu.h"

#include "base/entry_codes.h"
#include "base/protocol_text.h"
#include "chat/chat_registry.h"
#include "handlers/theme_sending.h"
#include "interfaces/sound_player.h"
#include "session/line_builders.h"

#include <QFileInfo>

namespace norvu {

namespace {

constexpr int kMaxUserLimit = 100;

QString ChannelText(const Tpickeritem& chat) {
    return DecodeProtocolText(chat.name);
}

// A key with a blank or a comma would reach the server as a different key (the blank ends
// the parameter, the comma separates keys), and one starting with ":" as a trailing text:
// nobody could then join with the key the user typed.
bool IsUsableKey(const QString& key) {
    return !key.contains(u' ') && !key.contains(u',') && !key.startsWith(u':');
}

} // namespace

// --- sounds

void ChatMenu::PlaySoundToUser(Tpickeritem& chat, const QString& caption) {
    AskSound(chat, QStringLiteral("Play a Sound to User"), caption);
}

void ChatMenu::PlaySoundToChannel(Tpickeritem& chat, const QString& caption) {
    AskSound(chat, QStringLiteral("Play a Sound to ") + ChannelText(chat), caption);
}

void ChatMenu::SampleSound(Tpickeritem& chat, const QString& caption) {
    AskSound(chat, QStringLiteral("Sample a Sound"), caption);
}

// The nicks are those of this opening of the menu, whatever is selected when the answer
// comes.
void ChatMenu::AskSound(Tpickeritem& chat, const QString& title, const QString& caption) {
    if (!dialogs_)
        return;
    dialogs_->AskSoundFile(
        title, hooks_.soundDialogFolder(),
        [this, cell = Watch(chat), caption, targets = Targets(chat)](const QString& path) {
            if (Tpickeritem* chat = Take(this, cell))
                PlayChosenSound(*chat, path, caption, targets);
        });
}

void ChatMenu::PlayChosenSound(Tpickeritem& chat, const QString& path, const QString& caption,
                               const QList<QByteArray>& targets) {
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    hooks_.setSoundDialogFolder(file.absolutePath());
    // The user's own choice: it may cut off a sound that is playing.
    parts_.sounds.PlaySound(SoundInterruption::Interrupt, path);
    const QString name = file.fileName();
    const QByteArray request = "SOUND " + name.toUtf8();
    const QString plays = QStringLiteral("* ") + OwnNick() + QStringLiteral(" Plays ") + name;
    if (caption == QLatin1String("Play Sound to Channel")) {
        Info(chat, plays);
        Send(lines::CtcpRequest(chat.name, request));
    } else if (caption == QLatin1String("Play Sound to User")) {
        for (const QByteArray& nick : targets) {
            Info(chat, plays + QStringLiteral(" to ") + DecodeProtocolText(nick));
            Send(lines::CtcpRequest(nick, request));
        }
    }
}

// --- files

void ChatMenu::SendFile(Tpickeritem& chat, const QString&) {
    const QList<QByteArray> targets = Targets(chat);
    if (dialogs_ && !targets.isEmpty())
        dialogs_->ChooseFilesToSend(targets.first());
}

void ChatMenu::SendTheme(Tpickeritem& chat, const QString&) {
    const QList<QByteArray> targets = Targets(chat);
    if (!dialogs_ || targets.isEmpty())
        return;
    const QByteArray nick = targets.first();
    const QString theme = ThemeName(chat);
    // The nick and theme are kept as they were shown: the answer sends what was asked.
    dialogs_->AskSendTheme(
        theme, DecodeProtocolText(nick), [this, cell = Watch(chat), nick, theme](bool send) {
            if (Take(this, cell) && send)
                norvu::SendTheme(parts_.themeOfferer, nick, themesFolder_, theme);
        });
}

// --- channel settings

void ChatMenu::Password(Tpickeritem& chat, const QString&) {
    if (!dialogs_)
        return;
    const auto cell = Watch(chat);
    dialogs_->AskPassword(
        QStringLiteral("Enter Password for ") + ChannelText(chat),
        [this, cell](ChatMenuDialogs::PasswordAnswer answer, const QString& text) {
            Tpickeritem* chat = Take(this, cell);
            if (!chat)
                return;
            if (answer == ChatMenuDialogs::PasswordAnswer::NoPassword) {
                // The key the channel is known to have; empty when it is unknown.
                Send(lines::Mode(chat->name, "-k", chat->channel.password));
                Info(*chat, QStringLiteral("*** Trying to Remove Channel Password..."));
                return;
            }
            const QString key = text.trimmed();
            if (answer != ChatMenuDialogs::PasswordAnswer::Okay || key.isEmpty())
                return;
            if (!IsUsableKey(key)) {
                Info(*chat, QStringLiteral("*** A Channel Password cannot contain a blank or a "
                                           "comma, nor begin with \":\". Nothing was set."));
                return;
            }
            Send(lines::Mode(chat->name, "+k", key.toUtf8()));
            Info(*chat, QStringLiteral("*** Trying to set Channel Password to ") + key +
                            QStringLiteral("..."));
        });
}

void ChatMenu::UserLimit(Tpickeritem& chat, const QString&) {
    if (!dialogs_)
        return;
    const auto cell = Watch(chat);
    dialogs_->AskUserLimit(
        QStringLiteral("Enter User Limit for ") + ChannelText(chat), kMaxUserLimit,
        [this, cell](ChatMenuDialogs::LimitAnswer answer, int limit) {
            Tpickeritem* chat = Take(this, cell);
            if (!chat)
                return;
            if (answer == ChatMenuDialogs::LimitAnswer::NoLimit) {
                Send(lines::Mode(chat->name, "-l"));
                Info(*chat, QStringLiteral("***Trying to Remove User Limit."));
                return;
            }
            // A limit of 0 is refused by some servers and locks the channel on
            // others.
            if (answer != ChatMenuDialogs::LimitAnswer::Okay || limit < 1 || limit > kMaxUserLimit)
                return;
            Send(lines::Mode(chat->name, "+l", QByteArray::number(limit)));
            Info(*chat, QStringLiteral("*** Trying to set User Limit to ") +
                            QString::number(limit) + QStringLiteral("..."));
        });
}

void ChatMenu::Topic(Tpickeritem& chat, const QString&) {
    if (!dialogs_)
        return;
    const auto cell = Watch(chat);
    dialogs_->AskTopic(QStringLiteral("Enter Topic for ") + ChannelText(chat),
                       DecodeProtocolText(chat.channel.topic),
                       [this, cell](bool okay, const QString& text) {
                           Tpickeritem* chat = Take(this, cell);
                           const QString topic = EscapeEntryCodes(text.trimmed());
                           if (!chat || !okay || topic.isEmpty())
                               return;
                           Send(lines::Topic(chat->name, topic.toUtf8()));
                           Info(*chat, QStringLiteral("*** Trying to set Topic to: ") + topic +
                                           QStringLiteral("..."));
                       });
}

} // namespace norvu
