#include "chat/chat_links.h"

#include "base/browser_links.h"

namespace norvu {

namespace {

bool EndsWithSpace(const QString& text) {
    return text.endsWith(u' ');
}

// What the common servers announce, for links in views that know no server.
const ServerTraits& CommonTraits() {
    static const ServerTraits common;
    return common;
}

// A link target ends at the first ",": "#help,0" would otherwise join every channel and
// "bob,#ops" address two targets with every line.
QString CutAtComma(const QString& target) {
    const qsizetype comma = target.indexOf(u',');
    return comma < 0 ? target : target.first(comma);
}

// The channel a token names: the token, or what follows a status mark ("@#ops", "+#voiced",
// or a mark the server announced) when that is a channel.
QByteArray ChannelOfToken(const QByteArray& token, const ServerTraits& traits) {
    if (token.size() > 1 && (token[0] == '@' || token[0] == '+') && traits.IsChannel(token.mid(1)))
        return token.mid(1);
    return traits.ChannelOfTarget(token);
}

// The first space-terminated token of the word's line: who said it ("<nick>").
QString LineSpeaker(const ChatTextModel& model, int word) {
    int first = word;
    while (first > 0 && !model.LineStart(first))
        --first;
    QString head;
    for (int i = first; i < model.WordCount() && (i == first || !model.LineStart(i)); ++i) {
        head += model.WordText(i);
        if (EndsWithSpace(head))
            break;
    }
    head = head.trimmed();
    return head.size() > 2 ? head.sliced(1, head.size() - 2) : QString();
}

QByteArray AsciiLower(QByteArray bytes) {
    for (char& c : bytes) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return bytes;
}

void Classify(const ChatTextModel& model, int word, const ServerTraits& traits, ChatLink& link) {
    const QString& token = link.token;
    const QString address = StripEnclosingPunctuation(token);
    if (IsWebAddress(address)) {
        link.kind = LinkKind::Web;
        link.target = address;
        return;
    }
    const QByteArray tokenBytes = ProtocolBytes(CutAtComma(token), link.encoding);
    const QByteArray channel = ChannelOfToken(tokenBytes, traits);
    if (!channel.isEmpty()) {
        if (traits.IsJoinableChannel(channel)) {
            link.kind = LinkKind::Channel;
            link.target = link.encoding == LineEncoding::Latin1 ? QString::fromLatin1(channel)
                                                                : QString::fromUtf8(channel);
        }
    } else if (token.contains(u".wav", Qt::CaseInsensitive) ||
               token.contains(u".mid", Qt::CaseInsensitive)) {
        link.speaker = LineSpeaker(model, word);
        if (!link.speaker.isEmpty()) {
            link.kind = LinkKind::Wav;
            link.target = token;
        }
    } else if (token.size() > 2 && token.startsWith(u'<') && token.endsWith(u'>')) {
        const QString nick = CutAtComma(token.sliced(1, token.size() - 2));
        if (IsNickLinkTarget(ProtocolBytes(nick, link.encoding), traits)) {
            link.kind = LinkKind::Nick;
            link.target = nick;
        }
    }
}

} // namespace

ChatLink FindLink(const ChatTextModel& model, int word, const ServerTraits& traits) {
    ChatLink link;
    if (word < 0 || word >= model.WordCount())
        return link;
    // Words carry the blank that ends them; a token over the limit stops being gathered.
    constexpr qsizetype kGatherLimit = kMaxLinkToken + 1;
    int first = word;
    int last = word;
    qsizetype length = model.WordText(word).size();
    // Back to the word after the previous space, not past the start of the line.
    if (!model.LineStart(word)) {
        for (int i = word - 1; i >= 0 && length <= kGatherLimit; --i) {
            const QString text = model.WordText(i);
            if (EndsWithSpace(text))
                break;
            length += text.size();
            first = i;
            if (model.LineStart(i))
                break;
        }
    }
    // On to the word that ends with a space, not into the next line.
    if (!EndsWithSpace(model.WordText(word))) {
        for (int i = word + 1;
             i < model.WordCount() && !model.LineStart(i) && length <= kGatherLimit; ++i) {
            const QString text = model.WordText(i);
            length += text.size();
            last = i;
            if (EndsWithSpace(text))
                break;
        }
    }
    // A token longer than any address is no link; a hostile one must not cost each hover.
    if (length > kGatherLimit)
        return link;
    QString token;
    token.reserve(length);
    for (int i = first; i <= last; ++i)
        token += model.WordText(i);
    token = token.trimmed();
    if (token.size() > kMaxLinkToken)
        return link;
    link.firstWord = first;
    link.lastWord = last;
    link.token = token;
    link.encoding = model.Encoding(word);
    Classify(model, word, traits, link);
    return link;
}

ChatLink FindLink(const ChatTextModel& model, int word) {
    return FindLink(model, word, CommonTraits());
}

bool IsNickLinkTarget(const QByteArray& nick, const ServerTraits& traits) {
    if (nick.isEmpty() || traits.IsChannel(nick))
        return false;
    // Separators of lists, prefixes and masks, and anything blank or unprintable.
    for (char c : nick) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7F || c == ',' || c == ':' || c == '!' || c == '@' || c == '*' ||
            c == '?')
            return false;
    }
    return true;
}

