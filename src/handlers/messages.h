#pragma once

#include "base/irc_chars.h"
#include "handlers/user_line.h"
#include "session/server_line_sender.h"

#include <QByteArray>
#include <QHash>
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
    // The away text goes to each nick at most once in this time.
    static constexpr qint64 kAwayAnswerSeconds = 600;

    struct Hooks {
        // The away option and its text (entry-code placeholders allowed).
        std::function<bool()> awayOn;
        std::function<QString()> awayText;
        // Seconds since 01/01/70 for the away answers; the clock when unset.
        std::function<qint64()> unixNow;
        // A CTCP request (PRIVMSG) with its body between the delimiters.
        std::function<void(const UserLine& line, const QByteArray& body)> ctcpRequest;
        // A CTCP reply (NOTICE): true when handled; false shows it as a plain notice.
        std::function<bool(const UserLine& line, const QByteArray& body)> ctcpReply;
        // "!nick file" in a channel or privately.
        std::function<void(const UserLine& line)> soundRequest;
        // The file server keyword: starts the file server's chat when the text matches.
        std::function<void(const UserLine& line)> fileServerKeyword;
    };

    MessageHandler(ChatRegistry& registry, ProgramEvents& events, ServerLineSender& sender,
                   Hooks hooks = {});

    void HandlePrivmsg(const UserLine& line);
    void HandleNotice(const UserLine& line);

    // The away answers start afresh (away switched on again, a new session).
    void ForgetAwayAnswers() { awayAnswered_.clear(); }

    static bool IsCtcp(const QByteArray& text);

private:
    void PlainChannelMessage(const UserLine& line);
    void PlainPrivateMessage(const UserLine& line);
    void PlainNotice(const UserLine& line, const QByteArray& text);
    void AnswerWhileAway(const UserLine& line);

    ChatRegistry& registry_;
    ProgramEvents& events_;
    ServerLineSender& sender_;
    const Hooks hooks_;
    // When each nick (lower case) last had the away text.
    QHash<QByteArray, qint64> awayAnswered_;
};

} // namespace norvu
