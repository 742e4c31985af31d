#pragma once

#include <QByteArray>

namespace norvu {

struct Tpickeritem;

// Writes to the partner of a DCC chat. DCC chat provides it; until it exists text typed
// into a DCC chat goes nowhere.
class DccChatWriter {
public:
    // bytes already end in CR LF; they go to every connected socket of the chat.
    virtual void WriteDccChat(Tpickeritem& record, const QByteArray& bytes) = 0;

protected:
    ~DccChatWriter() = default;
};

} // namespace norvu
