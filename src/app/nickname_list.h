#pragma once

#include "session/own_nick_source.h"
#include "session/server_line_sender.h"
#include "session/session_settings.h"

#include <QObject>
#include <functional>
#include <optional>

namespace norvu {

// The nickname list of the "You" page over the session's settings: a sorted list (the one
// the session walks for the next nickname), the current nickname, and ChangeNick.
// The nickname list's order: ignoring case, and otherwise as the names stand.
bool NicknamePrecedes(const QString& a, const QString& b);

class NicknameList : public QObject {
    Q_OBJECT
public:
    // Names the list holds; it is saved in norvu.ini and read back at start.
    static constexpr qsizetype kMaxNicknames = 100;

    struct Hooks {
        std::function<bool()> isConnected;
        std::function<void(const QString& text)> addStatus;
    };

    NicknameList(SessionSettings& settings, ServerLineSender& sender, const OwnNickSource& ownNick,
                 Hooks hooks, QObject* parent = nullptr);

    const QStringList& Nicks() const { return settings_.nicks; }
    QString CurrentNick() const { return settings_.currentNick; }
    QString PanelText() const { return QStringLiteral("Your Nickname is: ") + CurrentNick(); }

    // "Add Nickname", and a nickname the server granted us on our asking: the trimmed
    // text, unless it is blank, listed already or the list is full. Returns its row or -1.
    int Add(const QString& text);
    // "Delete Nickname": removes the given rows, but never the last nickname left; then
    // changes to the current nickname (or the first one when it went). Returns the row to
    // select afterwards.
    int Delete(QList<int> rows);
    // Not connected: the nickname changes at once. Connected: the server is asked.
    void ChangeNick(const QString& nick);
    // Imported nicknames: they replace the list (the first becomes the current nickname, asked
    // of the server while connected), or with replace false are only added.
    void Import(const QStringList& nicks, bool replace);
    // Imported identity fields; a missing one stays as it is.
    void ImportIdentity(const std::optional<QString>& name, const std::optional<QString>& email,
                        const std::optional<QString>& ident);
    // The settings were read: the list and the nickname are shown afresh.
    void Refresh();
    // The session changed the nickname (the server named us).
    void ShowCurrentNick() { emit CurrentNickChanged(PanelText()); }
    // The "Invisible." option: asks for the user mode at once (sent only while connected).
    void SetInvisible(bool on);
    bool Invisible() const { return settings_.invisible; }

signals:
    // The whole list changed (read, rows deleted).
    void NicksChanged();
    // One name was added at row; the rest kept their order.
    void NickInserted(int row);
    void CurrentNickChanged(const QString& panelText);
    // Name, e-mail or ident were set from outside the page.
    void IdentityChanged();

private:
    void Sort();

    SessionSettings& settings_;
    ServerLineSender& sender_;
    const OwnNickSource& ownNick_;
    const Hooks hooks_;
};

} // namespace norvu
