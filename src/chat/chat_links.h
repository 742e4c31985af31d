#pragma once

#include "chat/chat_text_model.h"
#include "session/server_traits.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace norvu {

enum class LinkKind { None, Web, Channel, Wav, Nick };

// A link found around a word of a chat view: the words it spans (all highlighted) and
// what a click acts on.
// Longer tokens (in characters) are not links: no address is this long, and a hostile one
// would otherwise be gathered and classified on every mouse move.
inline constexpr qsizetype kMaxLinkToken = 2048;

struct ChatLink {
    LinkKind kind = LinkKind::None;
    int firstWord = -1;
    int lastWord = -1;
    QString token; // the whole token as shown, trimmed
    // Channel without its status mark, nick without brackets (both cut at the first ","),
    // web address without the punctuation around it, or file.
    QString target;
    QString speaker; // wav links: the nick that offered the file
    LineEncoding encoding = LineEncoding::Utf8;

    bool IsLink() const { return kind != LinkKind::None; }
    bool SameWords(const ChatLink& other) const {
        return firstWord == other.firstWord && lastWord == other.lastWord;
    }
};

// The token around a word (words joined up to the spaces that end them, within the
// line) and its kind, or a ChatLink without kind. Text from the network decides what the
// click sends, so only what is safe to act on is a link: a web address that starts with
// http://, https://, ftp:// or www.; a name the server's channel types make a channel that
// can be joined on its own; a nick that names one user. The traits are the server's (the
// common servers' until it announced its own).
ChatLink FindLink(const ChatTextModel& model, int word, const ServerTraits& traits);
ChatLink FindLink(const ChatTextModel& model, int word);

// True when a nick link may be acted on: one nick, not a list, a channel or a mask.
bool IsNickLinkTarget(const QByteArray& nick, const ServerTraits& traits);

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
    // The server's traits for telling channels from nicks; the common servers' when unset.
    std::function<const ServerTraits&()> serverTraits;
};

const ServerTraits& LinkTraits(const ChatLinkActions& actions);

QString DccChatQuestion(const QString& nick);
QString SoundRequestLine(const QString& nick, const QString& file);

// Acts on a click on a link; `leftButton` tells a left click from any other. A link whose
// target would not have been one (a channel that cannot be joined, a web address of
// another scheme, a nick that is no nick) does nothing.
void ActOnLink(const ChatLink& link, bool leftButton, const ChatLinkActions& actions);

} // namespace norvu
