#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

namespace norvu {

class ServerLineSender;
class StatusHistory;

// The user's favourite channels: items "#chan" or "#chan  -  description", kept sorted by
// text ignoring case, joined, added to, removed, and the page's invite form. The list is
// the CHANNELS section of norvu.ini (topfav, fav + n).
class FavouriteChannels : public QObject {
    Q_OBJECT
public:
    // joinChannel: the chat registry's JoinChannel (refuses an open chat, else sends JOIN
    // and waits to show the chat).
    FavouriteChannels(StatusHistory& status, ServerLineSender& sender,
                      std::function<void(const QByteArray&)> joinChannel);

    static inline const QString kSeparator = QStringLiteral("  -  ");

    // Items as read from the settings, sorted (equal texts keep their order).
    void Load(const QStringList& items);
    const QStringList& Items() const { return items_; }
    // The item's channel: its text up to the first blank.
    static QString ChannelOf(const QString& item);

    // "Add to Favorites": a "#" is put in front of a name without one. False (with a status
    // line when the name is unusable) when nothing was added.
    bool AddFromForm(const QString& channel, const QString& description);
    // "Join": the channel with its password, if any.
    void JoinFromForm(const QString& channel, const QString& password);
    // "Invite": sends INVITE nick channel; the channel as typed.
    void Invite(const QString& nick, const QString& channel);
    // A bare channel name (the channel list's "Add Selected ..."); false when refused.
    bool AddFavourite(const QString& channel);
    // Double click and "Join Selected Channels": each item's channel, in list order.
    void JoinItems(QList<int> rows);
    // "Remove Selected Channels from List".
    void RemoveItems(QList<int> rows);

    // A channel name that would join or store something other than what the list shows
    // (a blank, comma, BEL or NUL); the status text for it, or empty when it is fine.
    static QString ChannelNameProblem(const QString& channel);
    static QString PasswordProblem(const QString& password);

signals:
    // The items changed; the row of the one inserted, or -1 for any other change.
    void ItemsChanged(int insertedRow);

private:
    void Insert(const QString& item);
    bool Refuse(const QString& problem);

    StatusHistory& status_;
    ServerLineSender& sender_;
    const std::function<void(const QByteArray&)> joinChannel_;
    QStringList items_;
};

} // namespace norvu
