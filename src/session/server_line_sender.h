#pragma once

#include "session/send_queue.h"

#include <QByteArray>

namespace norvu {

// Sends one line to the server in the lane of whoever it is for (see SendLane). The
// session implements it; subsystems receive it in their constructor.
class ServerLineSender {
public:
    virtual void SendServerLine(const QByteArray& line, SendLane lane) = 0;

protected:
    ~ServerLineSender() = default;
};

} // namespace norvu
