#pragma once

#include "interfaces/notify_view.h"
#include "session/server_line_sender.h"

#include <QByteArrayList>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace norvu {

class Asker;
class DccChatOfferer;
class StatusHistory;

// The columns of a notify row, in the order the page shows them.
enum class NotifyColumn { Nick, Name, Address, Server, Idle, Ping, Time, Version, Channels };
inline constexpr int kNotifyColumnCount = 9;
inline constexpr int kNotifyDetailCount = kNotifyColumnCount - 1;

// One watched nick: as the user typed it (trimmed), whether it is on IRC, and what the radar
// found out about it, by column (Name ... Channels).
struct NotifyEntry {
    QString nick;
    bool online = false;
    std::array<QString, kNotifyDetailCount> details;

    const QString& Detail(NotifyColumn column) const { return details[int(column) - 1]; }
};

// The enabled state of the page's buttons for one selection.
struct NotifyButtons {
    bool add = false;
    bool edit = false;
    bool remove = false;
    bool refresh = false;
    bool dccChat = false;
    bool privateChat = false;
};

// The notify list: nicks to watch, asked about with ISON every other housekeeping tick in as
// few lines as hold them, arrivals and departures applied by the ISON answer (NotifyView),
// and the radar's answers written into the rows' columns.
class NotifyList : public QObject, public NotifyView {
    Q_OBJECT
public:
    // The user adds up to this many; a settings file may bring more.
    static constexpr int kMaxUserEntries = 29;
    // What one ISON line may hold, "ISON " included: the server takes 510 bytes.
    static constexpr qsizetype kMaxIsonLine = 510;
    // A round whose lines are still unanswered after this long is taken as lost (a line
    // dropped from a full background lane would otherwise stop the checks for good).
    static constexpr qint64 kRoundLostMs = 10 * 60 * 1000;
    // The toggles' order in the settings: address, channels, idle, name, ping, server,
    // time, version.
    static constexpr std::array<NotifyColumn, kNotifyDetailCount> kToggleColumns = {
        NotifyColumn::Address, NotifyColumn::Channels, NotifyColumn::Idle, NotifyColumn::Name,
        NotifyColumn::Ping,    NotifyColumn::Server,   NotifyColumn::Time, NotifyColumn::Version};

    struct Hooks {
        std::function<void(const QByteArray& nick)> startRadar;
        std::function<void(const QByteArray& nick)> requestPrivateChat;
        std::function<qint64()> nowMs; // a monotonic clock
    };

    NotifyList(StatusHistory& status, ServerLineSender& sender, Asker& asker,
               DccChatOfferer& dccChats, Hooks hooks, QObject* parent = nullptr);

    static QString ColumnTitle(NotifyColumn column);
    static QString ToggleText(NotifyColumn column); // "Show Address", ...
    // A nick that may go into ISON: no blanks, commas, control characters or wildcards.
    static bool IsIsonNick(const QByteArray& nick);
    // The fewest ISON lines (each within kMaxIsonLine) that hold the nicks whole, in order.
    static QByteArrayList IsonLines(const QByteArrayList& nicks);

    // --- settings
    // The saved nicks (split at ","), each trimmed; empty pieces are no rows.
    void Load(const QStringList& nicks, const std::array<bool, kNotifyDetailCount>& shown);
    QStringList Nicks() const;
    // In the settings' toggle order.
    std::array<bool, kNotifyDetailCount> ShownToggles() const;
    bool ColumnShown(NotifyColumn column) const;
    void SetColumnShown(NotifyColumn column, bool shown);

    // --- rows
    int Count() const { return int(entries_.size()); }
    const NotifyEntry& At(int row) const { return entries_.at(row); }
    NotifyButtons Buttons(int selectedRow) const;
    // "Add User": "NewNick" + the next number; returns its row.
    int AddUser();
    // "Edit User" ended with text: true when the nick changed. A nick listed already or
    // empty keeps the old one; one with a forbidden character also shows a warning.
    bool EditUser(int row, const QString& text);
    // "Delete User": the row to select afterwards (the last), -1 when none is left.
    int DeleteUser(int row);
    void RefreshUser(int row);
    void RequestPrivateChat(int row);
    void RequestDccChat(int row);

    // --- the checks
    // Login and every second housekeeping tick: ISON for the listed nicks, in the
    // background lane, unless the last round still waits for answers.
    void NotifyCheck();
    // The session ended: everybody offline, details emptied, the first-check mark set.
    void ResetNotifyEntries();
    bool RoundPending() const { return !unanswered_.isEmpty(); }

    // --- the radar's answers for a row's nick
    void TakeWhois(const QByteArray& nick, const QByteArray& fullName, const QByteArray& userHost,
                   const QByteArray& server, const QByteArray& idle, const QByteArray& channels);
    void TakeDetail(const QByteArray& nick, NotifyColumn column, const QByteArray& text);

    // --- NotifyView, for the ISON answer
    int RowCount() const override { return Count(); }
    QByteArray RowNick(int row) const override { return entries_.at(row).nick.toUtf8(); }
    bool RowOnline(int row) const override { return entries_.at(row).online; }
    void SetRowOnline(int row, bool online) override;
    void ClearRowDetails(int row) override;
    bool FirstCheckMark() const override { return firstCheck_; }
    void IsonLineAnswered(const QByteArray& asked) override;
    void Refresh() override;

signals:
    // Rows were added, removed or renamed; selectRow is the row to select (-1 none).
    void RowsChanged(int selectRow);
    // A row's mark or details changed.
    void RowChanged(int row);
    // The column widths are due again: at most once per event-loop turn, however many
    // answers came in it.
    void SizeColumns();
    void ColumnsShownChanged();

private:
    int FindRow(const QByteArray& nick) const;
    int Insert(NotifyEntry entry);
    void RequestSizing();
    qint64 Now() const;

    StatusHistory& status_;
    ServerLineSender& sender_;
    Asker& asker_;
    DccChatOfferer& dccChats_;
    const Hooks hooks_;
    QList<NotifyEntry> entries_; // sorted by nick, ignoring case
    std::array<bool, kNotifyColumnCount> shown_;
    bool firstCheck_ = true;
    QByteArrayList unanswered_; // the ISON lines of the last round still awaiting answers
    qint64 roundStartedMs_ = 0;
    bool sizingQueued_ = false;
};

} // namespace norvu
