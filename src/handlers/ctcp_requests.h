#pragma once

#include "base/filter_list.h"
#include "handlers/user_line.h"
#include "interfaces/dcc_offer_handler.h"
#include "session/server_line_sender.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace norvu {

class ChatRegistry;
class ProgramEvents;
class SoundRequests;

// A reply text of the "Messages" page with its on/off option.
struct CtcpReplyText {
    bool on = false;
    QString text; // entry-code placeholders allowed
};

// CTCP requests received in a PRIVMSG: SOUND, VERSION, TIME, PING, ACTION and the four DCC
// requests, checked in that order; any other request is ignored. Answers go to the
// sender's nick in lower case.
class CtcpRequests {
public:
    struct Hooks {
        // Read at the moment of use, so a change on the settings page applies at once.
        std::function<CtcpReplyText()> versionReply;
        std::function<CtcpReplyText()> timeReply;
        std::function<CtcpReplyText()> pingReply;
        // The local date and time of the TIME answer; the clock when unset.
        std::function<QDateTime()> localNow;
    };

    CtcpRequests(ChatRegistry& registry, ProgramEvents& events, SoundRequests& sounds,
                 ServerLineSender& sender, Hooks hooks = {});
    // The DCC subsystems' handlers of the four DCC requests, asked in order.
    FilterList<DccOfferHandler>& DccHandlers() { return dccHandlers_; }

    // body: the text between the delimiters.
    void HandleCtcpRequest(const UserLine& line, const QByteArray& body);

    // The TIME answer: the system's short date and long time.
    static QByteArray LocalTimeText(const QDateTime& when);

private:
    void Version(const UserLine& line, const QByteArray& body);
    void Time(const UserLine& line, const QByteArray& body);
    void Ping(const UserLine& line, const QByteArray& body);
    void Action(const UserLine& line, const QByteArray& body);
    void Sound(const UserLine& line, const QByteArray& body);
    static bool ToUsAlone(const UserLine& line);
    void DccSend(const UserLine& line, const QByteArray& body);
    void DccAccept(const UserLine& line, const QByteArray& body);
    void DccChat(const UserLine& line, const QByteArray& body);
    void DccResume(const UserLine& line, const QByteArray& body);

    void Send(const QByteArray& line);
    // The extra PRIVMSG of TIME and PING when their option is on.
    void SendOptionalText(const UserLine& line, const CtcpReplyText& reply);

    ChatRegistry& registry_;
    ProgramEvents& events_;
    SoundRequests& sounds_;
    ServerLineSender& sender_;
    const Hooks hooks_;
    FilterList<DccOfferHandler> dccHandlers_;
};

} // namespace norvu
