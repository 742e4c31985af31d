#include "chat/chat_links.h"

#include "base/browser_links.h"

namespace norvu {

namespace {

bool EndsWithSpace(const QString& text) {
    return text.endsWith(u' ');
}

bool IsWebToken(const QString& token) {
    static const char* const markers[] = {"www.", "http://", "https://", "ftp://"};
    for (const char* marker : markers) {
        if (token.contains(QLatin1StringView(marker), Qt::CaseInsensitive))
            return true;
    }
    return false;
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

void Classify(const ChatTextModel& model, int word, ChatLink& link) {
    const QString& token = link.token;
    if (IsWebToken(token)) {
        link.kind = LinkKind::Web;
        link.target = StripEnclosingPunctuation(token);
    } else if (token.startsWith(u'#') || token.startsWith(u"@#") || token.startsWith(u"+#")) {
        link.kind = LinkKind::Channel;
        link.target = token.startsWith(u'#') ? token : token.sliced(1);
    } else if (token.contains(u".wav", Qt::CaseInsensitive) ||
               token.contains(u".mid", Qt::CaseInsensitive)) {
        link.speaker = LineSpeaker(model, word);
        if (!link.speaker.isEmpty()) {
            link.kind = LinkKind::Wav;
            link.target = token;
        }
    } else if (token.size() > 2 && token.startsWith(u'<') && token.endsWith(u'>')) {
        link.kind = LinkKind::Nick;
        link.target = token.sliced(1, token.size() - 2);
    }
}

} // namespace

ChatLink FindLink(const ChatTextModel& model, int word) {
    ChatLink link;
    if (word < 0 || word >= model.WordCount())
        return link;
    int first = word;
    int last = word;
    QString token = model.WordText(word);
    // Back to the word after the previous space, not past the start of the line.
    if (!model.LineStart(word)) {
        for (int i = word - 1; i >= 0; --i) {
            const QString text = model.WordText(i);
            if (EndsWithSpace(text))
                break;
            token.prepend(text);
            first = i;
            if (model.LineStart(i))
                break;
        }
    }
    // On to the word that ends with a space, not into the next line.
    if (!EndsWithSpace(token)) {
        for (int i = word + 1; i < model.WordCount() && !model.LineStart(i); ++i) {
            const QString text = model.WordText(i);
            token += text;
            last = i;
            if (EndsWithSpace(text))
                break;
        }
    }
    link.firstWord = first;
    link.lastWord = last;
    link.token = token.trimmed();
    link.encoding = model.Encoding(word);
    Classify(model, word, link);
    return link;
}

QString StripEnclosingPunctuation(const QString& token) {
    static const QString opening = QStringLiteral("([{<\"'`");
    static const QString closing = QStringLiteral(")]}>\"'`.,;:!?");
    qsizetype begin = 0;
    qsizetype end = token.size();
    while (begin < end && opening.contains(token[begin]))
        ++begin;
    while (end > begin && closing.contains(token[end - 1])) {
        const QStringView inside = QStringView(token).sliced(begin, end - begin);
        // "wiki/Foo_(bar)" keeps its closing parenthesis.
        if (token[end - 1] == u')' && inside.count(u'(') >= inside.count(u')'))
            break;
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
    switch (link.kind) {
    case LinkKind::Channel:
        if (actions.joinChannel)
            actions.joinChannel(target);
        break;
    case LinkKind::Web:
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
        if (AsciiLower(target) == AsciiLower(own))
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
