#pragma once

#include "session/reply_table.h"

namespace norvu {

class Inquiries;
class ProgramEvents;
struct Tinquiryitem;

// The server's answers to pending inquiries: USERHOST (302), the whois replies (311 to
// 319), the ban list (367, 368) and, through the channel replies, the names of a channel
// without a chat. An answer without a pending inquiry is dropped.
class InquiryReplies {
public:
    // The channel list one whois answer keeps (319 replies, joined by blanks).
    static constexpr qsizetype kMaxWhoisChannelBytes = 4096;

    InquiryReplies(Inquiries& inquiries, ProgramEvents& events);
    // Adds the rows 302, 311, 312, 313, 317, 318, 319, 367 and 368.
    void Install(ReplyTable& table);

    void OnUserHost(const ServerLine& line);
    // The rest take the reply's parameters before its trailing text; Install checks that
    // there are as many as each reads.
    using Params = QList<QByteArray>;
    void OnWhoisUser(const ServerLine& line, const Params& params);
    void OnWhoisServer(const ServerLine& line, const Params& params);
    void OnWhoisOperator(const ServerLine& line, const Params& params);
    void OnWhoisIdle(const ServerLine& line, const Params& params);
    void OnWhoisEnd(const ServerLine& line, const Params& params);
    void OnWhoisChannels(const ServerLine& line, const Params& params);
    void OnBan(const ServerLine& line, const Params& params);
    void OnBanListEnd(const ServerLine& line, const Params& params);
    // 353 for a channel without a chat: the names (with a leading blank) grow the channel's
    // "names" inquiry; 366 shows it.
    void AddNames(const QByteArray& channel, const QByteArray& names);
    void NamesEnded(const QByteArray& channel);

private:
    // The "whois" inquiry of the reply's first parameter, or null.
    Tinquiryitem* Whois(const Params& params);

    Inquiries& inquiries_;
    ProgramEvents& events_;
};

} // namespace norvu
