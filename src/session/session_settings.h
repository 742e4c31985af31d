#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace norvu {

// What the session needs from the user's settings: identity, nicknames and the texts it
// sends on its own (quit, away). Loaded from norvu.ini at start-up (where the first-run
// defaults are applied), edited on the settings pages, saved at shut-down. The session
// changes currentNick while running.
struct SessionSettings {
    QStringList nicks;   // USER nicks, in list order
    QString currentNick; // USER lastnick: the nickname the user has or is asking for
    QString name;        // USER name: the full-name field of the USER line
    QString email;       // USER email: its part before "@" is the USER line's username
    QString identd;      // USER identd: the id the ident responder answers with
    QString quit;        // MESSAGES quit (entry-code placeholders allowed)
    bool xquit = false;
    QString away; // MESSAGES away (entry-code placeholders allowed)
    bool xaway = false;
    bool invisible = false;
    quint16 identPort = 113;  // configurable so tests need no privileges
    bool identEnabled = true; // off where no socket may be opened (fuzzing)
};

// Username of the USER line: the email setting up to any "@", or the nickname when that is
// empty, reduced to the characters servers accept, so an odd setting never breaks login.
QByteArray UserNameFor(const SessionSettings& settings);

// The nickname to log in with: the current one, else the list's first, else "norvu" (the
// settings apply the first-run rules; this only keeps an empty NICK line off the wire).
QString LoginNick(const SessionSettings& settings);

} // namespace norvu
