// CTCP in the composition root: requests are answered from the settings of the moment,
// replies complete the inquiries, and sound requests look in the sound folder.
#include "app/client.h"

#include "base/guard.h"
#include "handlers/ctcp_replies.h"
#include "handlers/ctcp_requests.h"
#include "handlers/inquiries.h"
#include "handlers/messages.h"
#include "handlers/sound_requests.h"
#include "session/session.h"

namespace norvu {

void Client::WireCtcp() {
    IrcSession* session = session_.get();

    SoundRequests::Hooks soundHooks;
    soundHooks.soundFolder = [this] { return settings_.Values().sound.pDefaultSoundPath; };
    soundHooks.acceptRequests = [this] { return settings_.Values().sound.rAccept; };
    soundRequests_ = std::make_unique<SoundRequests>(*chats_, events_, *session, soundPlayer_,
                                                     dccFileOfferer_, std::move(soundHooks));

    CtcpRequests::Hooks requestHooks;
    requestHooks.versionReply = [this] {
        const MessageSettings& m = settings_.Values().messages;
        return CtcpReplyText{m.xversion, m.version};
    };
    requestHooks.timeReply = [this] {
        const MessageSettings& m = settings_.Values().messages;
        return CtcpReplyText{m.xtime, m.time};
    };
    requestHooks.pingReply = [this] {
        const MessageSettings& m = settings_.Values().messages;
        return CtcpReplyText{m.xping, m.ping};
    };
    // The DCC offers are dropped until the DCC subsystems register into DccHandlers().
    ctcpRequests_ = std::make_unique<CtcpRequests>(*chats_, events_, *soundRequests_, *session,
                                                   std::move(requestHooks));

    ctcpReplies_ = std::make_unique<CtcpReplies>(*inquiries_, events_);
}

} // namespace norvu
