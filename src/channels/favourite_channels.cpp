/*
 * Keeps the favourite channel items in a list sorted by text ignoring case, and turns the page's
 * forms and selections into joins, an invite and status lines. Load sorts the whole list at once,
 * while Insert keeps it sorted one item at a time. Both announce the change through ItemsChanged,
 * so the page can either rebuild or insert a single row. Each add and join path first passes the
 * channel name through ChannelNameProblem, and Refuse turns any problem text into a status line
 * and a refusal. Joins go out through the callback given at construction; the invite goes straight
 * to the server line sender.
 */
#include "channels/favourite_channels.h"

#include "base/status_history.h"
#include "session/line_builders.h"
#include "session/server_line_sender.h"

#include <algorithm>

namespace norvu {

namespace {

// The one order shared by Load's sort and Insert's upper_bound. Both must use it, or the binary
// search in Insert would land in the wrong place.
bool LessIgnoringCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// Adds a leading '#' only when it is missing, so "ops" and "#ops" both become "#ops".
QString WithChannelMark(const QString& channel) {
    return channel.startsWith(QLatin1Char('#')) ? channel : QLatin1Char('#') + channel;
}

} // namespace

FavouriteChannels::FavouriteChannels(StatusHistory& status, ServerLineSender& sender,
                                     std::function<void(const QByteArray&)> joinChannel)
    : status_(status), sender_(sender), joinChannel_(std::move(joinChannel)) {}

void FavouriteChannels::Load(const QStringList& items) {
    items_ = items;
    // stable_sort keeps items that compare equal ignoring case, such as "#Ops" and "#ops", in the
    // order the settings gave them.
    std::stable_sort(items_.begin(), items_.end(), LessIgnoringCase);
    emit ItemsChanged(-1);
}

QString FavouriteChannels::ChannelOf(const QString& item) {
    // For "#ops  -  team" the first blank is at index 4, so the channel is "#ops". An item with no
    // blank is all channel.
    const qsizetype blank = item.indexOf(QLatin1Char(' '));
    return blank < 0 ? item : item.left(blank);
}

QString FavouriteChannels::ChannelNameProblem(const QString& channel) {
    // Returns at the first bad character. The message shows the trimmed name with BEL and NUL
    // turned into '?', so the status line prints no control bytes.
    for (QChar c : channel)
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QChar(7) || c == QChar(0))
            return QStringLiteral("A channel name cannot hold a blank, a comma or a control "
                                  "character: ") +
                   channel.trimmed()
                       .replace(QChar(7), QLatin1Char('?'))
                       .replace(QChar(0), QLatin1Char('?')) +
                   QLatin1Char('.');
    return {};
}

QString FavouriteChannels::PasswordProblem(const QString& password) {
    if (password.contains(QLatin1Char(' ')) || password.contains(QLatin1Char(',')))
        return QStringLiteral("A channel password cannot hold a blank or a comma.");
    return {};
}

// An empty problem text means accept. Otherwise the text becomes a status line and the caller gets
// true and stops.
bool FavouriteChannels::Refuse(const QString& problem) {
    if (problem.isEmpty())
        return false;
    status_.AddStatus(problem);
    return true;
}

void FavouriteChannels::Insert(const QString& item) {
    // After any equal text: the same item may be listed twice, the newer one below.
    const auto at = std::upper_bound(items_.begin(), items_.end(), item, LessIgnoringCase);
    // The row goes out with ItemsChanged so the page can insert just this one list row instead of
    // rebuilding the list.
    const int row = int(at - items_.begin());
    items_.insert(row, item);
    emit ItemsChanged(row);
}

bool FavouriteChannels::AddFromForm(const QString& channelField, const QString& descriptionField) {
    const QString channel = channelField.trimmed();
    const QString description = descriptionField.trimmed();
    // An empty channel is refused without a status line. The name check runs after trimming, so
    // only inner blanks are refused.
    if (channel.isEmpty() || Refuse(ChannelNameProblem(channel)))
        return false;
    const QString name = WithChannelMark(channel);
    // A description is joined with kSeparator, so "ops" with "team" becomes "#ops  -  team".
    // ChannelOf later cuts it at the first blank.
    Insert(description.isEmpty() ? name : name + kSeparator + description);
    return true;
}

bool FavouriteChannels::AddFavourite(const QString& channel) {
    // Takes the name as given: no trimming and no '#' added.
    if (channel.isEmpty() || Refuse(ChannelNameProblem(channel)))
        return false;
    Insert(channel);
    return true;
}

void FavouriteChannels::JoinFromForm(const QString& channelField, const QString& passwordField) {
    const QString channel = channelField.trimmed();
    const QString password = passwordField.trimmed();
    // A password alone would join "#" with it.
    if (channel.isEmpty() || Refuse(ChannelNameProblem(channel)) ||
        Refuse(PasswordProblem(password)))
        return;
    const QString name = WithChannelMark(channel);
    // Name and password each passed the blank and comma check, so the joined text, for example
    // "#ops key", holds at most one blank.
    joinChannel_((password.isEmpty() ? name : name + QLatin1Char(' ') + password).toUtf8());
}

void FavouriteChannels::Invite(const QString& nickField, const QString& channelField) {
    const QString nick = nickField.trimmed();
    const QString channel = channelField.trimmed();
    // There is no name check and no '#' here: the channel goes out as typed.
    if (nick.isEmpty() || channel.isEmpty())
        return;
    sender_.SendServerLine(lines::Invite(nick.toUtf8(), channel.toUtf8()), SendLane::User);
    status_.AddStatus(QStringLiteral("Invited ") + nick + QStringLiteral(" to ") + channel +
                      QLatin1Char('.'));
}

void FavouriteChannels::JoinItems(QList<int> rows) {
    // Sorting makes joins follow list order, whatever order the selection came in.
    std::sort(rows.begin(), rows.end());
    const QStringList items = items_; // a join must not change what is walked
    for (int row : rows) {
        if (row < 0 || row >= items.size())
            continue;
        const QString channel = ChannelOf(items.at(row));
        // Items read from the settings file were never checked.
        if (channel.isEmpty() || Refuse(ChannelNameProblem(channel)))
            continue;
        // Only the channel is passed on; a stored item carries no password.
        joinChannel_(channel.toUtf8());
    }
}

void FavouriteChannels::RemoveItems(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    // Duplicates are dropped, and rows are removed from the highest down, so each removal leaves
    // the lower rows still to be removed where they were. For example, rows {3, 1, 3} remove 3 and
    // then 1.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        if (*row >= 0 && *row < items_.size())
            items_.removeAt(*row);
    // Emits -1 even when nothing was removed, so the page always rebuilds.
    emit ItemsChanged(-1);
}

} // namespace norvu
