#pragma once

#include <QByteArray>

namespace norvu {

// What the channel list page does with the replies of one LIST exchange. The reply handler
// calls these in order: BeginChannelList once, AddChannelListRow per channel, then
// EndChannelList, or ChannelListRefused instead of the end.
class ChannelListReceiver {
public:
    virtual ~ChannelListReceiver() = default;
    // channelCountHint: the number of channels the server announced at login (the
    // progress maximum), 60000 when it gave no number, 0 before any announcement.
    virtual void BeginChannelList(int channelCountHint) = 0;
    // The reply's parameters after the user's own nick: channel, blank, user count, blank,
    // ":" and the topic. Rows of another form come through as well; the page counts them.
    virtual void AddChannelListRow(const QByteArray& row) = 0;
    virtual void EndChannelList() = 0;
    // The server refused LIST (263, 416 or 481 naming it): a fill under way or awaited ends.
    virtual void ChannelListRefused() = 0;
};

} // namespace norvu
