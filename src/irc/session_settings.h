#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace norvu {

// What the session needs from the user's settings: identity, nicknames and the texts it
// sends on its own (quit, away). Loaded from norvu.ini at start-up, edited on the settings
// pages, saved at shut-down.
struct SessionSettings {
    QStringList nicks;
    QString currentNick;
    QString name;
    QString email;
    QString identd;
    QString quit;
    bool xquit = false;
    QString away;
    bool xaway = false;
    bool invisible = false;
    quint16 identPort = 113;
};

} // namespace norvu
