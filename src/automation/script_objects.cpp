#include "automation/script_objects.h"

#include "automation/address_masks.h"
#include "automation/placeholders.h"
#include "base/case_folding.h"
#include "base/entry_codes.h"
#include "base/ini_file.h"
#include "chat/tpickeritem.h"
#include "session/line_builders.h"

namespace norvu {

namespace {

// The event's channel as it arrived; raisers without its bytes give the chat's name.
QByteArray ChannelOf(const ProgramEvent& event) {
    if (!event.subjectBytes.isEmpty())
        return event.subjectBytes;
    if (event.chat != nullptr && event.chat->IsChannel())
        return event.chat->name;
    return event.subject.toUtf8();
}

// A name the server reads as one target: a comma or a blank would address more.
bool IsSingleTarget(const QByteArray& name) {
    return !name.isEmpty() && !name.startsWith(':') && !name.contains(',') && !name.contains(' ');
}

bool AppliesToChannel(const ScriptObject& object, const QByteArray& channel) {
    return object.allChannels || SameIgnoringCase(object.channel, channel);
}

bool GreetsNick(const ScriptObject& object, const QByteArray& nick) {
    if (!object.onlyListed)
        return true;
    for (const QByteArray& listed : object.sendNicks)
        if (SameIgnoringCase(listed, nick))
            return true;
    return false;
}

// At most budget bytes of text, never cutting into a UTF-8 character (a few bytes more go
// when the text is Latin-1, which is harmless).
QByteArray CutToBudget(const QByteArray& text, int budget) {
    if (text.size() <= budget)
        return text;
    qsizetype cut = budget;
    for (int back = 0; back < 3 && cut > 0 && (uchar(text[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    return text.left(cut);
}

// The line for a greeting, its head and tail around the text fitted to the budget: an
// action's closing delimiter is the tail and is never cut off.
ScriptLine BuildGreeting(const ScriptObject& object, const QByteArray& nick,
                         const QByteArray& channel, const QByteArray& text,
                         const ScriptContext& context) {
    const auto fit = [&](const QByteArray& head, const QByteArray& tail) {
        return CutToBudget(text, context.textBudget(head, tail));
    };
    const QByteArray actionTail(1, kCtcpDelimiter);
    ScriptLine out;
    switch (object.sendAs) {
    case ScriptSendAs::PrivateMessage:
        out.line = lines::Privmsg(nick, fit(lines::Privmsg(nick, {}), {}));
        break;
    case ScriptSendAs::PrivateNotice:
        out.line = lines::Notice(nick, fit(lines::Notice(nick, {}), {}));
        break;
    case ScriptSendAs::PrivateAction:
        out.line = lines::CtcpRequest(
            nick, "ACTION " + fit(lines::CtcpRequestHead(nick, "ACTION"), actionTail));
        break;
    case ScriptSendAs::ChannelMessage: {
        const QByteArray fitted = fit(lines::Privmsg(channel, {}), {});
        out.line = lines::Privmsg(channel, fitted);
        out.shown = "<" + context.ownNick + "> " + fitted;
        break;
    }
    case ScriptSendAs::ChannelAction: {
        const QByteArray fitted = fit(lines::CtcpRequestHead(channel, "ACTION"), actionTail);
        out.line = lines::CtcpRequest(channel, "ACTION " + fitted);
        out.shown = "* " + context.ownNick + " " + fitted;
        break;
    }
    }
    return out;
}

} // namespace

ScriptObject MakeScriptObject(ScriptObjectKind kind, const ScriptObjectFields& fields) {
    ScriptObject object;
    object.kind = kind;
    object.allChannels = fields.channel.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
    object.channel = fields.channel.toUtf8();
    object.addressList = fields.addressList.toUtf8();
    object.message = EscapeEntryCodes(fields.message).toUtf8();
    object.onlyListed = fields.sendTo == QLatin1String("1");
    const bool sendToKnown = fields.sendTo == QLatin1String("0") || object.onlyListed;
    bool sendAsKnown = false;
    const int sendAs = fields.sendAs.toInt(&sendAsKnown);
    sendAsKnown = sendAsKnown && fields.sendAs.size() == 1 && sendAs >= 0 && sendAs <= 4;
    object.sends = sendToKnown && sendAsKnown;
    object.sendAs = ScriptSendAs(sendAsKnown ? sendAs : 0);
    for (const QString& nick : SplitTerminatedList(fields.sendNickList))
        object.sendNicks << nick.toUtf8();
    return object;
}

std::vector<ScriptLine> RunScriptObjects(const std::vector<ScriptObject>& objects,
                                         const ProgramEvent& event, const ScriptContext& context) {
    std::vector<ScriptLine> out;
    const bool joining = event.event == ProgramEventId::UserJoiningChannel;
    const bool leaving = event.event == ProgramEventId::UserLeavingChannel;
    if (!joining && !leaving)
        return out;
    const QByteArray channel = ChannelOf(event);
    if (!IsSingleTarget(event.nick) || !IsSingleTarget(channel))
        return out;
    for (const ScriptObject& object : objects) {
        if (!AppliesToChannel(object, channel))
            continue;
        switch (object.kind) {
        case ScriptObjectKind::Greeter:
        case ScriptObjectKind::Farewell: {
            if ((object.kind == ScriptObjectKind::Greeter) != joining || !object.sends ||
                !GreetsNick(object, event.nick))
                break;
            // Whether a greeting is an action is the object's choice: a CTCP delimiter in a
            // hand-edited or foreign file (or in a nick) would otherwise make a message a
            // CTCP request, even a DCC offer, to everyone greeted.
            const QByteArray text =
                ReplacePlaceholders(object.message, event.nick, context.ownNick, channel)
                    .replace(kCtcpDelimiter, QByteArray());
            out.push_back(BuildGreeting(object, event.nick, channel, text, context));
            break;
        }
        case ScriptObjectKind::AutoOp:
            if (!joining || event.chat == nullptr ||
                event.chat->channel.ownRank != QLatin1String("op") ||
                !AddressListMatches(object.addressList, event.nick, event.address))
                break;
            out.push_back(ScriptLine{lines::Mode(channel, "+o " + event.nick), SendLane::User, {}});
            break;
        }
    }
    return out;
}

} // namespace norvu
