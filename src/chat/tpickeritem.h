#pragma once

#include "chat/chat_kind.h"
#include "chat/chat_text_model.h"
#include "chat/nick_list.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace norvu {

class ChatViews;

// What the server says of a channel, kept by the membership and mode handling.
struct ChannelState {
    QByteArray topic;
    // Modes m, n, t, p, s, i.
    bool moderated = false;
    bool noOutsideMessages = false;
    bool topicByOpsOnly = false;
    bool privateMode = false;
    bool secret = false;
    bool inviteOnly = false;
    bool hasUserLimit = false; // mode l
    qint32 userLimit = 0;
    bool hasPassword = false; // mode k
    QByteArray password;
    QString ownRank = QStringLiteral("slime"); // "op", "voice" or "slime"
    // The ranks the user holds (the nick list's rank set), known before the names arrive.
    quint32 ownRanks = 0;
};

// The connections of a DCC chat. They belong to the DCC chat list; a socket it frees drops
// out of here by itself.
struct DccChatLinks {
    QPointer<QTcpSocket> connectingSocket;   // this side connected to the peer's offer
    QPointer<QTcpSocket> acceptedConnection; // the peer connected to this side's offer
    QPointer<QTcpServer> listeningSocket;    // this side's offer, open for the chat's life
    // Whether this side still has a socket of the chat to close.
    bool HasOwnSocket() const { return connectingSocket || listeningSocket; }
};

// Where a file-server chat is and how much it fetched.
struct FileServerState {
    QString folder;
    qint32 fetches = 0;
};

// One entry of the chat registry: a group header or an open chat with its window. Plain
// fields, kept by the handlers that own each part (membership and modes, logging, DCC).
struct Tpickeritem {
    qint32 imageIndex = 0;
    QString caption;
    // 0 idle, 1 under the pointer in the picker, 2 the entry shown, 10..17 tiled at 1..8.
    qint32 displayState = 0;
    bool newText = false; // text arrived while not shown: the picker draws it bold
    ChatKind kind = kHeaderKind;

    QByteArray name; // channels: as typed or received
    ChannelState channel;

    // Private and DCC chats: the partner.
    QByteArray nick;
    QByteArray address;

    DccChatLinks dcc;
    FileServerState fileServer;

    bool shown = false; // the chat's page is the visible one
    bool hideJoins = false;
    bool hideParts = false;
    bool hideQuits = false;
    bool hideKicks = false;

    // Logging.
    bool logging = false;
    QString logPath;    // the file is opened and closed by ChatLog
    QByteArray logName; // channel name or the partner's nick as the chat was opened

    bool soundEnabled = true;

    // Channel members (channels only; empty otherwise).
    NickList nicks;

    // The chat's text, kept whether or not a window shows it (logs, scripts and DCC chats
    // write into it through the registry). None for headers.
    std::unique_ptr<ChatTextModel> chatText;
    // The strip above a channel's text: the channel and its topic without codes.
    QString topStrip;

    // The window: text view, entry, nick list box, control button, panels. None for
    // headers and for chats without widgets; owned by the record and declared after the
    // text, so the window goes first.
    std::unique_ptr<ChatViews> views;

    Tpickeritem();
    ~Tpickeritem();
    Tpickeritem(const Tpickeritem&) = delete;
    Tpickeritem& operator=(const Tpickeritem&) = delete;

    bool IsHeader() const { return kind == kHeaderKind; }
    bool IsChannel() const { return kind == kChannelKind; }
    bool IsPrivate() const { return kind == kPrivateKind; }
    bool IsDcc() const { return kind == kDccKind; }
};

} // namespace norvu
