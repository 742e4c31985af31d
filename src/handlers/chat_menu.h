#pragma once

#include "handlers/chat_menu_dialogs.h"
#include "handlers/chat_menu_items.h"
#include "session/own_nick_source.h"
#include "session/server_line_sender.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace norvu {

class ChatPicker;
class ChatRegistry;
class DccChatOfferer;
class DccThemeOfferer;
class Inquiries;
class SlashCommands;
class SoundPlayer;
class UserIgnorer;
struct Tpickeritem;

// The menu behind each chat's "Control" button and a channel's nick list, without its
// widgets: what it shows for the chat it opens on, and what each item does. Every action
// goes through the subsystem that owns it (the inquiries, the ignore requests, the DCC
// offers, the log, the picker's tiling, the leave of "/leave", the line builders).
class ChatMenu : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The folder the "Play a Sound" dialog opens in, and remembering the last one chosen.
        std::function<QString()> soundDialogFolder;
        std::function<void(const QString& folder)> setSoundDialogFolder;
    };

    struct Parts {
        ChatRegistry& registry;
        ChatPicker& picker;
        Inquiries& inquiries;
        SlashCommands& slash;
        UserIgnorer& ignorer;
        DccChatOfferer& dccChats;
        DccThemeOfferer& themeOfferer;
        SoundPlayer& sounds;
        ServerLineSender& sender;
        const OwnNickSource& ownNick;
    };

    // themesFolder: where the chats' themes are read from (and sent from).
    ChatMenu(Parts parts, QString themesFolder, Hooks hooks, QObject* parent = nullptr);
    ~ChatMenu() override;

    // Before the menu opens on chat. selectedNicks: the nick list's selected nicks as
    // Tnicklistbox::SelectedNicks() gives them, without the rank letter (channels only;
    // private and DCC chats act on their partner).
    ChatMenuState Prepare(Tpickeritem& chat, const QList<QByteArray>& selectedNicks);
    // The item chosen from the menu last prepared (a caption of kChatMenuEntries). An item
    // the chat does not show, or that is disabled by now, does nothing.
    void Select(const QString& caption);
    // Null: every dialog answers as its "Cancel".
    void SetDialogs(ChatMenuDialogs* dialogs) { dialogs_ = dialogs; }

    // The chat the menu was last prepared for; null once that chat closed.
    Tpickeritem* MenuChat() const { return menuChat_; }

private:
    // A chat a dialog's answer will act on: emptied when the chat closes, and gone with
    // the menu, so a late answer never reaches a closed chat or a destroyed menu.
    using ChatCell = std::shared_ptr<Tpickeritem*>;
    std::weak_ptr<Tpickeritem*> Watch(Tpickeritem& chat);
    // The chat of a cell, or null when it closed or the menu is gone (menu is not touched
    // then); the cell is released.
    static Tpickeritem* Take(ChatMenu* menu, const std::weak_ptr<Tpickeritem*>& cell);
    void OnChatRemoving(Tpickeritem* record);

    // The state of every item for chat, as Prepare shows it and Select checks it.
    ChatMenuState StateFor(const Tpickeritem& chat) const;
    // The nicks the items act on: the valid selected ones in a channel, the partner in a
    // private or DCC chat.
    QList<QByteArray> Targets(const Tpickeritem& chat) const;
    void Info(Tpickeritem& chat, const QString& text);
    void Send(const QByteArray& line);
    QString OwnNick() const;
    bool ThemeSendable(const Tpickeritem& chat) const;
    QString ThemeName(const Tpickeritem& chat) const;

    // --- the actions (chat_menu_actions.cpp, chat_menu_dialog_actions.cpp)
    struct Action {
        const char* caption;
        void (ChatMenu::*run)(Tpickeritem& chat, const QString& caption);
    };
    static const Action* FindAction(const QString& caption);
    void Leave(Tpickeritem& chat, const QString& caption);
    void LookupIp(Tpickeritem& chat, const QString& caption);
    void ToggleTile(Tpickeritem& chat, const QString& caption);
    void PlaySoundToUser(Tpickeritem& chat, const QString& caption);
    void PlaySoundToChannel(Tpickeritem& chat, const QString& caption);
    void SampleSound(Tpickeritem& chat, const QString& caption);
    void ToggleSound(Tpickeritem& chat, const QString& caption);
    void Clear(Tpickeritem& chat, const QString& caption);
    void ToggleLog(Tpickeritem& chat, const QString& caption);
    void SendTheme(Tpickeritem& chat, const QString& caption);
    void SendFile(Tpickeritem& chat, const QString& caption);
    void OfferDccChat(Tpickeritem& chat, const QString& caption);
    void OpenPrivateChat(Tpickeritem& chat, const QString& caption);
    void ShowTopic(Tpickeritem& chat, const QString& caption);
    void ShowThemeInfo(Tpickeritem& chat, const QString& caption);
    void ToggleServerMessages(Tpickeritem& chat, const QString& caption);
    void HideAll(Tpickeritem& chat, const QString& caption);
    void Inquire(Tpickeritem& chat, const QString& caption);
    void RankChange(Tpickeritem& chat, const QString& caption);
    void Kick(Tpickeritem& chat, const QString& caption);
    void ShowBanList(Tpickeritem& chat, const QString& caption);
    void RefreshUserList(Tpickeritem& chat, const QString& caption);
    void Ignore(Tpickeritem& chat, const QString& caption);
    void Ban(Tpickeritem& chat, const QString& caption);
    void ChannelMode(Tpickeritem& chat, const QString& caption);
    void Password(Tpickeritem& chat, const QString& caption);
    void UserLimit(Tpickeritem& chat, const QString& caption);
    void Topic(Tpickeritem& chat, const QString& caption);
    void AskSound(Tpickeritem& chat, const QString& title, const QString& caption);
    // The chosen sound file: played here, then told to the nicks or to the channel.
    void PlayChosenSound(Tpickeritem& chat, const QString& path, const QString& caption,
                         const QList<QByteArray>& targets);

    Parts parts_;
    const QString themesFolder_;
    const Hooks hooks_;
    ChatMenuDialogs* dialogs_ = nullptr;
    Tpickeritem* menuChat_ = nullptr;
    QList<QByteArray> selectedNicks_;
    std::vector<ChatCell> cells_;
};

} // namespace norvu
