#pragma once

#include "channels/channel_list_filter.h"
#include "interfaces/channel_list_receiver.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace norvu {

class Asker;
class FavouriteChannels;
class ServerLineSender;
class ServerTraits;
class StatusHistory;

// The "Channel List" page's core: the rows of the last LIST exchange, stored once in
// arrival order, and the ones the filter lets through, sorted by their text ignoring case
// (by channel name, then the rest; equal texts in arrival order).
//
// Nothing here costs per row more than storing and filtering it: rows are sorted in
// batches (every kBatchMs during a fill, then merged into the shown ones) and the view is
// told once per batch (RowsReset). Re-filtering runs in slices of kSliceMs from the event
// loop; a new list cancels a re-filter under way by its generation number.
class ChannelList : public QObject, public ChannelListReceiver {
    Q_OBJECT
public:
    static constexpr int kBatchMs = 100;
    static constexpr int kSliceMs = 10;
    // A fill (or a request) that hears nothing for this long is over.
    static constexpr qint64 kReplyTimeOutMs = 60000;
    // Joining more selected channels at once asks first: they would all be queued before
    // anything the user types.
    static constexpr int kJoinWithoutAsking = 20;
    // Rows stored of one exchange; further rows are counted and dropped. The biggest
    // networks list about 100,000 channels.
    static constexpr size_t kMaxStoredRows = 500000;

    struct Hooks {
        std::function<QByteArray()> serverPrefix;
        std::function<const ServerTraits&()> traits;
        std::function<qint64()> nowMs; // a monotonic clock
    };

    ChannelList(StatusHistory& status, ServerLineSender& sender, Asker& asker,
                FavouriteChannels& favourites, Hooks hooks, QObject* parent = nullptr);

    // The page's controls; read by every row examined after the change.
    void SetFilter(ChannelListFilter filter);
    const ChannelListFilter& Filter() const { return filter_; }

    // "Get Channel List": asks the server (the user counts go along to Undernet).
    void GetList();
    // "Re-Filter Channel List": the stored rows again, with the current filter.
    void ReFilter();
    // A fill or re-filter is under way: the buttons and the list are disabled.
    bool Busy() const { return phase_ != Phase::Idle; }

    // Rows of the shown list, in list order (the view's rows).
    qsizetype ShownCount() const { return qsizetype(shown_.size()); }
    const QByteArray& ShownRow(qsizetype index) const {
        return rows_[size_t(shown_[size_t(index)].row)];
    }
    qsizetype StoredCount() const { return qsizetype(rows_.size()); }
    // The gauge and the counts of "N of M Channels shown".
    int Progress() const { return progress_; }
    int ProgressMaximum() const { return progressMaximum_; }
    int Total() const { return total_; }
    int Shown() const { return shownCount_; }

    // "Join Selected Channels" and a double click: the shown rows given, in list order;
    // only names that are one joinable channel.
    void JoinRows(const QList<qsizetype>& shownRows);
    // "Add Selected Channels to Favorite Channels List".
    void AddRowsToFavourites(const QList<qsizetype>& shownRows);

    // ChannelListReceiver
    void BeginChannelList(int channelCountHint) override;
    void AddChannelListRow(const QByteArray& row) override;
    void EndChannelList() override;
    void ChannelListRefused() override;

    // The tool bar is usable while logged in.
    void LoginCompleted();
    bool ToolBarEnabled() const { return toolBarEnabled_; }
    // The connection is gone: a fill under way ends with what arrived, the tool bar goes.
    void SessionEnded();
    // Ends a fill that heard nothing for kReplyTimeOutMs; a one-second timer calls it
    // while one waits (tests call it after moving their clock).
    void CheckTimeOut();

signals:
    // Busy, the gauge or the counts changed.
    void StateChanged();
    // The shown rows changed as a whole (a batch merged, a fill begun, a re-filter).
    void RowsReset();

private:
    enum class Phase { Idle, Requested, Filling, ReFiltering };

    // A shown row: its index into rows_, and its first eight bytes folded to lower case as
    // one number, which decides most comparisons without touching the row's text.
    struct Entry {
        quint64 prefix;
        int row;
    };
    Entry MakeEntry(int row) const;
    bool Less(const Entry& a, const Entry& b) const;
    void NoteReply();
    void StartBatchTimer();
    void MergePending();
    void RefilterSlice(quint64 generation);
    void Finish();
    void EndWaiting();
    void StopWaiting();
    QList<QByteArray> JoinableNames(const QList<qsizetype>& shownRows);

    StatusHistory& status_;
    ServerLineSender& sender_;
    Asker& asker_;
    FavouriteChannels& favourites_;
    const Hooks hooks_;
    ChannelListFilter filter_;

    std::vector<QByteArray> rows_; // the last exchange, arrival order
    std::vector<Entry> shown_;     // sorted
    std::vector<Entry> pending_;   // accepted, not yet sorted into shown_
    Phase phase_ = Phase::Idle;
    quint64 generation_ = 0;
    size_t refilterNext_ = 0;
    qint64 lastReplyMs_ = 0;
    int progress_ = 0;
    int progressMaximum_ = 0;
    int total_ = 0;
    int shownCount_ = 0;
    bool toolBarEnabled_ = false;
    QTimer batchTimer_;
    QTimer timeOutTimer_;
};

} // namespace norvu
