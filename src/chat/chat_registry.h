#pragma once

#include "chat/chat_log.h"
#include "chat/chat_theme_source.h"
#include "chat/chat_views.h"
#include "chat/new_chat_gate.h"
#include "chat/tpickeritem.h"
#include "session/own_nick_source.h"
#include "session/server_line_sender.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace norvu {

class ProgramEvents;
class StatusHistory;

// Every open chat with the five group headers, in the order the picker draws them:
// Settings, Public Chat, the channels, Private Chat, the private chats, DCC Chat, the DCC
// chats, Files. The registry owns the records and their windows; the handlers of server
// lines find chats here and write into them through WriteChatLine.
class ChatRegistry : public QObject {
    Q_OBJECT
public:
    // What the registry needs from the rest of the program; unset hooks do nothing.
    struct Hooks {
        // The own nickname: at once while disconnected, else asked of the server.
        std::function<void(const QString& nick)> changeNick;
        // "Ignore All Requests for Private Chat".
        std::function<bool()> ignoreAllPrivateChat;
        // The toolbar switch "Auto-Log all Chats".
        std::function<bool()> autoLog;
        // Closes the connection of a DCC chat (its sockets belong to the DCC chat list).
        std::function<void(Tpickeritem& record)> closeDccConnection;
    };

    // themes: the theme each new chat opens with; null: every chat opens with NewTheme1.
    ChatRegistry(StatusHistory& status, ProgramEvents& events, const QString& programFolder,
                 ServerLineSender& sender, const OwnNickSource& ownNick, Hooks hooks = {},
                 ChatThemeSource* themes = nullptr, QObject* parent = nullptr);
    ~ChatRegistry() override;

    ServerLineSender& Sender() const { return sender_; }
    // Null: chats get no windows, only their text. A factory also builds the windows of the
    // chats that have none yet, which then show the text written so far.
    void SetWindowFactory(ChatWindowFactory* factory);
    ChatLog& Log() { return log_; }
    // How many private chats others may open in a short time.
    NewChatGate& NewChats() { return newChats_; }
    // All chats' texts together keep at most this many lines (each its own newest
    // ChatTextModel::kMaxLines besides); the chats with the most lines give up their oldest
    // first. Checked after every thousandth of the limit written, so the total passes it by
    // at most that much.
    static constexpr qsizetype kMaxTotalLines = 1000000;
    void SetTotalLineLimit(qsizetype lines) { totalLineLimit_ = std::max<qsizetype>(1, lines); }
    qsizetype TotalLines() const;

    // --- the ordered entries (keys are the captions)
    int Count() const { return int(entries_.size()); }
    Tpickeritem& At(int index) const { return *entries_[size_t(index)].item; }
    const QString& Key(int index) const { return entries_[size_t(index)].key; }
    int IndexOf(const Tpickeritem* record) const;
    // A group header by key ("Settings", "Public Chat", "Private Chat", "DCC Chat", "Filest").
    Tpickeritem* Header(const QString& key) const;
    bool Contains(const Tpickeritem* record) const { return IndexOf(record) >= 0; }

    // --- creating chats (hidden, not selected, caption bold)
    Tpickeritem* OpenChannelChat(const QByteArray& channel);
    Tpickeritem* OpenPrivateChat(const QByteArray& nick, const QByteArray& address);
    Tpickeritem* OpenDccChatOut(const QByteArray& nick, const QByteArray& address,
                                QTcpSocket* connectingSocket);
    Tpickeritem* OpenDccChatIn(const QByteArray& nick, QTcpSocket* acceptedConnection,
                               QTcpServer* listeningSocket);

    // --- lookups (names and nicks ignoring ASCII case)
    Tpickeritem* FindChannelChat(const QByteArray& channel) const;
    Tpickeritem* FindPrivateChat(const QByteArray& nick) const;
    Tpickeritem* FindDccChat(const QByteArray& nick) const;
    Tpickeritem* FindChatByView(const QObject* textView) const;
    Tpickeritem* FindChatByPage(const QObject* page) const;

