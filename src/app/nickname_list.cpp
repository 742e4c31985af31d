/*
 * Keeps the settings' nickname list sorted by NicknamePrecedes and keeps it within kMaxNicknames.
 * Adding, deleting and importing names all edit the list in place, then signal the change. The
 * current nickname is set directly while offline; while connected, ChangeNick only sends a NICK
 * line and leaves currentNick for the session to update.
 */
#include "app/nickname_list.h"

#include "session/line_builders.h"

#include <algorithm>

namespace norvu {

NicknameList::NicknameList(SessionSettings& settings, ServerLineSender& sender,
                           const OwnNickSource& ownNick, Hooks hooks, QObject* parent)
    : QObject(parent), settings_(settings), sender_(sender), ownNick_(ownNick),
      hooks_(std::move(hooks)) {
    // Add's binary search needs the list already sorted, including a list just read from the
    // settings.
    Sort();
}

bool NicknamePrecedes(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

void NicknameList::Sort() {
    std::stable_sort(settings_.nicks.begin(), settings_.nicks.end(), NicknamePrecedes);
}

int NicknameList::Add(const QString& text) {
    const QString nick = text.trimmed();
    if (nick.isEmpty())
        return -1;
    // A second copy would make the next-nickname walk try the same name twice.
    const qsizetype listed = settings_.nicks.indexOf(nick);
    if (listed >= 0)
        return int(listed);
    if (settings_.nicks.size() >= kMaxNicknames) {
        if (hooks_.addStatus)
            hooks_.addStatus(QStringLiteral("The Nickname list is full: ") + nick +
                             QStringLiteral(" was not added."));
        return -1;
    }
    // Inserted in place, after the names it sorts equal to, as a stable sort would put it.
    const auto at =
        std::upper_bound(settings_.nicks.begin(), settings_.nicks.end(), nick, NicknamePrecedes);
    const int row = int(at - settings_.nicks.begin());
    settings_.nicks.insert(row, nick);
    emit NickInserted(row);
    return row;
}

int NicknameList::Delete(QList<int> rows) {
    // Rows are removed from the highest down, so each removal leaves the lower rows still to
    // remove at their indexes.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    bool removed = false;
    for (int row : rows) {
        // Once a single name is left, the remaining rows are not removed.
        if (settings_.nicks.size() <= 1)
            break;
        if (row < 0 || row >= settings_.nicks.size())
            continue;
        settings_.nicks.removeAt(row);
        removed = true;
    }
    if (removed)
        emit NicksChanged();
    if (settings_.nicks.isEmpty())
        return -1;
    // If the current nickname was deleted, the first remaining name is taken as the current one.
    const qsizetype current = settings_.nicks.indexOf(settings_.currentNick);
    const int selected = current >= 0 ? int(current) : 0;
    ChangeNick(settings_.nicks.at(selected));
    return selected;
}

void NicknameList::ChangeNick(const QString& nick) {
    if (!(hooks_.isConnected && hooks_.isConnected())) {
        settings_.currentNick = nick;
        emit CurrentNickChanged(PanelText());
        return;
    }
    if (nick == settings_.currentNick)
        return;
    // While connected, currentNick stays as it is until the server's answer reaches the session.
    sender_.SendServerLine(lines::Nick(nick.toUtf8()), SendLane::User);
    if (hooks_.addStatus)
        hooks_.addStatus(QStringLiteral("Trying to your change Nickname to ") + nick +
                         QStringLiteral("."));
}

void NicknameList::Import(const QStringList& nicks, bool replace) {
    if (nicks.isEmpty())
        return;
    if (!replace) {
        for (const QString& nick : nicks)
            Add(nick);
        return;
    }
    // Names beyond kMaxNicknames are dropped. The current nickname becomes the first name as
    // imported, not the first name after sorting.
    settings_.nicks = nicks.mid(0, kMaxNicknames);
    Sort();
    emit NicksChanged();
    ChangeNick(nicks.front());
}

void NicknameList::ImportIdentity(const std::optional<QString>& name,
                                  const std::optional<QString>& email,
                                  const std::optional<QString>& ident) {
    if (name)
        settings_.name = *name;
    if (email)
        settings_.email = *email;
    if (ident)
        settings_.identd = *ident;
    // Emitted even when all three fields are missing.
    emit IdentityChanged();
}

void NicknameList::SetInvisible(bool on) {
    settings_.invisible = on;
    // The nick as the server knows it: one that is not UTF-8 would name somebody else.
    sender_.SendServerLine(lines::Mode(ownNick_.OwnNick(), on ? "+i" : "-i"), SendLane::User);
}

void NicknameList::Refresh() {
    Sort();
    emit NicksChanged();
    emit CurrentNickChanged(PanelText());
}

} // namespace norvu
