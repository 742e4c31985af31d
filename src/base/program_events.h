#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace norvu {

struct Tpickeritem;

// Everything the program announces to sounds and script objects. Raisers name an event by
// this enum, never by its text, so a misspelt name cannot silently cut off a sound. The
// first 35 have a row in the event sound list, in its order: the value is that row and the
// number of the sound setting, so they must keep their places.
enum class ProgramEventId {
    YouConnectingToServer,
    YouDisconnectingFromServer,
    NotifyUserJoinedIrc,
    NotifyUserLeftIrc,
    YouJoiningChannel,
    YouLeavingChannel,
    YouBeingKicked,
    UserJoiningChannel,
    UserLeavingChannel,
    UserKicked,
    UserQuittingIrc,
    YouInvited,
    YouOpped,
    YouDeopped,
    YouVoiced,
    YouDevoiced,
    UserOpped,
    UserDeopped,
    UserVoiced,
    UserDevoiced,
    SomeoneBanned,
    SomeoneUnbanned,
    YouChangingNick,
    UserChangingNick,
    UserRequestingPrivateChat,
    InboundMessage,
    InboundAction,
    YouSendingMessage,
    UserRequestingDccChat,
    InboundFileRequest,
    InboundFileFinish,
    OutboundFileFinish,
    YouBeingFlooded,
    TopicChanged,
    ModeChanged,
    // No sound row: no sound and no script reaction, raised all the same.
    InboundSound,
    InboundVersion,
    InboundTime,
    InboundPing,
    ChannelNowModerated,
    ReceivedBanlist,
    InitialTopic,
    ResponseToMyWhois,
    ResponseToMyDns,
    ResponseToMyVersion,
    ResponseToMyTime,
    ResponseToMyPing,
    ChannelNotice,
    IgnoringUser,
    UserUnignored,
    DccChatTerminated,
    ReceivingFileFromUser,
    ErrorReceivingFile,
    SendingFileToUser,
    ErrorSendingFile,
};

struct ProgramEventName {
    ProgramEventId id;
    const char* name; // as the user sees it in the sound list and writes it in scripts
    bool soundRow;
};