const ServerTraits& LinkTraits(const ChatLinkActions& actions) {
    return actions.serverTraits ? actions.serverTraits() : CommonTraits();
}

QString StripEnclosingPunctuation(const QString& token) {
    static const QString opening = QStringLiteral("([{<\"'`");
    static const QString closing = QStringLiteral(")]}>\"'`.,;:!?");
    qsizetype begin = 0;
    qsizetype end = token.size();
    while (begin < end && opening.contains(token[begin]))
        ++begin;
    // Counted once and kept up to date as the end moves, so a long tail stays linear.
    const QStringView inside = QStringView(token).sliced(begin, end - begin);
    qsizetype opened = inside.count(u'(');
    qsizetype closed = inside.count(u')');
    while (end > begin && closing.contains(token[end - 1])) {
        // "wiki/Foo_(bar)" keeps its closing parenthesis.
        if (token[end - 1] == u')') {
            if (opened >= closed)
                break;
            --closed;
        }
        --end;
    }
    return token.sliced(begin, end - begin);
}

QByteArray ProtocolBytes(const QString& text, LineEncoding encoding) {
    return encoding == LineEncoding::Latin1 ? text.toLatin1() : text.toUtf8();
}

QString DccChatQuestion(const QString& nick) {
    return QStringLiteral("Are you sure you want to Start a DCC Chat with ") + nick +
           QStringLiteral("?");
}

QString SoundRequestLine(const QString& nick, const QString& file) {
    return QStringLiteral("- Requesting ") + file + QStringLiteral(" from ") + nick +
           QStringLiteral(".");
}

void ActOnLink(const ChatLink& link, bool leftButton, const ChatLinkActions& actions) {
    const QByteArray target = ProtocolBytes(link.target, link.encoding);
    const ServerTraits& traits = LinkTraits(actions);
    switch (link.kind) {
    case LinkKind::Channel:
        if (actions.joinChannel && traits.IsJoinableChannel(target))
            actions.joinChannel(target);
        break;
    case LinkKind::Web:
        if (!IsWebAddress(link.target))
            break;
        if (actions.openWebLink)
            actions.openWebLink(link.target);
        else
            OpenWebLink(link.target, actions.addStatus);
        break;
    case LinkKind::Wav:
        if (actions.requestSound)
            actions.requestSound(ProtocolBytes(link.speaker, link.encoding), link.target);
        break;
    case LinkKind::Nick: {
        const QByteArray own = actions.ownNick ? actions.ownNick() : QByteArray();
        if (!IsNickLinkTarget(target, traits) || AsciiLower(target) == AsciiLower(own))
            break;
        if (leftButton && actions.requestPrivateChat)
            actions.requestPrivateChat(target);
        else if (!leftButton && actions.askDccChat)
            actions.askDccChat(target);
        break;
    }
    case LinkKind::None:
        break;
    }
}

} // namespace norvu
