#pragma once

#include <QByteArray>

namespace norvu {

class DccChatWriter;
struct Tpickeritem;

// What DCC chats ask of the file server: how many of its chats may be open or offered at
// once, and what to do when a peer connects to one of its offers and writes to it. The file
// server answers through the chat's own connection.
class FileServerChats {
public:
    virtual int MaxUsers() const = 0;
    virtual void StartFileServerChat(Tpickeritem& chat, DccChatWriter& connection) = 0;
    virtual void HandleFileServerCommand(const QByteArray& line, Tpickeritem& chat,
                                         DccChatWriter& connection) = 0;

protected:
    ~FileServerChats() = default;
};

} // namespace norvu
