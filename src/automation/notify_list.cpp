/*
 * Keeps the notify list: nicks the user typed, sorted ignoring case, each with an online flag and
 * a row of detail strings, plus which columns are shown. NotifyCheck packs the askable nicks into
 * ISON lines, sends them on the background lane and remembers them as unanswered. IsonLineAnswered
 * strikes each answered line off, and the first round ends when none is left. Whois and
 * single-detail answers find their row by nick and fill its details. Each change to rows or
 * columns emits a signal for the view and queues at most one SizeColumns per event-loop turn
 * through RequestSizing.
 */
#include "automation/notify_list.h"

#include "base/asker.h"
#include "base/case_folding.h"
#include "base/guard.h"
#include "base/monotonic_clock.h"
#include "base/protocol_text.h"
#include "interfaces/dcc_chat_offerer.h"
#include "session/line_builders.h"

#include <QRegularExpression>
#include <algorithm>

namespace norvu {

namespace {

// The characters the edit refuses in a nick, in the order the warning lists them.
const QString kForbiddenNickCharacters = QStringLiteral(":;'\" ,.<>~!@#$%&*()+-");

// Indexed by the NotifyColumn value, so the order must follow the enum; Nick is column 0, which is
// why the details array is read at column minus one.
constexpr const char* kColumnTitles[kNotifyColumnCount] = {
    "NickName", "Name", "Address", "Server", "Idle", "Ping", "Time", "Version", "Channels"};

// Compares ignoring case first; nicks equal ignoring case fall back to the case-sensitive order,
// so "Bob" sorts before "bob" and the order is total.
bool NickPrecedes(const NotifyEntry& a, const NotifyEntry& b) {
    const int folded = QString::compare(a.nick, b.nick, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.nick < b.nick;
}

// An empty field from the server shows the fallback text instead of a blank cell.
QString OrNotAvailable(const QByteArray& text, const char* instead) {
    return text.isEmpty() ? QString::fromLatin1(instead) : DecodeProtocolText(text);
}

} // namespace

NotifyList::NotifyList(StatusHistory& status, ServerLineSender& sender, Asker& asker,
                       DccChatOfferer& dccChats, Hooks hooks, QObject* parent)
    : QObject(parent), status_(status), sender_(sender), asker_(asker), dccChats_(dccChats),
      hooks_(std::move(hooks)) {
    // Every column starts out shown until Load applies the stored toggles.
    shown_.fill(true);
}

QString NotifyList::ColumnTitle(NotifyColumn column) {
    return QString::fromLatin1(kColumnTitles[int(column)]);
}

QString NotifyList::ToggleText(NotifyColumn column) {
    return QStringLiteral("Show ") + ColumnTitle(column);
}

bool NotifyList::IsIsonNick(const QByteArray& nick) {
    // Five bytes are kept for "ISON " so that a single nick on its own always fits within
    // kMaxIsonLine.
    if (nick.isEmpty() || nick.size() > kMaxIsonLine - 5)
        return false;
    return std::none_of(nick.begin(), nick.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Refuses control bytes, space, DEL, comma, colon and the mask characters, so each nick
        // goes out as one plain ISON parameter.
        return byte <= 0x20 || byte == 0x7F || c == ',' || c == ':' || c == '!' || c == '@' ||
               c == '*' || c == '?';
    });
}

QByteArrayList NotifyList::IsonLines(const QByteArrayList& nicks) {
    // In list order, each line filled before the next begins: with the order kept, no
    // packing takes fewer lines.
    QByteArrayList lines;
    QByteArrayList current;
    // Counts the line without its terminator: "ISON", then one space plus the nick for each nick
    // added.
    qsizetype size = 4; // "ISON"
    for (const QByteArray& nick : nicks) {
        // A nick that would push the line past kMaxIsonLine closes the current line and starts the
        // next one; the first nick of a line is always taken.
        if (!current.isEmpty() && size + 1 + nick.size() > kMaxIsonLine) {
            lines.append(lines::Ison(current));
            current.clear();
            size = 4;
        }
        current.append(nick);
        size += 1 + nick.size();
    }
    if (!current.isEmpty())
        lines.append(lines::Ison(current));
    return lines;
}

// --- settings

void NotifyList::Load(const QStringList& nicks, const std::array<bool, kNotifyDetailCount>& shown) {
    for (int i = 0; i < kNotifyDetailCount; ++i)
        shown_[int(kToggleColumns[i])] = shown[i];
    // Nick can never be hidden, whatever the stored toggles say.
    shown_[int(NotifyColumn::Nick)] = true;
    entries_.clear();
    for (const QString& piece : nicks) {
        // Trimmed, so no blank reaches ISON; kept whatever else it holds, so nothing the
        // user typed is lost (only valid nicks are asked about).
        const QString nick = piece.trimmed();
        if (!nick.isEmpty())
            entries_.append(NotifyEntry{nick, false, {}});
    }
    // Stable, so duplicates kept from the settings stay in their stored order.
    std::stable_sort(entries_.begin(), entries_.end(), NickPrecedes);
    emit ColumnsShownChanged();
    emit RowsChanged(entries_.isEmpty() ? -1 : 0);
    RequestSizing();
}

QStringList NotifyList::Nicks() const {
    QStringList nicks;
    for (const NotifyEntry& entry : entries_)
        nicks.append(entry.nick);
    return nicks;
}

std::array<bool, kNotifyDetailCount> NotifyList::ShownToggles() const {
    std::array<bool, kNotifyDetailCount> toggles{};
    for (int i = 0; i < kNotifyDetailCount; ++i)
        toggles[i] = shown_[int(kToggleColumns[i])];
    return toggles;
}

bool NotifyList::ColumnShown(NotifyColumn column) const {
    return shown_[int(column)];
}

void NotifyList::SetColumnShown(NotifyColumn column, bool shown) {
    if (column == NotifyColumn::Nick || shown_[int(column)] == shown)
        return;
    shown_[int(column)] = shown;
    emit ColumnsShownChanged();
    RequestSizing();
}

// --- rows

NotifyButtons NotifyList::Buttons(int selectedRow) const {
    NotifyButtons buttons;
    // Add is enabled only while the list holds fewer than kMaxUserEntries rows.
    buttons.add = Count() < kMaxUserEntries;
    if (selectedRow < 0 || selectedRow >= Count())
        return buttons;
    buttons.edit = buttons.remove = true;
    const bool online = entries_.at(selectedRow).online;
    // Refresh, DCC chat and private chat are enabled only while the selected user is online.
    buttons.refresh = buttons.dccChat = buttons.privateChat = online;
    return buttons;
}

int NotifyList::AddUser() {
    static const QRegularExpression numbered(QStringLiteral("^newnick(\\d{1,3})$"),
                                             QRegularExpression::CaseInsensitiveOption);
    int highest = 0;
    for (const NotifyEntry& entry : entries_) {
        const QRegularExpressionMatch match = numbered.match(entry.nick);
        if (match.hasMatch()) {
            const int k = match.captured(1).toInt();
            // Numbers above 100 are ignored. For example, rows "NewNick1", "newnick3" and
            // "NewNick500" give "NewNick4".
            if (k <= 100)
                highest = std::max(highest, k);
        }
    }
    NotifyEntry entry;
    entry.nick = QStringLiteral("NewNick") + QString::number(highest + 1);
    const int row = Insert(std::move(entry));
    emit RowsChanged(row);
    RequestSizing();
    return row;
}

bool NotifyList::EditUser(int row, const QString& text) {
    if (row < 0 || row >= Count())
        return false;
    const QString nick = text.trimmed();
    if (nick.isEmpty())
        return false;
    // The row being edited is checked too, so an edit that only changes the case of its own nick
    // is refused.
    const bool listed = std::any_of(entries_.begin(), entries_.end(), [&](const NotifyEntry& e) {
        return QString::compare(e.nick, nick, Qt::CaseInsensitive) == 0;
    });
    if (listed)
        return false;
    if (std::any_of(nick.begin(), nick.end(),
                    [](QChar c) { return kForbiddenNickCharacters.contains(c); })) {
        Question warning;
        warning.text = QStringLiteral("Cannot use the following characters in a Nickname: \r\n") +
                       kForbiddenNickCharacters;
        warning.warning = true;
        // The warning's answer is not used; the edit is simply refused.
        asker_.Ask(warning, [](AnswerKind) {});
        return false;
    }
    // The entry is taken out and inserted again so it moves to its sorted place; the returned row
    // may differ from row.
    NotifyEntry entry = entries_.takeAt(row);
    entry.nick = nick;
    const int at = Insert(std::move(entry));
    emit RowsChanged(at);
    RequestSizing();
    return true;
}

int NotifyList::DeleteUser(int row) {
    if (row < 0 || row >= Count())
        return Count() - 1;
    entries_.removeAt(row);
    // Selection moves to the last row, or -1 when the list is empty; an out-of-range row gets the
    // same value back without any change.
    const int select = Count() - 1;
    emit RowsChanged(select);
    RequestSizing();
    return select;
}

void NotifyList::RefreshUser(int row) {
    if (row < 0 || row >= Count())
        return;
    // Cleared before the radar asks again, so old details do not show while the new answers
    // arrive.
    ClearRowDetails(row);
    if (hooks_.startRadar)
        hooks_.startRadar(entries_.at(row).nick.toUtf8());
    emit RowChanged(row);
}

void NotifyList::RequestPrivateChat(int row) {
    if (row >= 0 && row < Count() && hooks_.requestPrivateChat)
        hooks_.requestPrivateChat(entries_.at(row).nick.toUtf8());
}

void NotifyList::RequestDccChat(int row) {
    if (row >= 0 && row < Count())
        dccChats_.OfferDccChat(entries_.at(row).nick.toUtf8(), false);
}

// --- the checks

void NotifyList::NotifyCheck() {
    if (!unanswered_.isEmpty()) {
        // A round is still outstanding: nothing is sent until kRoundLostMs has passed since it
        // began, and then the round counts as lost.
        if (Now() - roundStartedMs_ < kRoundLostMs)
            return; // asking again would only pile up lines behind the unanswered ones
        unanswered_.clear();
    }
    QByteArrayList nicks;
    for (const NotifyEntry& entry : entries_) {
        const QByteArray nick = entry.nick.toUtf8();
        // Nicks that cannot be asked stay in the list but are left out of ISON.
        if (IsIsonNick(nick))
            nicks.append(nick);
    }
    if (nicks.isEmpty())
        return;
    // The exact lines sent are kept so that IsonLineAnswered can strike each one off by its text.
    unanswered_ = IsonLines(nicks);
    roundStartedMs_ = Now();
    for (const QByteArray& line : std::as_const(unanswered_))
        sender_.SendServerLine(line, SendLane::Background);
}

void NotifyList::ResetNotifyEntries() {
    for (NotifyEntry& entry : entries_) {
        entry.online = false;
        entry.details.fill(QString());
    }
    // The next completed round counts as the first again, so users already online are treated as
    // present rather than arriving.
    firstCheck_ = true;
    unanswered_.clear();
    Refresh();
}

// --- the radar

void NotifyList::TakeWhois(const QByteArray& nick, const QByteArray& fullName,
                           const QByteArray& userHost, const QByteArray& server,
                           const QByteArray& idle, const QByteArray& channels) {
    const int row = FindRow(nick);
    if (row < 0)
        return;
    // Detail slots are shifted by one because the Nick column has no slot.
    auto& details = entries_[row].details;
    details[int(NotifyColumn::Name) - 1] = OrNotAvailable(fullName, "N/A");
    details[int(NotifyColumn::Address) - 1] = OrNotAvailable(userHost, "N/A");
    details[int(NotifyColumn::Server) - 1] = OrNotAvailable(server, "N/A");
    details[int(NotifyColumn::Idle) - 1] = OrNotAvailable(idle, "N/A");
    // An empty channel list reads "None" rather than "N/A".
    details[int(NotifyColumn::Channels) - 1] = OrNotAvailable(channels, "None");
    emit RowChanged(row);
    RequestSizing();
}

void NotifyList::TakeDetail(const QByteArray& nick, NotifyColumn column, const QByteArray& text) {
    const int row = FindRow(nick);
    // An unknown nick, or the Nick column, which has no detail slot, leaves everything unchanged.
    if (row < 0 || column == NotifyColumn::Nick)
        return;
    entries_[row].details[int(column) - 1] = DecodeProtocolText(text);
    emit RowChanged(row);
    RequestSizing();
}

// --- NotifyView

void NotifyList::SetRowOnline(int row, bool online) {
    // No range check here: row must be a valid index.
    entries_[row].online = online;
}

void NotifyList::ClearRowDetails(int row) {
    entries_[row].details.fill(QString());
}

// The first check is one round, however many lines it took: users found by its second line
// are already on IRC, not arriving.
void NotifyList::IsonLineAnswered(const QByteArray& asked) {
    // A line that is not in the list changes nothing, but an empty list still ends the first
    // round.
    const qsizetype at = unanswered_.indexOf(asked);
    if (at >= 0)
        unanswered_.removeAt(at);
    if (unanswered_.isEmpty())
        firstCheck_ = false;
}

void NotifyList::Refresh() {
    emit RowsChanged(-2);
    RequestSizing();
}

int NotifyList::FindRow(const QByteArray& nick) const {
    // The match ignores case, so any case of a listed nick finds its row; the first match wins.
    const QString wanted = DecodeProtocolText(nick);
    for (int row = 0; row < Count(); ++row)
        if (QString::compare(entries_.at(row).nick, wanted, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

int NotifyList::Insert(NotifyEntry entry) {
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, NickPrecedes);
    const int row = int(at - entries_.begin());
    entries_.insert(row, std::move(entry));
    return row;
}

// Answers come in bursts (every arrival's whois, ping, version, time): measuring every
// column of every row after each would cost rows x columns x answers.
void NotifyList::RequestSizing() {
    // Requests made before the queued call runs fold into one SizeColumns.
    if (sizingQueued_)
        return;
    sizingQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            Guarded([this] {
                // Reset before emitting, so a request made while SizeColumns is being handled
                // queues a new pass.
                sizingQueued_ = false;
                emit SizeColumns();
            });
        },
        Qt::QueuedConnection);
}

qint64 NotifyList::Now() const {
    // The injected clock is used when set; otherwise the monotonic clock is used.
    return hooks_.nowMs ? hooks_.nowMs() : MonotonicMs();
}

} // namespace norvu
