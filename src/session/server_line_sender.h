#pragma once

#include "session/send_queue.h"

#include <QByteArray>

namespace norvu {

// Sends one line to the server in the lane of whoever it is for (see SendLane). The
// session implements it; subsystems receive it in their constructor.
class ServerLineSender {
public:
    virtual void SendServerLine(const QByteArray& line, SendLane lane) = 0;
    // A line that holds the moment it goes (a CTCP PING's time stamp, whose echo gives the
    // round trip; a DCC offer, whose time-out runs from then): made once, as it leaves the
    // send queue, so its wait there is not counted. A sender without a queue makes it at
    // once. False when the line will never go (its lane was full, or no connection).
    virtual bool SendTimedLine(const SendQueue::LineMaker& makeLine, SendLane lane) {
        SendServerLine(makeLine(), lane);
        return true;
    }

protected:
    ~ServerLineSender() = default;
};

} // namespace norvu
