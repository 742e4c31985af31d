#pragma once

#include "handlers/ctcp_replies.h"
#include "handlers/ctcp_requests.h"
#include "handlers/messages.h"
#include "handlers/sound_requests.h"

namespace norvu {

// Hands what a message carries besides text to its handler: CTCP requests, CTCP replies and
// sound requests ("!nick file"). One place, so the program, its tests and its fuzz targets
// route them alike.
inline void RouteCtcp(MessageHandler::Hooks& hooks, CtcpRequests& requests, CtcpReplies& replies,
                      SoundRequests& sounds) {
    hooks.ctcpRequest = [&requests](const UserLine& line, const QByteArray& body) {
        requests.HandleCtcpRequest(line, body);
    };
    hooks.ctcpReply = [&replies](const UserLine& line, const QByteArray& body) {
        return replies.HandleCtcpReply(line, body);
    };
    hooks.soundRequest = [&sounds](const UserLine& line) { sounds.HandleSoundRequest(line); };
}

} // namespace norvu
