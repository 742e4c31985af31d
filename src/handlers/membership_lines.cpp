// Who is in a channel: JOIN, PART, QUIT, NICK and KICK from users.
#include "base/case_folding.h"
#include "base/program_events.h"
#include "chat/chat_registry.h"
#include "handlers/user_lines.h"
#include "session/line_builders.h"

namespace norvu {

void UserLineHandler::OnJoin(const UserLine& line) {
    const QByteArray& channel = line.target;
    if (IsOwnNick(line.nick)) {
        RaiseEvent(nullptr, ProgramEventId::YouJoiningChannel, channel);
        Status("Joined " + channel);
        // A second JOIN of ours for a channel we are on (a server-forced rejoin) must not
        // open a second window for it.
        if (!registry_.FindChannelChat(channel))
            registry_.OpenChannelChat(channel);
        Send(lines::Mode(channel)); // the answer (324) sets the initial modes
        return;
    }
    Tpickeritem* chat = registry_.FindChannelChat(channel);
    if (!chat || !chat->nicks.Add(NickList::kMember, line.nick))
        return;
    if (!chat->hideJoins)
        Write(chat, "*** " + line.nick + " (" + line.address + ") has Joined the Channel.");
    RaiseEvent(chat, ProgramEventId::UserJoiningChannel, line.nick, line.address, channel);
}

void UserLineHandler::OnPart(const UserLine& line) {
    if (IsOwnNick(line.nick)) {
        // A window the user closed is gone already and its part was said then. One still
        // open means the part came from elsewhere (the raw box, a bouncer, services): the
        // chat closes as it does for a kick, so no window is left for a channel we are
        // not in.
        Tpickeritem* chat = registry_.FindChannelChat(line.target);
        if (!chat)
            return;
        RaiseEvent(chat, ProgramEventId::YouLeavingChannel, line.target);
        Status("Left " + line.target + ".");
        // By name: a reaction to the event may have closed the chat already.
        registry_.CloseChannelChat(line.target);
        return;
    }
    Tpickeritem* chat = registry_.FindChannelChat(line.target);
    if (!chat || !chat->nicks.Remove(line.nick))
        return;
    if (chat->hideParts)
        return;
    Write(chat, "*** " + line.nick + " has Left the Channel.");
    RaiseEvent(chat, ProgramEventId::UserLeavingChannel, line.nick, {}, line.target);
}

void UserLineHandler::OnQuit(const UserLine& line) {
    // The reason is the target and the rest together; a one-word reason ends up whole in
    // the target, and gets no trailing blank.
    QByteArray text = line.hasRest ? line.target + ' ' + line.rest : line.target;
    if (text.startsWith(':'))
        text.remove(0, 1);
    const QByteArray written = "*** " + line.nick + " has Quit IRC (" + text + ")";
    for (int i = 0; i < registry_.Count(); ++i) {
        Tpickeritem* chat = &registry_.At(i);
        if (chat->IsChannel()) {
            if (!chat->nicks.Remove(line.nick) || chat->hideQuits)
                continue;
            Write(chat, written);
            RaiseEvent(nullptr, ProgramEventId::UserQuittingIrc, text);
        } else if ((chat->IsPrivate() || chat->IsDcc()) &&
                   SameIgnoringCase(chat->nick, line.nick)) {
            Write(chat, written);
        }
    }
}

void UserLineHandler::OnNick(const UserLine& line) {
    const QByteArray& oldNick = line.nick;
    const QByteArray& newNick = line.target;
    const bool own = IsOwnNick(oldNick);
    if (own) {
        Status("You are now " + newNick + ".");
        RaiseEvent(nullptr, ProgramEventId::YouChangingNick, oldNick, {}, newNick);
    } else {
        RaiseEvent(nullptr, ProgramEventId::UserChangingNick, oldNick, {}, newNick);
    }
    const QByteArray written = "*** " + oldNick + " is now " + newNick + ".";
    for (int i = 0; i < registry_.Count(); ++i) {
        Tpickeritem* chat = &registry_.At(i);
        if (chat->IsChannel()) {
            if (chat->nicks.Rename(oldNick, newNick))
                Write(chat, written);
        } else if (chat->IsPrivate() || chat->IsDcc()) {
            if (SameIgnoringCase(chat->nick, oldNick)) {
                Write(chat, written);
                // Onto the nick of another private chat: that chat is the partner's now, and
                // this one stays with the old nick.
                if (!registry_.RenamePartner(chat, newNick))
                    Write(registry_.FindPrivateChat(newNick), written);
            } else if (own) {
                Write(chat, written);
            }
        }
    }
    if (own && hooks_.ownNickChanged)
        hooks_.ownNickChanged(newNick);
}

void UserLineHandler::OnKick(const UserLine& line) {
    const qsizetype blank = line.rest.indexOf(' ');
    if (blank < 0)
        return; // no reason: not a KICK we understand
    const QByteArray& channel = line.target;
    const QByteArray& kicker = line.nick;
    const QByteArray victim = line.rest.left(blank);
    // The reason follows " :"; a one-word reason may come without the colon.
    QByteArray reason = line.rest.mid(blank + 1);
    if (reason.startsWith(':'))
        reason.remove(0, 1);
    reason = reason.trimmed();
    const bool reasonIsKicker = SameIgnoringCase(reason, kicker);

    if (IsOwnNick(victim)) {
        RaiseEvent(nullptr, ProgramEventId::YouBeingKicked, kicker, channel, reason);
        Status("You were Kicked from " + channel + " by " + kicker +
               (reasonIsKicker ? QByteArray(".") : " (" + reason + ")."));
        registry_.CloseChannelChat(channel);
        return;
    }
    Tpickeritem* chat = registry_.FindChannelChat(channel);
    if (!chat || !chat->nicks.Remove(victim))
        return;
    if (!chat->hideKicks)
        Write(chat, "*** " + victim + " has been Kicked by " + kicker +
                        (reasonIsKicker ? QByteArray(".") : " (" + reason + ")"));
    RaiseEvent(chat, ProgramEventId::UserKicked, kicker, reason, victim);
}

} // namespace norvu
