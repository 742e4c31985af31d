#pragma once

#include "chat/chat_text_model.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace norvu {

enum class LinkKind { None, Web, Channel, Wav, Nick };

// A link found around a word of a chat view: the words it spans (all highlighted) and
// what a click acts on.
struct ChatLink {
    LinkKind kind = LinkKind::None;
    int firstWord = -1;
    int lastWord = -1;
    QString token;   // the whole token as shown, trimmed
    QString target;  // channel without "@"/"+", nick without brackets, address, or file
    QString speaker; // wav links: the nick that offered the file
    LineEncoding encoding = LineEncoding::Utf8;

    bool IsLink() const { return kind != LinkKind::None; }
    bool SameWords(const ChatLink& other) const {
        return firstWord == other.firstWord && lastWord == other.lastWord;
    }
};

// The token around a word (words joined up to the spaces that end them, within the
// line) and its kind, or a ChatLink without kind.
ChatLink FindLink(const ChatTextModel& model, int word);

// A web token without the punctuation around it: "(www.a.org)." gives "www.a.org". A
// closing parenthesis that pairs with one inside the address stays.
QString StripEnclosingPunctuation(const QString& token);

// The bytes a name came in as, for sending it back to the server.
QByteArray ProtocolBytes(const QString& text, LineEncoding encoding);

// What clicking a link does; the chat window fills these in. Unset members do nothing,
// except openWebLink, which defaults to the browser (status texts go to addStatus).
struct ChatLinkActions {
    std::function<void(const QByteArray& channel)> joinChannel;
    std::function<void(const QByteArray& nick)> requestPrivateChat;
    // Asks DccChatQuestion(nick) and, on yes, offers a DCC chat.
    std::function<void(const QByteArray& nick)> askDccChat;
    // Asks nick for the file ("!nick file") and says so in the chat (SoundRequestLine).
    std::function<void(const QByteArray& nick, const QString& file)> requestSound;
    std::function<void(const QString& address)> openWebLink;
    std::function<void(const QString& text)> addStatus;
    std::function<QByteArray()> ownNick;
};

QString DccChatQuestion(const QString& nick);
QString SoundRequestLine(const QString& nick, const QString& file);

// Acts on a click on a link; `leftButton` tells a left click from any other.
void ActOnLink(const ChatLink& link, bool leftButton, const ChatLinkActions& actions);

} // namespace norvu
