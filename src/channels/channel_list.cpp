/*
 * Runs the channel list through its phases. GetList sends LIST and waits (Requested), and the
 * receiver calls store rows and queue accepted ones in pending_ (Filling). The batch timer merges
 * pending_ into the sorted shown_, and Finish returns to Idle with a status line. ReFilter walks
 * the stored rows again in time-boxed slices queued on the event loop. Each begin, finish and
 * re-filter bumps generation_, so a queued slice from an earlier run returns without touching the
 * new one.
 */
#include "channels/channel_list.h"

#include "base/asker.h"
#include "base/guard.h"
#include "base/protocol_text.h"
#include "base/status_history.h"
#include "channels/favourite_channels.h"
#include "session/line_builders.h"
#include "session/server_line_sender.h"
#include "session/server_traits.h"

#include <QElapsedTimer>
#include <algorithm>

namespace norvu {

ChannelList::ChannelList(StatusHistory& status, ServerLineSender& sender, Asker& asker,
                         FavouriteChannels& favourites, Hooks hooks, QObject* parent)
    : QObject(parent), status_(status), sender_(sender), asker_(asker), favourites_(favourites),
      hooks_(std::move(hooks)) {
    // Single-shot and started only when idle, so further rows do not postpone it: a batch is
    // merged at most kBatchMs after its first row.
    batchTimer_.setSingleShot(true);
    batchTimer_.setInterval(kBatchMs);
    connect(&batchTimer_, &QTimer::timeout, this, [this] {
        Guarded([&] {
            MergePending();
            emit RowsReset();
            emit StateChanged();
        });
    });
    // This timer only polls; CheckTimeOut compares the hooks' clock with the last reply.
    timeOutTimer_.setInterval(1000);
    connect(&timeOutTimer_, &QTimer::timeout, this, [this] { Guarded([&] { CheckTimeOut(); }); });
}

void ChannelList::SetFilter(ChannelListFilter filter) {
    // Trimming turns a keyword of blanks into an empty one, which PassesFilter treats as matching
    // nothing while the keyword test is on.
    filter.keyword = filter.keyword.trimmed();
    filter_ = filter;
}

void ChannelList::GetList() {
    // A second request is ignored while a fill or re-filter is under way, so two exchanges never
    // interleave.
    if (Busy())
        return;
    // Only a server prefix containing "undernet", in any case, gets the user-count range sent in
    // the LIST line.
    const bool undernet = hooks_.serverPrefix().toLower().contains("undernet");
    sender_.SendServerLine(
        undernet ? lines::List(filter_.minUsers, filter_.maxUsers) : lines::List(), SendLane::User);
    phase_ = Phase::Requested;
    // The time-out clock starts at the request, so a server that never answers still times out.
    NoteReply();
    emit StateChanged();
}

void ChannelList::NoteReply() {
    lastReplyMs_ = hooks_.nowMs();
    // The timer is started only if it is not running, so each reply just moves lastReplyMs_.
    if (!timeOutTimer_.isActive())
        timeOutTimer_.start();
}

void ChannelList::StopWaiting() {
    timeOutTimer_.stop();
    batchTimer_.stop();
}

namespace {

quint8 LowerAscii(char c) {
    return quint8(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// Byte order with ASCII letters folded, a shorter text before its longer continuations.
int CompareFolded(const QByteArray& a, const QByteArray& b) {
    const qsizetype common = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const quint8 left = LowerAscii(a[i]);
        const quint8 right = LowerAscii(b[i]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

ChannelList::Entry ChannelList::MakeEntry(int row) const {
    // Padding with zero bytes keeps a shorter text first; equal prefixes fall back to the
    // whole texts.
    const QByteArray& text = rows_[size_t(row)];
    quint64 prefix = 0;
    // Eight bytes are folded big-endian: "#Ab" gives 0x2361620000000000 and "#a" gives
    // 0x2361000000000000, the smaller one, as CompareFolded also orders them.
    for (qsizetype i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < text.size() ? LowerAscii(text[i]) : 0);
    return Entry{prefix, row};
}

bool ChannelList::Less(const Entry& a, const Entry& b) const {
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    // With equal prefixes the whole texts decide; equal texts fall back to the row index, which is
    // arrival order, so the order is total.
    const int order = CompareFolded(rows_[size_t(a.row)], rows_[size_t(b.row)]);
    return order != 0 ? order < 0 : a.row < b.row;
}

void ChannelList::BeginChannelList(int channelCountHint) {
    ++generation_; // a re-filter under way stops
    // The old timers stop here, and NoteReply restarts the time-out for the new fill.
    StopWaiting();
    phase_ = Phase::Filling;
    NoteReply();
    rows_.clear();
    shown_.clear();
    pending_.clear();
    total_ = 0;
    shownCount_ = 0;
    progress_ = 0;
    // A negative hint counts as zero; the hint becomes the gauge's maximum.
    progressMaximum_ = qMax(0, channelCountHint);
    status_.AddStatus(QStringLiteral("Receiving Channel List..."));
    emit RowsReset();
    emit StateChanged();
}

void ChannelList::AddChannelListRow(const QByteArray& row) {
    // A row with no fill under way starts one implicitly and reuses the last hint as the gauge
    // maximum.
    if (phase_ != Phase::Filling)
        BeginChannelList(progressMaximum_);
    NoteReply();
    ++total_;
    // The gauge is capped at the hint: with a hint of 100 and 150 rows it stays at 100 while
    // total_ reads 150.
    progress_ = qMin(total_, progressMaximum_);
    if (rows_.size() >= kMaxStoredRows)
        return; // counted, so "N of M" tells that not all are shown
    rows_.push_back(row);
    if (PassesFilter(filter_, row)) {
        // The row joins shown_ only at the next merge, but shownCount_ counts it at once.
        pending_.push_back(MakeEntry(int(rows_.size() - 1)));
        ++shownCount_;
    }
    StartBatchTimer();
}

void ChannelList::StartBatchTimer() {
    if (!batchTimer_.isActive())
        batchTimer_.start();
}

// Every pending row arrived after every shown one, so a merge that takes the shown row
// first among equals keeps equal texts in arrival order.
void ChannelList::MergePending() {
    if (pending_.empty())
        return;
    const auto less = [this](const Entry& a, const Entry& b) { return Less(a, b); };
    // Only the new batch is sorted, then merged in a single pass, so each batch costs its own sort
    // plus one walk of shown_ rather than a full re-sort.
    std::sort(pending_.begin(), pending_.end(), less);
    std::vector<Entry> merged;
    merged.reserve(shown_.size() + pending_.size());
    std::merge(shown_.begin(), shown_.end(), pending_.begin(), pending_.end(),
               std::back_inserter(merged), less);
    shown_.swap(merged);
    pending_.clear();
}

void ChannelList::EndChannelList() {
    if (phase_ != Phase::Filling)
        BeginChannelList(progressMaximum_);
    Finish();
}

void ChannelList::Finish() {
    StopWaiting();
    // Bumping the generation here makes any RefilterSlice already queued return at its check.
    ++generation_;
    MergePending();
    phase_ = Phase::Idle;
    // The gauge reads full at the end even when fewer rows came than the hint.
    progress_ = progressMaximum_;
    status_.AddStatus(QStringLiteral("Channel List Ready (") + QString::number(shownCount_) +
                      QStringLiteral(" of ") + QString::number(total_) +
                      QStringLiteral(" Channels shown)."));
    emit RowsReset();
    emit StateChanged();
}

// A fill under way ends as a completed one; a request not yet answered leaves the list
// shown as it was (the server's reason, or the time-out, is the status line).
void ChannelList::EndWaiting() {
    if (phase_ == Phase::Filling) {
        Finish();
        return;
    }
    if (phase_ == Phase::Requested) {
        StopWaiting();
        phase_ = Phase::Idle;
    }
    emit StateChanged();
}

void ChannelList::ChannelListRefused() {
    EndWaiting();
}

void ChannelList::LoginCompleted() {
    toolBarEnabled_ = true;
    emit StateChanged();
}

void ChannelList::SessionEnded() {
    toolBarEnabled_ = false;
    EndWaiting();
}

void ChannelList::CheckTimeOut() {
    if (phase_ != Phase::Requested && phase_ != Phase::Filling)
        return;
    // The time is measured from the last reply, not from the request, so a fill that keeps sending
    // rows never times out.
    if (hooks_.nowMs() - lastReplyMs_ < kReplyTimeOutMs)
        return;
    status_.AddStatus(QStringLiteral("The server sent no channel list for 60 seconds."));
    EndWaiting();
}

void ChannelList::ReFilter() {
    if (Busy())
        return;
    phase_ = Phase::ReFiltering;
    // Each queued slice captures this generation; a later BeginChannelList or Finish changes
    // generation_, and the slice then stops.
    const quint64 generation = ++generation_;
    shown_.clear();
    pending_.clear();
    refilterNext_ = 0;
    total_ = int(rows_.size());
    shownCount_ = 0;
    progress_ = 0;
    // Progress here counts the stored rows examined, so the maximum is the number of stored rows.
    progressMaximum_ = total_;
    status_.AddStatus(QStringLiteral("Sorting Channel List..."));
    emit RowsReset();
    emit StateChanged();
    // A zero-delay shot returns to the event loop first, so the reset and the status line reach
    // the view before any filtering.
    QTimer::singleShot(0, this,
                       [this, generation] { Guarded([&] { RefilterSlice(generation); }); });
}

void ChannelList::RefilterSlice(quint64 generation) {
    if (generation != generation_ || phase_ != Phase::ReFiltering)
        return; // a new list took over
    QElapsedTimer slice;
    slice.start();
    while (refilterNext_ < rows_.size()) {
        if (PassesFilter(filter_, rows_[refilterNext_])) {
            pending_.push_back(MakeEntry(int(refilterNext_)));
            ++shownCount_;
        }
        ++refilterNext_;
        // The clock is read only at every 256th row, so a slice can run past kSliceMs by up to 255
        // rows of filtering.
        if ((refilterNext_ & 255) == 0 && slice.elapsed() >= kSliceMs)
            break;
    }
    progress_ = int(refilterNext_);
    if (refilterNext_ >= rows_.size()) {
        Finish();
        return;
    }
    emit StateChanged();
    QTimer::singleShot(0, this,
                       [this, generation] { Guarded([&] { RefilterSlice(generation); }); });
}

QList<QByteArray> ChannelList::JoinableNames(const QList<qsizetype>& shownRows) {
    QList<qsizetype> order = shownRows;
    std::sort(order.begin(), order.end());
    // Sorting and removing duplicates means each row is handled once and the names go out in list
    // order, whatever order the selection came in.
    order.erase(std::unique(order.begin(), order.end()), order.end());
    QList<QByteArray> names;
    int refused = 0;
    const ServerTraits& traits = hooks_.traits();
    for (qsizetype row : order) {
        // Indices outside the shown list are skipped and are not counted as refused.
        if (row < 0 || row >= ShownCount())
            continue;
        const std::optional<ChannelRow> parsed = ParseChannelRow(ShownRow(row));
        // "#a,0" would also join "0", which leaves every channel.
        if (parsed && traits.IsJoinableChannel(parsed->name))
            names.append(parsed->name);
        else
            ++refused;
    }
    if (refused > 0)
        status_.AddStatus(QString::number(refused) +
                          QStringLiteral(" of the selected names are no channel that can be "
                                         "joined; they were left out."));
    return names;
}

void ChannelList::JoinRows(const QList<qsizetype>& shownRows) {
    const QList<QByteArray> names = JoinableNames(shownRows);
    // names is captured by value, so the lambda still holds the list when the answer arrives after
    // this call has returned.
    const auto join = [this, names] {
        for (const QByteArray& name : names)
            sender_.SendServerLine(lines::Join(name), SendLane::User);
    };
    // Up to kJoinWithoutAsking names (20) are sent at once; 21 or more wait for a yes to the
    // question.
    if (names.size() <= kJoinWithoutAsking) {
        join();
        return;
    }
    Question question;
    question.text = QStringLiteral("Join ") + QString::number(names.size()) +
                    QStringLiteral(" channels? Their joins are sent before anything you type.");
    question.buttons = Question::Buttons::YesNo;
    asker_.Ask(question, [join](AnswerKind answer) {
        if (answer == AnswerKind::Yes)
            join();
    });
}

void ChannelList::AddRowsToFavourites(const QList<qsizetype>& shownRows) {
    // Only joinable names are added, each converted from protocol bytes by DecodeProtocolText.
    for (const QByteArray& name : JoinableNames(shownRows))
        favourites_.AddFavourite(DecodeProtocolText(name));
}

} // namespace norvu
