#pragma once

#include "session/reply_table.h"

#include <QString>
#include <functional>

namespace norvu {

class ChannelListReceiver;
class StatusHistory;

// The greeting's statistics (251 to 266) and the LIST exchange (321 to 323): the
// statistics go to the message-of-the-day view and the status history, the channel count
// is kept as the channel list's progress maximum, and the list rows go to the channel list.
class ServerReplies {
public:
    // Channels announced without a number.
    static constexpr int kUnknownChannelCount = 60000;

    // channelList: where the LIST replies go.
    ServerReplies(StatusHistory& status, std::function<void(const QString&)> addServerText,
                  ChannelListReceiver& channelList);
    // Adds the rows 251, 252, 254, 255, 265, 266, 321 to 323 and the refusals of LIST
    // (263, 416, 481).
    void Install(ReplyTable& table);

    // The number of channels the server announced (254); 0 until one did, and kept across
    // connections.
    int ChannelCountHint() const { return channelCountHint_; }
    const QString& StatisticsText() const { return statisticsText_; }
    // The session ended: a LIST exchange cut short is not continued by the next server.
    void ForgetOpenList() { listOpen_ = false; }

    void OnUsers(const ServerLine& line);
    void OnOperators(const ServerLine& line);
    void OnChannelCount(const ServerLine& line);
    void OnListStart(const ServerLine& line);
    void OnListRow(const ServerLine& line);
    void OnListEnd(const ServerLine& line);
    void OnListRefusal(const ServerLine& line);

private:
    StatusHistory& status_;
    std::function<void(const QString&)> addServerText_;
    ChannelListReceiver& channelList_;
    QString statisticsText_;
    int channelCountHint_ = 0;
    bool listOpen_ = false;
};

} // namespace norvu
