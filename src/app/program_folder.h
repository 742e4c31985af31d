#pragma once

#include <QString>
#include <QStringList>

namespace norvu {

// What decides where the program folder is. Kept apart from the process so that the
// rules can be checked without touching the real environment.
struct ProgramFolderSources {
    QString homeOption;    // --home DIR, empty when not given
    QString homeVariable;  // $NORVU_HOME
    QString executableDir; // the folder holding the executable
    QString xdgDataHome;   // $XDG_DATA_HOME
    QString userHome;      // the user's home folder
};

// The sources of the running process (environment, executable folder, home folder).
ProgramFolderSources ProcessProgramFolderSources(const QString& homeOption);

// The program folder, absolute and ending in "/": --home, else $NORVU_HOME, else the
// executable's folder when it is writable and holds norvu.ini (a portable install), else
// $XDG_DATA_HOME/norvuirc/ (~/.local/share/norvuirc/ when that is unset or relative).
QString ChooseProgramFolder(const ProgramFolderSources& sources);

// The folders every program folder holds; missing ones are made at start-up.
const QStringList& ProgramSubfolders();

struct ProgramFolderResult {
    bool ok = false;
    bool seeded = false; // the folder was new and got the seed files
    QString error;       // why it failed, for the user
};

// The file in the program folder that lists, one relative path a line, every seed file
// the folder has had.
inline constexpr const char* kSeedRecordName = ".seeded";

// Makes the program folder usable: creates it and its subfolders when missing, and gives
// it each file of seedRoot it has never had (a new or empty folder gets them all; a later
// version's new themes or sounds reach an existing folder). What it had is kept in the
// seed record, so a file the user deleted stays deleted and no file of the user's is ever
// overwritten. Dot files of the seed are skipped.
ProgramFolderResult PrepareProgramFolder(const QString& folder,
                                         const QString& seedRoot = QStringLiteral(":/seed"));

} // namespace norvu
