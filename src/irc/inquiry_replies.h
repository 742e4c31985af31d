#pragma once

#include "irc/reply_table.h"

namespace norvu {

class Inquiries;
class ProgramEvents;
struct Tinquiryitem;

// The server's answers to pending inquiries: USERHOST (302), the whois replies (311 to
// 319), the ban list (367, 368) and, through the channel replies, the names of a channel
// without a chat. An answer without a pending inquiry is dropped.
class InquiryReplies {
public:
    InquiryReplies(Inquiries& inquiries, ProgramEvents& events);
    // Adds the rows 302, 311, 312, 313, 317, 318, 319, 367 and 368.
    void Install(ReplyTable& table);

    void OnUserHost(const ServerLine& line);
    void OnWhoisUser(const ServerLine& line);
    void OnWhoisServer(const ServerLine& line);
    void OnWhoisOperator(const ServerLine& line);
    void OnWhoisIdle(const ServerLine& line);
    void OnWhoisEnd(const ServerLine& line);
    void OnWhoisChannels(const ServerLine& line);
    void OnBan(const ServerLine& line);
    void OnBanListEnd(const ServerLine& line);
    // 353 for a channel without a chat: the names (with a leading blank) grow the channel's
    // "names" inquiry; 366 shows it.
    void AddNames(const QByteArray& channel, const QByteArray& names);
    void NamesEnded(const QByteArray& channel);

private:
    // The "whois" inquiry of the reply's first word, or null.
    Tinquiryitem* Whois(const ServerLine& line);

    Inquiries& inquiries_;
    ProgramEvents& events_;
};

} // namespace norvu
