/*
 * Turns a parsed norvu.ini into the in-memory Settings and writes them back into the same IniFile,
 * and derives a first nickname from the login name. ReadSettings calls one reader per section,
 * each filling defaults for missing or out-of-range keys. WriteSettings updates keys in place but
 * erases and renumbers IGNORE, DISPLAY and CHANNELS. SettingsStore::Load must run ReadSettings
 * before ApplyFirstRunDefaults, because the defaults only fill what the file left empty; Save
 * writes into the IniFile kept from Load, so sections the program does not know survive.
 */
#include "app/settings.h"

#include "app/nickname_list.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <map>
#include <pwd.h>
#include <unistd.h>

namespace norvu {

namespace {

const QString kMisc = QStringLiteral("MISC");
const QString kScripts = QStringLiteral("SCRIPTS");
const QString kServers = QStringLiteral("servers");
const QString kSound = QStringLiteral("SOUND");
const QString kUser = QStringLiteral("user");
const QString kDcc = QStringLiteral("DCC");
const QString kIgnore = QStringLiteral("IGNORE");
const QString kNotify = QStringLiteral("NOTIFY");
const QString kDisplay = QStringLiteral("DISPLAY");
const QString kMessages = QStringLiteral("MESSAGES");
const QString kChannels = QStringLiteral("CHANNELS");
const QString kPrivateChat = QStringLiteral("PRIVATECHAT");

// Builds numbered key names, for example Key("recent", 3) gives "recent3".
QString Key(const char* prefix, int index) {
    return QLatin1String(prefix) + QString::number(index);
}

// Flags come in two readings: on only for "1", or on for anything but "0".
bool FlagIsOne(const IniFile& ini, const QString& section, const QString& key) {
    // A missing key reads as not "1", so the flag is off; "2" or "yes" are also off.
    return ini.ReadString(section, key) == QLatin1String("1");
}

bool FlagNotZero(const IniFile& ini, const QString& section, const QString& key) {
    // A missing key reads "0" and is off; any other text, even "yes" or "2", is on.
    return ini.ReadString(section, key, QStringLiteral("0")) != QLatin1String("0");
}

// Keeps a stored index only when it lies in 0..count-1: with count 8 and fallback 3, a stored 9 or
// -1 gives 3.
int ReadChoice(const IniFile& ini, const QString& section, const QString& key, int fallback,
               int count) {
    const int value = ini.ReadInteger(section, key, fallback);
    return value >= 0 && value < count ? value : fallback;
}

QString FlagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString FolderOr(const QString& value, const QString& fallback) {
    return value.isEmpty() ? fallback : value;
}

// Each event sound is stored as "flag,path". "1,ding.wav" turns the sound on with path "ding.wav".
// "1" with no comma is on with an empty path. A missing key reads "0," and is off. Only the first
// character is checked, so "10,x" counts as on.
void ReadSound(const IniFile& ini, const QString& programFolder, SoundSettings& sound) {
    sound.rPrivate = FlagNotZero(ini, kSound, "rprivate");
    sound.rAccept = FlagNotZero(ini, kSound, "raccept");
    for (int i = 0; i < kEventSoundCount; ++i) {
        const QString value = ini.ReadString(kSound, Key("s", i), QStringLiteral("0,"));
        EventSoundSetting& row = sound.eventSounds[i];
        row.on = value.startsWith(u'1');
        const qsizetype comma = value.indexOf(u',');
        row.path = comma < 0 ? QString() : value.mid(comma + 1).trimmed();
    }
    // Peers ask for files of this folder by name: the program folder itself would offer
    // them the settings file and the logs.
    sound.pDefaultSoundPath = FolderOr(ini.ReadString(kSound, "pdefaultsoundpath"),
                                       programFolder + QStringLiteral("sounds/"));
    // Both dialog folders fall back to the program folder itself; only the folder peers can name
    // files in gets its own subfolder.
    sound.pSoundDialogPath = FolderOr(ini.ReadString(kSound, "psounddialogpath"), programFolder);
    sound.soundDialogPath = FolderOr(ini.ReadString(kSound, "sounddialogpath"), programFolder);
}

// currentNick is the stored lastnick only when it is in the list, matched exactly and with case.
// Otherwise it is the list's first in NicknamePrecedes order. With an empty list it is the stored
// value or "Yournick", which ApplyFirstRunDefaults then replaces during Load.
void ReadUser(const IniFile& ini, SessionSettings& session) {
    // A list that grew past its bound (an older version kept every forced rename) is cut.
    session.nicks =
        SplitTerminatedList(ini.ReadString(kUser, "nicks")).mid(0, NicknameList::kMaxNicknames);
    const QString lastNick = ini.ReadString(kUser, "lastnick", QStringLiteral("Yournick"));
    const qsizetype index = session.nicks.indexOf(lastNick);
    if (index >= 0)
        session.currentNick = session.nicks.at(index);
    else if (!session.nicks.isEmpty()) // the first of the list as the user sees it, sorted
        session.currentNick =
            *std::min_element(session.nicks.cbegin(), session.nicks.cend(), NicknamePrecedes);
    else
        session.currentNick = lastNick;
    session.name = ini.ReadString(kUser, "name");
    session.email = ini.ReadString(kUser, "email");
    session.identd = ini.ReadString(kUser, "identd");
}

// Always returns ten entries, one per slot, so slot numbers stay fixed. An unused slot is an empty
// string. A used slot is label, host and port joined by QChar(1). A missing host or port reads as
// "empty".
QStringList ReadRecentSlots(const IniFile& ini) {
    QStringList entries;
    for (int i = 0; i < 10; ++i) {
        const QString label = ini.ReadString(kServers, Key("recent", i));
        if (label.isEmpty()) {
            entries << QString();
            continue;
        }
        const QString host = ini.ReadString(kServers, Key("recenthost", i), "empty");
        const QString port = ini.ReadString(kServers, Key("recentport", i), "empty");
        entries << label + QChar(1) + host + QChar(1) + port;
    }
    return entries;
}

void ReadIgnore(const IniFile& ini, IgnoreSettings& ignore) {
    ignore.ignoreTime = ReadChoice(ini, kIgnore, "ignoretime", 3, kIgnoreTimeChoices);
    ignore.floodProtection = FlagIsOne(ini, kIgnore, "floodprotection");
    // The line count is held to 1..100: a stored 0 gives 1, 500 gives 100.
    ignore.floodLines = std::clamp(ini.ReadInteger(kIgnore, "floodlines", 10), 1, 100);
    ignore.permanentEntries = NumberedValues(ini, kIgnore, "i", kMaxIgnoreEntriesRead - 1);
    // Blank entries are dropped so the list has no gaps; WriteSettings renumbers the rest from i0.
    ignore.permanentEntries.removeAll(QString());
}

void ReadNotify(const IniFile& ini, NotifySettings& notify) {
    // One character per column, in the order of shownColumns. Only a '0' hides a column, and a
    // short string leaves the rest shown. For example, "101" hides column 1 only.
    const QString limit = ini.ReadString(kNotify, "notifylimit", QStringLiteral("11111111"));
    for (int i = 0; i < kNotifyColumns; ++i)
        notify.shownColumns[i] = i >= limit.size() || limit.at(i) != u'0';
    // Empty parts are skipped, so "a,,b," gives two names.
    notify.notifies = ini.ReadString(kNotify, "notifies").split(u',', Qt::SkipEmptyParts);
}

void ReadDisplay(const IniFile& ini, DisplaySettings& display) {
    const int lastTheme = ini.ReadInteger(kDisplay, "lasttheme", 0);
    display.recentTheme = ini.ReadString(kDisplay, "recent", QStringLiteral("0"));
    // Theme keys are bare numbers "0" to lasttheme, hence the empty prefix.
    display.themeUses = NumberedValues(ini, kDisplay, QString(), lastTheme);
    display.themeUses.removeAll(QString());
}

// Quit and away texts and their switches go to SessionSettings; the other message texts go to
// MessageSettings.
void ReadMessages(const IniFile& ini, Settings& settings) {
    SessionSettings& session = settings.session;
    MessageSettings& messages = settings.messages;
    session.quit = ini.ReadString(kMessages, "quit");
    session.xquit = FlagIsOne(ini, kMessages, "xquit");
    messages.leave = ini.ReadString(kMessages, "leave");
    messages.xleave = FlagIsOne(ini, kMessages, "xleave");
    messages.time = ini.ReadString(kMessages, "time");
    messages.xtime = FlagIsOne(ini, kMessages, "xtime");
    messages.version = ini.ReadString(kMessages, "version");
    messages.xversion = FlagIsOne(ini, kMessages, "xversion");
    messages.ping = ini.ReadString(kMessages, "ping");
    messages.xping = FlagIsOne(ini, kMessages, "xping");
    session.away = ini.ReadString(kMessages, "away");
    session.xaway = FlagIsOne(ini, kMessages, "xaway");
}

QStringList ReadFavourites(const IniFile& ini) {
    bool ok = false;
    // A missing or non-numeric topfav leaves ok false.
    const int topFav = ini.ReadString(kChannels, "topfav").toInt(&ok);
    // Without a usable count, take whatever fav keys are there rather than lose them.
    return NumberedValues(ini, kChannels, "fav", ok ? topFav : std::numeric_limits<int>::max());
}

} // namespace

Settings ReadSettings(const IniFile& ini, const QString& programFolder) {
    Settings s;
    // Passing the struct's own value as the fallback keeps the built-in default when the key is
    // missing.
    s.misc.lastPoster = ini.ReadString(kMisc, "lastposter", s.misc.lastPoster);
    s.misc.usePoster = FlagIsOne(ini, kMisc, "useposter");
    s.scripts.scriptDisabled = FlagIsOne(ini, kScripts, "scriptdisabled");
    s.scripts.last = ini.ReadString(kScripts, "last", s.scripts.last);
    s.servers.serverListBookmark = ini.ReadInteger(kServers, "serverlistbookmark", 1);
    // Only a negative bookmark is replaced; 0 is kept.
    if (s.servers.serverListBookmark < 0)
        s.servers.serverListBookmark = 1;
    ReadSound(ini, programFolder, s.sound);
    // ReadUser has to run before ApplyFirstRunDefaults, which Load calls afterwards and which
    // looks at the nicknames and name read here.
    ReadUser(ini, s.session);
    s.misc.tileFrameColor = ini.ReadInteger(kMisc, "tileframecolor", 0);
    s.misc.autoLog = FlagNotZero(ini, kMisc, "autolog");
    // On unless switched off: a file from before the switch existed gets the notices.
    s.misc.desktopNotifications =
        ini.ReadString(kMisc, "desktopnotifications", QStringLiteral("1")) != QLatin1String("0");
    // Both DCC actions accept 0..2; an unknown chat action falls back to ignore, an unknown file
    // action to prompt.
    s.dcc.chatInboundAction = ReadChoice(ini, kDcc, "chatinboundaction", 0, 3);
    s.dcc.fileSaveFolder = FolderOr(ini.ReadString(kDcc, "filesavefolder"),
                                    programFolder + QStringLiteral("Received Files/"));
    s.dcc.fileInboundAction = ReadChoice(ini, kDcc, "fileinboundaction", 1, 3);
    s.servers.recentServers = ReadRecentSlots(ini);
    ReadIgnore(ini, s.ignore);
    ReadNotify(ini, s.notify);
    ReadDisplay(ini, s.display);
    ReadMessages(ini, s);
    s.favourites = ReadFavourites(ini);
    // These two switches live in the MESSAGES section, not in the sections of their structs.
    s.messages.joinOnInvite = FlagIsOne(ini, kMessages, "joinoninvite");
    s.session.invisible = FlagIsOne(ini, kMessages, "invisible");
    s.ignoreAllPrivateChat = FlagIsOne(ini, kPrivateChat, "ignoreall");
    return s;
}

void WriteSettings(const Settings& s, IniFile& ini) {
    ini.WriteString(kScripts, "scriptdisabled", FlagText(s.scripts.scriptDisabled));
    // Only a final ".sct" goes: "my.chat.sct" is the script "my.chat".
    QString last = s.scripts.last;
    if (last.endsWith(QLatin1String(".sct"), Qt::CaseInsensitive))
        last.chop(4);
    ini.WriteString(kScripts, "last", last);
    ini.WriteInteger(kServers, "serverlistbookmark", s.servers.serverListBookmark);
    ini.WriteInteger(kMisc, "tileframecolor", s.misc.tileFrameColor);
    ini.WriteString(kMisc, "lastposter", s.misc.lastPoster);
    ini.WriteString(kMisc, "useposter", FlagText(s.misc.usePoster));

    ini.WriteString(kSound, "raccept", FlagText(s.sound.rAccept));
    ini.WriteString(kSound, "rprivate", FlagText(s.sound.rPrivate));
    for (int i = 0; i < kEventSoundCount; ++i) {
        const EventSoundSetting& row = s.sound.eventSounds[i];
        // The path is trimmed on write as on read, so "1, a.wav " is stored as "1,a.wav".
        ini.WriteString(kSound, Key("s", i), FlagText(row.on) + u',' + row.path.trimmed());
    }
    ini.WriteString(kSound, "pdefaultsoundpath", s.sound.pDefaultSoundPath);
    ini.WriteString(kSound, "sounddialogpath", s.sound.soundDialogPath);
    ini.WriteString(kSound, "psounddialogpath", s.sound.pSoundDialogPath);

    ini.WriteString(kUser, "nicks", JoinTerminatedList(s.session.nicks));
    ini.WriteString(kUser, "lastnick", s.session.currentNick);
    ini.WriteString(kMisc, "autolog", FlagText(s.misc.autoLog));
    ini.WriteString(kMisc, "desktopnotifications", FlagText(s.misc.desktopNotifications));
    ini.WriteString(kUser, "name", s.session.name.trimmed());
    ini.WriteString(kUser, "email", s.session.email.trimmed());
    ini.WriteString(kUser, "identd", s.session.identd.trimmed());

    for (int i = 0; i < 10; ++i) {
        const QString slot = s.servers.recentServers.value(i);
        if (slot.isEmpty()) {
            // Deliberately written empty, although only used slots are meant to be
            // written: a list the user cleared would otherwise come back from the old
            // keys at the next start, against the user's evident wish. Its host and port
            // keys are never read while recent + i is empty.
            if (ini.HasKey(kServers, Key("recent", i)))
                ini.WriteString(kServers, Key("recent", i), QString());
            continue;
        }
        // The port takes every part after the host, rejoined. A slot holding more than two
        // QChar(1) separators therefore keeps its tail in recentport.
        const QStringList parts = slot.split(QChar(1));
        ini.WriteString(kServers, Key("recent", i), parts.value(0));
        ini.WriteString(kServers, Key("recenthost", i), parts.value(1));
        ini.WriteString(kServers, Key("recentport", i), parts.mid(2).join(QChar(1)));
    }

    // Erasing first removes keys of entries deleted since the read. The surviving entries are then
    // written as i0, i1 and so on with no gaps.
    ini.EraseSection(kIgnore);
    ini.WriteInteger(kIgnore, "ignoretime", s.ignore.ignoreTime);
    ini.WriteString(kIgnore, "floodprotection", FlagText(s.ignore.floodProtection));
    ini.WriteInteger(kIgnore, "floodlines", s.ignore.floodLines);
    for (int i = 0; i < s.ignore.permanentEntries.size(); ++i)
        ini.WriteString(kIgnore, Key("i", i), s.ignore.permanentEntries.at(i));

    ini.WriteString(kDcc, "filesavefolder", s.dcc.fileSaveFolder);
    ini.WriteInteger(kDcc, "fileinboundaction", s.dcc.fileInboundAction);
    ini.WriteInteger(kDcc, "chatinboundaction", s.dcc.chatInboundAction);

    // Rebuilds the string ReadNotify parses, for example "11111111" when every column is shown.
    QString limit;
    for (bool shown : s.notify.shownColumns)
        limit += shown ? u'1' : u'0';
    ini.WriteString(kNotify, "notifylimit", limit);
    ini.WriteString(kNotify, "notifies", s.notify.notifies.join(u','));

    ini.EraseSection(kDisplay);
    ini.WriteString(kDisplay, "recent", s.display.recentTheme);
    // lasttheme is the last index, not the count: three themes give 2, an empty list gives -1.
    ini.WriteInteger(kDisplay, "lasttheme", int(s.display.themeUses.size()) - 1);
    for (int i = 0; i < s.display.themeUses.size(); ++i)
        ini.WriteString(kDisplay, QString::number(i), s.display.themeUses.at(i));

    ini.WriteString(kMessages, "quit", s.session.quit);
    ini.WriteString(kMessages, "leave", s.messages.leave);
    ini.WriteString(kMessages, "time", s.messages.time);
    ini.WriteString(kMessages, "version", s.messages.version);
    ini.WriteString(kMessages, "ping", s.messages.ping);
    ini.WriteString(kMessages, "away", s.session.away);
    ini.WriteString(kMessages, "xquit", FlagText(s.session.xquit));
    ini.WriteString(kMessages, "xleave", FlagText(s.messages.xleave));
    ini.WriteString(kMessages, "xtime", FlagText(s.messages.xtime));
    ini.WriteString(kMessages, "xversion", FlagText(s.messages.xversion));
    ini.WriteString(kMessages, "xping", FlagText(s.messages.xping));
    ini.WriteString(kMessages, "xaway", FlagText(s.session.xaway));

    ini.EraseSection(kChannels);
    // Like lasttheme, topfav is the last index, so no favourites are written as -1.
    ini.WriteInteger(kChannels, "topfav", int(s.favourites.size()) - 1);
    for (int i = 0; i < s.favourites.size(); ++i)
        ini.WriteString(kChannels, Key("fav", i), s.favourites.at(i));

    ini.WriteString(kMessages, "joinoninvite", FlagText(s.messages.joinOnInvite));
    ini.WriteString(kMessages, "invisible", FlagText(s.session.invisible));
    ini.WriteString(kPrivateChat, "ignoreall", FlagText(s.ignoreAllPrivateChat));
}

// Removes every character outside the allowed set, including non-ASCII letters. Then leading
// digits and dashes are stripped and the result is cut to 16 characters. For example, "3-j.doe"
// becomes "3-jdoe" and then "jdoe". A name that ends up empty becomes "NorvuUser".
QString NicknameFromLoginName(const QString& loginName) {
    // Letters, digits and the specials servers accept; a digit or "-" may not lead.
    static const QRegularExpression notNickChar(QStringLiteral("[^A-Za-z0-9\\[\\]\\\\`_^{|}-]"));
    QString nick = loginName;
    nick.remove(notNickChar);
    while (!nick.isEmpty() && (nick.front().isDigit() || nick.front() == u'-'))
        nick.remove(0, 1);
    nick.truncate(16);
    return nick.isEmpty() ? QStringLiteral("NorvuUser") : nick;
}

QString CurrentLoginName() {
    // Takes the account name from the password database for the real user id; $USER is used only
    // when no entry or name is found.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

void ApplyFirstRunDefaults(Settings& settings, const QString& loginName) {
    SessionSettings& session = settings.session;
    // Only an empty list is filled, so a stored list and its current nickname are never touched
    // here.
    if (session.nicks.isEmpty()) {
        session.nicks << NicknameFromLoginName(loginName);
        session.currentNick = session.nicks.first();
    }
    // A name of only blanks counts as empty and takes the current nickname, which may have come
    // from the file.
    if (session.name.trimmed().isEmpty())
        session.name = session.currentNick;
}

void SettingsStore::Load(const QString& path, const QString& programFolder) {
    file_.Load(path); // a missing file reads as empty: every key takes its default
    values_ = ReadSettings(file_, programFolder);
    // The login name is looked up on every Load, even when the file already has nicknames and a
    // name.
    ApplyFirstRunDefaults(values_, CurrentLoginName());
}

bool SettingsStore::Save(const QString& path) {
    // file_ still holds everything Load read, so keys WriteSettings does not set keep their old
    // values.
    WriteSettings(values_, file_);
    if (file_.Save(path)) {
        lastError_.clear();
        return true;
    }
    // The error names the path so the user can see which file could not be written.
    lastError_ = QStringLiteral("Unable to write to %1").arg(path);
    return false;
}

} // namespace norvu
