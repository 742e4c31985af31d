#pragma once

#include "handlers/chat_menu_items.h"

namespace norvu {

struct Tpickeritem;

// What the chat menu's item states are made from: the chat and what the menu knows
// around it when it opens.
struct ChatMenuContext {
    const Tpickeritem& chat;
    int targetCount = 0;        // nicks the items would act on
    bool tilesFull = false;     // the chat area holds no further tile
    bool lookupBusy = false;    // a host lookup is running
    bool themeSendable = false; // the chat's theme has a file to send
};

// Which items show for the chat's kind, which are enabled and which checked. A sub-menu
// shows when one of its items shows and is enabled when one of those is.
ChatMenuState ChatMenuStateFor(const ChatMenuContext& context);

} // namespace norvu
