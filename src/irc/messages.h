#pragma once

#include "irc/user_line.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace norvu {

class ChatRegistry;
class ProgramEvents;

// PRIVMSG and NOTICE from users, after the user-line handler has cut the line and passed
// the ignore and flood gates: plain messages and notices go into their channel or private
// chat; CTCP bodies go to the CTCP handling through a hook.
class MessageHandler {
public:
    static constexpr char kCtcpDelimiter = '\x01';

    struct Hooks {
        std::function<void(const QByteArray& line)> sendServerLine;
        // The away option and its text (entry-code placeholders allowed).
        std::function<bool()> awayOn;
        std::function<QString()> awayText;
        // A CTCP request (PRIVMSG) with its body between the delimiters.
        std::function<void(const UserLine& line, const QByteArray& body)> ctcpRequest;
        // A CTCP reply (NOTICE): true when handled; false shows it as a plain notice.
        std::function<bool(const UserLine& line, const QByteArray& body)> ctcpReply;
        // "!nick file" in a channel or privately.
        std::function<void(const UserLine& line)> soundRequest;
        // The file server keyword: starts the file server's chat when the text matches.
        std::function<void(const UserLine& line)> fileServerKeyword;
    };

    MessageHandler(ChatRegistry& registry, ProgramEvents& events);
    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    Hooks& GetHooks() { return hooks_; }

    void HandlePrivmsg(const UserLine& line);
    void HandleNotice(const UserLine& line);

    static bool IsCtcp(const QByteArray& text);
    static bool IsChannelTarget(const QByteArray& target) { return target.startsWith('#'); }

private:
    void PlainChannelMessage(const UserLine& line);
    void PlainPrivateMessage(const UserLine& line);
    void PlainNotice(const UserLine& line, const QByteArray& text);

    ChatRegistry& registry_;
    ProgramEvents& events_;
    Hooks hooks_;
};

} // namespace norvu