// One row per event, in the enum's order; the rows with a sound row come first.
inline constexpr std::array<ProgramEventName, 55> kProgramEvents = {{
    {ProgramEventId::YouConnectingToServer, "You Connecting to Server", true},
    {ProgramEventId::YouDisconnectingFromServer, "You Disconnecting from Server", true},
    {ProgramEventId::NotifyUserJoinedIrc, "A User on your Notify List has Joined IRC", true},
    {ProgramEventId::NotifyUserLeftIrc, "A User on your Notify List as Left IRC", true},
    {ProgramEventId::YouJoiningChannel, "You Joining Channel", true},
    {ProgramEventId::YouLeavingChannel, "You Leaving Channel", true},
    {ProgramEventId::YouBeingKicked, "You Being Kicked from Channel", true},
    {ProgramEventId::UserJoiningChannel, "A User is Joining Channel", true},
    {ProgramEventId::UserLeavingChannel, "A User is Leaving Channel", true},
    {ProgramEventId::UserKicked, "A User is Kicked from Channel", true},
    {ProgramEventId::UserQuittingIrc, "A User is Quitting IRC", true},
    {ProgramEventId::YouInvited, "You Receiving Invitation to Join a Channel", true},
    {ProgramEventId::YouOpped, "You are Promoted to Channel Operator", true},
    {ProgramEventId::YouDeopped, "You are No longer Channel Operator", true},
    {ProgramEventId::YouVoiced, "You are Promoted to Channel Voice", true},
    {ProgramEventId::YouDevoiced, "You are No longer Channel Voice", true},
    {ProgramEventId::UserOpped, "A User is Promoted to Channel Operator", true},
    {ProgramEventId::UserDeopped, "A User is No longer Channel Operator", true},
    {ProgramEventId::UserVoiced, "A User is Promoted to Channel Voice", true},
    {ProgramEventId::UserDevoiced, "A User is No longer Channel Voice", true},
    {ProgramEventId::SomeoneBanned, "Someone being Banned", true},
    {ProgramEventId::SomeoneUnbanned, "Someone being UnBanned", true},
    {ProgramEventId::YouChangingNick, "You Changing Nickname", true},
    {ProgramEventId::UserChangingNick, "A User is Changing Nickname", true},
    {ProgramEventId::UserRequestingPrivateChat, "A User is Requesting a Private Chat", true},
    {ProgramEventId::InboundMessage, "Inbound Message", true},
    {ProgramEventId::InboundAction, "Inbound Action", true},
    {ProgramEventId::YouSendingMessage, "You Sending Message", true},
    {ProgramEventId::UserRequestingDccChat, "A User is Requesting a DCC Chat", true},
    {ProgramEventId::InboundFileRequest, "Inbound DCC File Transfer Request", true},
    {ProgramEventId::InboundFileFinish, "Inbound DCC File Transfer Finish", true},
    {ProgramEventId::OutboundFileFinish, "Outbound DCC File Transfer Finish", true},
    {ProgramEventId::YouBeingFlooded, "You are being Flooded", true},
    {ProgramEventId::TopicChanged, "Channel Topic has Changed", true},
    {ProgramEventId::ModeChanged, "Channel Mode has Changed", true},
    {ProgramEventId::InboundSound, "Inbound SOUND", false},
    {ProgramEventId::InboundVersion, "Inbound VERSION", false},
    {ProgramEventId::InboundTime, "Inbound TIME", false},
    {ProgramEventId::InboundPing, "Inbound PING", false},
    {ProgramEventId::ChannelNowModerated, "Channel now Moderated", false},
    {ProgramEventId::ReceivedBanlist, "Received Banlist", false},
    {ProgramEventId::InitialTopic, "Initial TOPIC", false},
    {ProgramEventId::ResponseToMyWhois, "Response to my WHOIS", false},
    {ProgramEventId::ResponseToMyDns, "Response to my dns", false},
    {ProgramEventId::ResponseToMyVersion, "Response to my VERSION", false},
    {ProgramEventId::ResponseToMyTime, "Response to my TIME", false},
    {ProgramEventId::ResponseToMyPing, "Response to my PING", false},
    {ProgramEventId::ChannelNotice, "Channel Notice", false},
    {ProgramEventId::IgnoringUser, "Ignoring User", false},
    {ProgramEventId::UserUnignored, "User UnIgnored", false},
    {ProgramEventId::DccChatTerminated, "DCC Chat has been terminated", false},
    {ProgramEventId::ReceivingFileFromUser, "Receiving File from User", false},
    {ProgramEventId::ErrorReceivingFile, "Error Receiving File", false},
    {ProgramEventId::SendingFileToUser, "Sending File to User", false},
    {ProgramEventId::ErrorSendingFile, "Error Sending File", false},
}};

inline constexpr int kSoundRowCount = 35;

// The sound row of an event and its setting number, or nothing for the events without one.
std::optional<int> ProgramEventSoundRow(ProgramEventId id);
// The name as the user sees it.
QString ProgramEventText(ProgramEventId id);
// The event a script file names, compared ignoring case as the user may write it.
std::optional<ProgramEventId> FindProgramEvent(const QString& name);

struct ProgramEvent {
    Tpickeritem* chat = nullptr; // the chat the event belongs to, or none
    ProgramEventId event = ProgramEventId::YouConnectingToServer;
    QByteArray nick;
    std::array<QString, 5> details; // t1 .. t5
    QByteArray address;
    QString subject;
    // The subject as it arrived, where the raiser has its bytes (the channel of a JOIN or
    // PART): what goes back to the server must be these bytes, not a re-encoded text.
    QByteArray subjectBytes;
};

// The one routine through which handlers announce what happened. It runs at once, in
// order, every reaction attached to it (event sounds, script objects); nothing is queued.
class ProgramEvents {
public:
    using Reaction = std::function<void(const ProgramEvent&)>;

    void RaiseEvent(const ProgramEvent& event) const;
    // Shorthand for the common form: chat, event, nick, address, subject.
    void RaiseEvent(Tpickeritem* chat, ProgramEventId event, const QByteArray& nick = {},
                    const QByteArray& address = {}, const QString& subject = {}) const;

    // Reactions run in the order they were attached.
    void Attach(Reaction reaction) { reactions_.push_back(std::move(reaction)); }

private:
    std::vector<Reaction> reactions_;
};

} // namespace norvu
