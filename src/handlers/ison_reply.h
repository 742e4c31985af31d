#pragma once

#include "session/reply_table.h"

namespace norvu {

class Inquiries;
class NotifyView;
class ProgramEvents;
class StatusHistory;

// The ISON answer (303) applied to the notify list: who came on IRC, who left, and the
// radar inquiries that fill the details of each arrival.
class IsonReply {
public:
    IsonReply(StatusHistory& status, ProgramEvents& events, Inquiries& inquiries);
    // Adds the row 303.
    void Install(ReplyTable& table);
    // Null until the notify list exists: the answers are then dropped.
    void SetView(NotifyView* view) { view_ = view; }
    // text: the nicks on IRC, separated by blanks.
    void Apply(const QByteArray& text);

private:
    StatusHistory& status_;
    ProgramEvents& events_;
    Inquiries& inquiries_;
    NotifyView* view_ = nullptr;
};

} // namespace norvu
