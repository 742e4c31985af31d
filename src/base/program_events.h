#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace norvu {

struct Tpickeritem;

// The 35 named program events in their fixed order: the row is also the row of the
// event sound list and the number of the sound setting.
inline constexpr std::array<const char*, 35> kProgramEventNames = {
    "You Connecting to Server",
    "You Disconnecting from Server",
    "A User on your Notify List has Joined IRC",
    "A User on your Notify List as Left IRC",
    "You Joining Channel",
    "You Leaving Channel",
    "You Being Kicked from Channel",
    "A User is Joining Channel",
    "A User is Leaving Channel",
    "A User is Kicked from Channel",
    "A User is Quitting IRC",
    "You Receiving Invitation to Join a Channel",
    "You are Promoted to Channel Operator",
    "You are No longer Channel Operator",
    "You are Promoted to Channel Voice",
    "You are No longer Channel Voice",
    "A User is Promoted to Channel Operator",
    "A User is No longer Channel Operator",
    "A User is Promoted to Channel Voice",
    "A User is No longer Channel Voice",
    "Someone being Banned",
    "Someone being UnBanned",
    "You Changing Nickname",
    "A User is Changing Nickname",
    "A User is Requesting a Private Chat",
    "Inbound Message",
    "Inbound Action",
    "You Sending Message",
    "A User is Requesting a DCC Chat",
    "Inbound DCC File Transfer Request",
    "Inbound DCC File Transfer Finish",
    "Outbound DCC File Transfer Finish",
    "You are being Flooded",
    "Channel Topic has Changed",
    "Channel Mode has Changed",
};

// Row of an event name (compared ignoring case), or -1 for the events without a row
// ("Inbound VERSION", "Received Banlist", ...), which are raised all the same.
int ProgramEventRow(const QString& eventName);

struct ProgramEvent {
    Tpickeritem* chat = nullptr; // the chat the event belongs to, or none
    QString event;
    QByteArray nick;
    std::array<QString, 5> details; // t1 .. t5
    QByteArray address;
    QString subject;
};

// The one routine through which handlers announce what happened. It runs at once, in
// order, every reaction attached to it (event sounds, script objects); nothing is queued.
class ProgramEvents {
public:
    using Reaction = std::function<void(const ProgramEvent&)>;

    void RaiseEvent(const ProgramEvent& event) const;
    // Shorthand for the common form: chat, event, nick, address, subject.
    void RaiseEvent(Tpickeritem* chat, const QString& event, const QByteArray& nick = {},
                    const QByteArray& address = {}, const QString& subject = {}) const;

    // Reactions run in the order they were attached.
    void Attach(Reaction reaction) { reactions_.push_back(std::move(reaction)); }

private:
    std::vector<Reaction> reactions_;
};

} // namespace norvu
