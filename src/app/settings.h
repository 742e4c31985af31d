#pragma once

#include "base/ini_file.h"
#include "session/session_settings.h"

#include <QString>
#include <QStringList>
#include <array>

namespace norvu {

// Every setting of norvu.ini in its in-memory form. The file is read once at start-up and
// written once at shut-down; in between the subsystems keep their settings here (or in
// their own lists, copied back before the save).

struct MiscSettings {
    QString lastPoster = QStringLiteral("fl2xfvc.dcm");
    bool usePoster = false; // "Don't use a Poster"
    int tileFrameColor = 0;
    bool autoLog = false;
    bool desktopNotifications = true; // notices on the desktop while the window is behind
};

struct ScriptSettings {
    bool scriptDisabled = false;
    QString last = QStringLiteral("0dsae");
};

struct ServerSettings {
    int serverListBookmark = 1;
    QStringList recentServers; // ten slots, see RecentServers
};

struct EventSoundSetting {
    bool on = false;
    QString path;
};

inline constexpr int kEventSoundCount = 35;

struct SoundSettings {
    bool rPrivate = false;
    bool rAccept = false;
    std::array<EventSoundSetting, kEventSoundCount> eventSounds;
    QString pDefaultSoundPath; // SlashSoundFolder
    QString pSoundDialogPath;  // PlaySoundDialogFolder
    QString soundDialogPath;   // EventSoundDialogFolder
};

struct DccSettings {
    int chatInboundAction = 0; // 0 ignore, 1 accept, 2 prompt
    QString fileSaveFolder;    // ReceivedFilesFolder
    // 0 get, 1 prompt, 2 ignore; files from strangers are not written unasked by default
    int fileInboundAction = 1;
};

inline constexpr int kIgnoreTimeChoices = 8;
inline constexpr int kMaxIgnoreEntriesRead = 500;

struct IgnoreSettings {
    int ignoreTime = 3; // index of "10 minutes"
    bool floodProtection = false;
    int floodLines = 10;
    QStringList permanentEntries;
};

inline constexpr int kNotifyColumns = 8;

struct NotifySettings {
    // address, channels, idle, name, ping, server, time, version
    std::array<bool, kNotifyColumns> shownColumns{true, true, true, true, true, true, true, true};
    QStringList notifies;
};

struct DisplaySettings {
    QString recentTheme = QStringLiteral("0");
    QStringList themeUses;
};

// The message texts that the session does not send itself (quit and away live in
// SessionSettings) and the other switches of the "Messages" page.
struct MessageSettings {
    QString leave;
    bool xleave = false;
    QString time;
    bool xtime = false;
    QString version;
    bool xversion = false;
    QString ping;
    bool xping = false;
    bool joinOnInvite = false;
};

struct Settings {
    MiscSettings misc;
    ScriptSettings scripts;
    ServerSettings servers;
    SoundSettings sound;
    SessionSettings session; // USER section, quit, away, invisible
    DccSettings dcc;
    IgnoreSettings ignore;
    NotifySettings notify;
    DisplaySettings display;
    MessageSettings messages;
    QStringList favourites;
    bool ignoreAllPrivateChat = false;
};

// Reads every key from a parsed norvu.ini. programFolder ends in "/" and fills the empty
// folder settings.
Settings ReadSettings(const IniFile& ini, const QString& programFolder);

// Writes every key into ini in the order of the shut-down. Keys the program does not
// know stay as they were; IGNORE, DISPLAY and CHANNELS are rebuilt from scratch.
void WriteSettings(const Settings& settings, IniFile& ini);

// First run (or a hand-edited file): an empty nickname list gets one nickname made from
// the login name, an empty full name becomes the current nickname.
void ApplyFirstRunDefaults(Settings& settings, const QString& loginName);
QString NicknameFromLoginName(const QString& loginName);
QString CurrentLoginName();

// norvu.ini as a whole: read at start-up, written at shut-down, with every section and
// key the program does not know kept as it was read.
class SettingsStore {
public:
    // A missing or unreadable file gives the defaults. Applies the first-run rules.
    void Load(const QString& path, const QString& programFolder);
    // Atomic: a failed write leaves the old file as it was and sets LastError().
    bool Save(const QString& path);

    Settings& Values() { return values_; }
    const Settings& Values() const { return values_; }
    const QString& LastError() const { return lastError_; }

private:
    IniFile file_;
    Settings values_;
    QString lastError_;
};

} // namespace norvu
