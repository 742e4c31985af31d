/*
 * Decides which chat events and DCC offers become desktop notices, then passes the offers on to
 * the wrapped prompts. Three routes lead to Raise: channel and DCC lines arrive through OnEvent,
 * private lines through the registry's PrivateMessageShown signal, and offers through AskDccChat
 * and AskDccFile. Raise checks the switch, the window and the per-minute rate through Admit, which
 * shares the recent_ queue of send times. It hands the notice to the notifier with a click
 * callback that looks the chat up again by kind and name.
 */
#include "app/desktop_notices.h"

#include "base/case_folding.h"
#include "base/guard.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/strip_codes.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "session/own_nick_source.h"

#include <QElapsedTimer>
#include <QPointer>

namespace norvu {

namespace {

// The characters a nickname may hold besides letters and digits.
bool IsNickChar(QChar c) {
    return c.isLetterOrNumber() || QStringView(u"[]\\`_^{|}-").contains(c);
}

// Times are counted from the first call, when the static clock starts; Admit only compares
// differences, so the origin does not matter.
qint64 MonotonicMs() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

DesktopNotices::DesktopNotices(DesktopNotifier& notifier, ChatRegistry& registry,
                               ChatPicker& picker, const OwnNickSource& ownNick,
                               DccChatPrompt& chatPrompt, DccFilePrompt& filePrompt, Hooks hooks,
                               QObject* parent)
    : QObject(parent), notifier_(notifier), registry_(registry), picker_(picker), ownNick_(ownNick),
      chatPrompt_(chatPrompt), filePrompt_(filePrompt), hooks_(std::move(hooks)) {
    connect(&registry_, &ChatRegistry::PrivateMessageShown, this,
            [this](Tpickeritem* chat, const QByteArray& text) {
                Guarded([&] { PrivateMessage(chat, text); });
            });
}

QString DesktopNotices::NoticeText(const QString& text) {
    QString plain = StripCodes(text);
    for (QChar& c : plain)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    plain = plain.simplified();
    if (plain.size() <= kMaxBodyChars)
        return plain;
    // Worked case: a 250-character line keeps 199 characters and gets the ellipsis, 200 in all. If
    // character 198 opens a surrogate pair, only 198 are kept, so the pair is not split in half.
    qsizetype cut = kMaxBodyChars - 1;
    if (plain.at(cut - 1).isHighSurrogate())
        --cut;
    return plain.left(cut) + QChar(0x2026);
}

bool DesktopNotices::Mentions(const QString& text, const QString& nick) {
    if (nick.isEmpty())
        return false;
    // Every channel line is searched while notices are on, so the usual case, an ASCII
    // character against an ASCII character, is compared without a case table.
    const auto same = [](char16_t a, char16_t b) {
        if (a == b)
            return true;
        // Both characters are ASCII. Setting bit 0x20 folds 'A' (0x41) onto 'a' (0x61). The range
        // test stops '@' (0x40) from matching '`' (0x60), which fold together the same way.
        if ((a | b) < 0x80) {
            const char16_t lower = a | 0x20;
            return lower == (b | 0x20) && lower >= u'a' && lower <= u'z';
        }
        return QChar::toCaseFolded(a) == QChar::toCaseFolded(b);
    };
    const qsizetype length = nick.size();
    // The nick is tried at each start position that leaves room for its whole length, so a text
    // shorter than the nick never matches.
    for (qsizetype at = 0; at + length <= text.size(); ++at) {
        qsizetype matched = 0;
        while (matched < length && same(text[at + matched].unicode(), nick[matched].unicode()))
            ++matched;
        if (matched < length)
            continue;
        const qsizetype end = at + length;
        // A match counts only as a word of its own: for nick "Me", "Meow" fails because 'o' is a
        // nick character, while "Me:" passes because ':' is not.
        if ((at == 0 || !IsNickChar(text.at(at - 1))) &&
            (end == text.size() || !IsNickChar(text.at(end))))
            return true;
    }
    return false;
}

void DesktopNotices::OnEvent(const ProgramEvent& event) {
    const bool action = event.event == ProgramEventId::InboundAction;
    // Only inbound messages and actions that belong to a chat go on; every other event is ignored.
    if (!event.chat || (event.event != ProgramEventId::InboundMessage && !action))
        return;
    Tpickeritem& chat = *event.chat;
    const QString nick = DecodeProtocolText(event.nick);
    // Every DCC chat line is raised, with no mention needed; Raise still applies the switch, the
    // window and the rate.
    if (chat.IsDcc()) {
        Raise({QStringLiteral("dcc chat ") + DecodeProtocolText(FoldCase(chat.nick)),
               nick + QStringLiteral(" (DCC)"), NoticeText(event.subject)},
              kDccKind, chat.nick);
        return;
    }
    // Private chats come through PrivateMessageShown, with the text the chat shows. A
    // notice that would not be raised needs no search through the line.
    if (!chat.IsChannel() || !hooks_.enabled() || hooks_.windowInFront() ||
        !Mentions(event.subject, DecodeProtocolText(ownNick_.OwnNick())))
        return;
    const QString channel = DecodeProtocolText(chat.name);
    // An action is shown as "* nick text", so for example "* bob waves".
    const QString text =
        action ? QStringLiteral("* ") + nick + u' ' + event.subject : event.subject;
    Raise({QStringLiteral("channel ") + DecodeProtocolText(FoldCase(chat.name)),
           nick + QStringLiteral(" in ") + channel, NoticeText(text)},
          kChannelKind, chat.name);
}

void DesktopNotices::PrivateMessage(Tpickeritem* chat, const QByteArray& text) {
    // The chat shows "<nick> text"; the notice names the nick as its summary already.
    const QByteArray head = "<" + chat->nick + "> ";
    // For nick "bob", the shown line "<bob> hi" becomes "hi". A line without that exact prefix is
    // kept whole.
    const QByteArray body = text.startsWith(head) ? text.mid(head.size()) : text;
    Raise({QStringLiteral("private ") + DecodeProtocolText(FoldCase(chat->nick)),
           DecodeProtocolText(chat->nick), NoticeText(DecodeProtocolText(body))},
          kPrivateKind, chat->nick);
}

void DesktopNotices::AskDccChat(const QByteArray& nick, std::function<void(DccChatAnswer)> done) {
    // The header kind with an empty name makes a click only ask for the window. The prompt is
    // asked even when Raise refuses the notice.
    Raise({QStringLiteral("dcc offer ") + DecodeProtocolText(FoldCase(nick)),
           DecodeProtocolText(nick), QStringLiteral("offers a DCC chat")},
          kHeaderKind, {});
    chatPrompt_.AskDccChat(nick, std::move(done));
}

void DesktopNotices::AskDccFile(const DccFileQuestion& question, Done done) {
    Raise(
        {QStringLiteral("dcc offer ") + DecodeProtocolText(FoldCase(question.nick)),
         DecodeProtocolText(question.nick),
         NoticeText(QStringLiteral("offers the file ") + question.fileName + QStringLiteral(" (") +
                    QString::number(question.size) + QStringLiteral(" bytes)"))},
        kHeaderKind, {});
    filePrompt_.AskDccFile(question, std::move(done));
}

void DesktopNotices::Raise(const DesktopNotice& notice, ChatKind kind, const QByteArray& name) {
    if (!hooks_.enabled() || hooks_.windowInFront() || !Admit())
        return;
    // The notifier may outlive us: a click after the client went does nothing.
    notifier_.Notify(notice, [self = QPointer(this), kind, name] {
        Guarded([&] {
            if (self)
                self->Clicked(kind, name);
        });
    });
}

bool DesktopNotices::Admit() {
    const qint64 now = hooks_.clockMs ? hooks_.clockMs() : MonotonicMs();
    // Sliding window: with 12 notices sent at 0 to 11 s, a notice at 30 s is refused. At 60 s the
    // entry from 0 s expires (60000 - 0 >= 60000) and one more is admitted. Refused notices are
    // not recorded.
    while (!recent_.empty() && now - recent_.front() >= kWindowMs)
        recent_.pop_front();
    if (recent_.size() >= size_t(kMaxPerMinute))
        return false;
    recent_.push_back(now);
    return true;
}

void DesktopNotices::Clicked(ChatKind kind, const QByteArray& name) {
    // A header notice, or a chat that has closed since the notice, leaves chat null, so only the
    // window is asked for.
    Tpickeritem* chat = nullptr;
    switch (kind) {
    case kChannelKind:
        chat = registry_.FindChannelChat(name);
        break;
    case kPrivateKind:
        chat = registry_.FindPrivateChat(name);
        break;
    case kDccKind:
        chat = registry_.FindDccChat(name);
        break;
    case kHeaderKind:
        break;
    }
    if (chat)
        picker_.Select(chat);
    emit WindowWanted();
}

} // namespace norvu
