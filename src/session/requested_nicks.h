#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace norvu {

// The nicknames we asked the server for (NICK lines written) and that it has neither
// granted nor refused yet. Only such a nick joins the saved nickname list once granted: a
// rename the server forces on us is not the user's choice, and a server renaming us
// thousands of times must not fill the list.
class RequestedNicks {
public:
    // Requests kept; an older one is forgotten (its answer would come long ago).
    static constexpr qsizetype kMaxPending = 8;

    // A line written to the server: a NICK line is a request.
    void NoteSent(const QByteArray& line);
    // The server made nick ours: true when we had asked for it (ignoring case), which ends
    // the request.
    bool Take(const QByteArray& nick);
    // The server refused nick.
    void Forget(const QByteArray& nick) { Take(nick); }
    void Clear() { pending_.clear(); }
    bool Empty() const { return pending_.isEmpty(); }

private:
    QByteArrayList pending_;
};

} // namespace norvu
