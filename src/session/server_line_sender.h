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
    // round trip): made as it leaves the send queue, so its wait there is not counted. A
    // sender without a queue makes it at once.
    virtual void SendTimedLine(const SendQueue::LineMaker& makeLine, SendLane lane) {
        SendServerLine(makeLine(), lane);
    }

protected:
    ~ServerLineSender() = default;
};

} // namespace norvu
