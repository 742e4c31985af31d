#pragma once

#include <functional>

namespace norvu {

// Steps of login completion, housekeeping and EndSession that belong to other subsystems.
// The session calls each at its place in the order; an unset hook is skipped. The
// composition root fills them in as the subsystems come.
struct SessionHooks {
    // Connect: before the lookup starts.
    std::function<void()> stopRecentServersTimer;

    // Login completion (reply 376 / 422), in order.
    std::function<void()> enableChannelListToolbar; // step 2
    std::function<void()> recordRecentServer;       // step 5
    std::function<void()> notifyCheck;              // step 6, also every housekeeping action
    std::function<void()> enableChannelListButtons; // step 8: "Get Channel List", ...

    // Housekeeping, every second tick of the 60-second timer, after notifyCheck.
    std::function<void()> expireInquiries;     // older than 600 seconds
    std::function<void()> expireDccChatOffers; // unanswered offers
    std::function<void()> expireResumeRecords; // older than 120 seconds

    // EndSession, in order.
    std::function<void()> discardInquiries;     // step 3
    std::function<void()> forgetDnsLookup;      // step 4
    std::function<void()> resetDccOfferPrompts; // step 4: results 0, both queues emptied
    std::function<void()> resetNotifyEntries;   // step 7
    std::function<void()> closeDccChats;        // step 9
    std::function<void()> stopAllReceives;      // step 9
    std::function<void()> stopAllSends;         // step 9
    std::function<void()> fileServerOff;        // step 10
    std::function<void()> removeAllChats;       // step 11, last to first, at-shutdown flag
    std::function<void()> pickerSelectFirstRow; // step 12
    std::function<void()> forgetEntryFocus;     // step 13
};

} // namespace norvu