    // One line into the chat's text and log, in the style of its origin. A chat not shown
    // gets its new-text flag.
    void WriteChatLine(Tpickeritem* record, const QByteArray& text, LineOrigin origin);
    void WriteChatLine(Tpickeritem* record, const QString& text, LineOrigin origin);
    void WriteChatLine(Tpickeritem* record, const char* text, LineOrigin origin) {
        WriteChatLine(record, QByteArray(text), origin);
    }
    // Applies a theme to every open chat whose theme has that name (ignoring case): its
    // text, and through the window its entry and nick list. The number of chats changed.
    int ApplyThemeToChats(const ChatTheme& theme);
    // The topic strip of a channel window: channel + ": " + topic without codes.
    void ShowTopic(Tpickeritem* record, const QString& text);
    // A private or DCC chat's partner changed nick: the chat's nick, caption and key follow.
    // False (nothing changed) when another private chat already has that nick: two chats
    // for one nick would split the partner's lines between them.
    bool RenamePartner(Tpickeritem* record, const QByteArray& nick);

    // The picker (or the page switcher) shows or hides a chat's page; showing clears the
    // new-text flag.
    void SetShown(Tpickeritem* record, bool shown);

    // --- user operations (the chats they open come up: ChatRequested)
    // The user asked to join: its chat is shown when the server confirms the join (at once
    // when it is open already, as is a private chat asked for again).
    void JoinChannel(const QByteArray& name);
    void RequestPrivateChat(const QByteArray& nick);
    // How many channel names the user asked for wait for their JOIN at most; older ones
    // are forgotten (a refused join never comes back).
    static constexpr int kMaxAwaitedJoins = 32;
    int AwaitedJoinCount() const { return int(awaitedJoins_.size()); }
    void InboundPrivateMessage(const QByteArray& nick, const QByteArray& address,
                               const QByteArray& text);
    void ChangeNick(const QString& nick);

    // --- closing
    void CloseChannelChat(const QByteArray& channel);
    void ClosePrivateChat(const QByteArray& nick);
    // This DCC chat, not the first with its partner (two chats with one partner are
    // possible): its connection when it still has one, then the chat.
    void CloseThisDccChat(Tpickeritem& record);
    void CloseDccChat(const QByteArray& nick);
    void RemoveChat(Tpickeritem* record, bool atShutdown);
    // End of a server session: every chat goes, the headers stay.
    void RemoveAllChats();
    // Shut-down: every chat and header.
    void CloseAllChats();

signals:
    // The picker should repaint (an entry came, went or changed its caption or flag).
    void PickerChanged();
    void ChatAdded(Tpickeritem* record);
    // A chat the user asked for has opened: it is shown. Chats that others open (a
    // private message, a join the server forced) only get their bold caption.
    void ChatRequested(Tpickeritem* record);
    // Before the record and its window go; unless atShutdown the picker selects another.
    void ChatRemoving(Tpickeritem* record, bool atShutdown);
    // A private message or notice was written into its chat (text as the chat shows it).
    void PrivateMessageShown(Tpickeritem* record, const QByteArray& text);

private:
    void AddHeader(const QString& key, const QString& caption, int image);
    Tpickeritem* CreateChat(ChatKind kind, const QByteArray& caption);
    int InsertPosition(int headerImage, int chatImage) const;
    QByteArray OwnNick() const;
    void KeepScrollbackBudget();

    ServerLineSender& sender_;
    const OwnNickSource& ownNick_;
    StatusHistory& status_;
    ProgramEvents& events_;
    ChatLog log_;
    NewChatGate newChats_;
    qsizetype totalLineLimit_ = kMaxTotalLines;
    qsizetype linesSinceBudgetCheck_ = 0;
    const Hooks hooks_;
    ChatWindowFactory* factory_ = nullptr;
    ChatThemeSource* const themes_;
    struct Entry {
        QString key;
        std::unique_ptr<Tpickeritem> item;
    };
    std::vector<Entry> entries_;
    // Folded names of the channels the user asked to join, oldest first.
    QList<QByteArray> awaitedJoins_;
};

} // namespace norvu
