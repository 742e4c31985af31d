/*
 * Tests of reading, writing and saving norvu.ini through ReadSettings, WriteSettings and
 * SettingsStore. Read parses a text and reads it against the fixed folder /prog/, and the
 * folder-based defaults are checked against that folder. StartupCases runs a table of ini texts,
 * each with its own checks, under SCOPED_TRACE so a failure names its case. A table of every
 * stored setting, built by Stored from a setter and a Show printer, drives a write into an empty
 * file and a read back. The same table checks the other way that every written key is listed.
 * Other tests cover first-run defaults, cleared lists, written forms and a save cut short by a
 * file size limit.
 */
#include "app/nickname_list.h"
#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <vector>

using namespace norvu;

namespace {

// Folder-based defaults are plain concatenations such as "/prog/" + "sounds/", so the trailing
// slash matters.
const QString kFolder = QStringLiteral("/prog/");

Settings Read(const QByteArray& text) {
    IniFile ini;
    ini.Parse(text);
    return ReadSettings(ini, kFolder);
}

// NORVU_SOURCE_DIR must expand to a string literal, because it is joined to the next literal by
// adjacent-literal concatenation.
QString FixturePath(const char* name) {
    return QStringLiteral(NORVU_SOURCE_DIR "/tests/fixtures/") + QLatin1String(name);
}

struct StartupCase {
    const char* name;
    QByteArray ini;
    std::function<void(const Settings&)> check;
};

} // namespace

TEST(Settings, StartupCases) {
    const std::vector<StartupCase> cases = {
        {"only nicks and topfav", "[USER]\nnicks=solo,\n[CHANNELS]\ntopfav=-1\n",
         [](const Settings& s) {
             // A single "solo," entry gives one nick, and with no lastnick that nick becomes
             // current.
             EXPECT_EQ(s.session.nicks, QStringList{"solo"});
             EXPECT_EQ(s.session.currentNick, "solo");
             for (const EventSoundSetting& row : s.sound.eventSounds) {
                 EXPECT_FALSE(row.on);
                 EXPECT_TRUE(row.path.isEmpty());
             }
             EXPECT_EQ(s.ignore.ignoreTime, 3);
             EXPECT_EQ(s.ignore.floodLines, 10);
             for (bool shown : s.notify.shownColumns)
                 EXPECT_TRUE(shown);
             EXPECT_EQ(s.scripts.last, "0dsae");
             // topfav=-1 leaves no favourites, even if fav keys were present.
             EXPECT_TRUE(s.favourites.isEmpty());
             EXPECT_EQ(s.servers.serverListBookmark, 1);
             EXPECT_EQ(s.misc.lastPoster, "fl2xfvc.dcm");
             EXPECT_EQ(s.sound.pDefaultSoundPath, kFolder + "sounds/");
             EXPECT_EQ(s.dcc.fileSaveFolder, kFolder + "Received Files/");
             EXPECT_EQ(s.dcc.fileInboundAction, 1); // "Prompt"
             EXPECT_EQ(s.display.recentTheme, "0");
             // Ten recent slots always exist, all empty here.
             EXPECT_EQ(s.servers.recentServers, QStringList(10, QString()));
         }},
        {"an existing fileinboundaction keeps its value", "[DCC]\nfileinboundaction=0\n",
         [](const Settings& s) { EXPECT_EQ(s.dcc.fileInboundAction, 0); }},
        {"two nicks each with a comma", "[user]\nnicks=one,two,\n",
         [](const Settings& s) {
             // The section is written [user] and is still read as USER, so section names match
             // without regard to case.
             EXPECT_EQ(s.session.nicks, (QStringList{"one", "two"}));
         }},
        {"text after the last comma is dropped", "[USER]\nnicks=one,two\n",
         [](const Settings& s) { EXPECT_EQ(s.session.nicks, QStringList{"one"}); }},
        {"lastnick selects its entry", "[USER]\nnicks=a,b,c,\nlastnick=c\n",
         [](const Settings& s) { EXPECT_EQ(s.session.currentNick, "c"); }},
        {"unknown lastnick selects entry 0", "[USER]\nnicks=a,b,\nlastnick=zz\n",
         [](const Settings& s) { EXPECT_EQ(s.session.currentNick, "a"); }},
        {"unknown lastnick selects the first nick in sorted order",
         "[USER]\nnicks=zed,Bob,alice,\nlastnick=zz\n",
         [](const Settings& s) { EXPECT_EQ(s.session.currentNick, "alice"); }},
        // An older version saved every nick the server forced on us.
        {"a nickname list past its bound keeps its first hundred",
         "[USER]\nnicks=" + QByteArray("forced,").repeated(3) +
             [] {
                 // The built list is "forced," three times, then n0 through n9999.
                 QByteArray many;
                 for (int i = 0; i < 10000; ++i)
                     many += "n" + QByteArray::number(i) + ',';
                 return many;
             }() +
             "\n",
         [](const Settings& s) {
             ASSERT_EQ(s.session.nicks.size(), NicknameList::kMaxNicknames);
             // The three copies of "forced" count as three entries. A hundred entries therefore
             // end at n96: 3 + 97 (n0 to n96).
             EXPECT_EQ(s.session.nicks.last(), "n96");
         }},
        {"notifies keep the piece after the last comma", "[NOTIFY]\nnotifies=x,y\n",
         [](const Settings& s) {
             // Unlike nicks, notifies keeps the piece after the last comma, so "x,y" gives two
             // names.
             EXPECT_EQ(s.notify.notifies, (QStringList{"x", "y"}));
         }},
        {"s0 with a path ticks row 0", "[SOUND]\ns0=1,/snd/a b.wav\n",
         [](const Settings& s) {
             // The first field is the flag and the rest is the path. The space inside the path
             // survives.
             EXPECT_TRUE(s.sound.eventSounds[0].on);
             EXPECT_EQ(s.sound.eventSounds[0].path, "/snd/a b.wav");
         }},
        {"s0 of 0, leaves the row bare", "[SOUND]\ns0=0,\n",
         [](const Settings& s) {
             EXPECT_FALSE(s.sound.eventSounds[0].on);
             EXPECT_TRUE(s.sound.eventSounds[0].path.isEmpty());
         }},
        {"recent slot with an empty label stays empty",
         "[servers]\nrecent0=\nrecenthost0=h0\nrecentport0=1\nrecent2=Net - srv\n"
         "recenthost2=irc.example\nrecentport2=6667\nrecent3=Bare\n",
         [](const Settings& s) {
             // Slot 0 has a host and a port but an empty label, and stays empty.
             EXPECT_TRUE(s.servers.recentServers.at(0).isEmpty());
             // The label, host and port are joined with the \1 character. \001 is written with
             // three digits so the 6 after it is not read into the escape.
             EXPECT_EQ(s.servers.recentServers.at(2), QString("Net - srv\1irc.example\0016667"));
             // A slot with a label but no host or port gets the word "empty" for each missing
             // part.
             EXPECT_EQ(s.servers.recentServers.at(3), QString("Bare\1empty\1empty"));
         }},
        {"topfav limits the favourites", "[CHANNELS]\ntopfav=1\nfav0=#a\nfav1=#b\nfav2=#c\n",
         [](const Settings& s) {
             // topfav is the last index kept: with 1, fav0 and fav1 stay and fav2 is dropped.
             EXPECT_EQ(s.favourites, (QStringList{"#a", "#b"}));
         }},
        {"missing topfav keeps the favourites that are there", "[CHANNELS]\nfav0=#a\nfav1=#b\n",
         [](const Settings& s) {
             // Without topfav, every fav key found is kept.
             EXPECT_EQ(s.favourites, (QStringList{"#a", "#b"}));
         }},
        {"non-numeric integers take their defaults",
         "[IGNORE]\nignoretime=x\nfloodlines=many\n[servers]\nserverlistbookmark=abc\n"
         "[DCC]\nchatinboundaction=9\n",
         [](const Settings& s) {
             EXPECT_EQ(s.ignore.ignoreTime, 3);
             EXPECT_EQ(s.ignore.floodLines, 10);
             EXPECT_EQ(s.servers.serverListBookmark, 1);
             // chatinboundaction=9 is a number, yet it also ends as 0.
             EXPECT_EQ(s.dcc.chatInboundAction, 0);
         }},
        {"a negative bookmark is taken as 1", "[servers]\nserverlistbookmark=-4\n",
         [](const Settings& s) { EXPECT_EQ(s.servers.serverListBookmark, 1); }},
        {"a huge theme count reads only the keys present",
         "[DISPLAY]\nlasttheme=2000000000\n0=a,PC\n5=b,PC\n007=c\n",
         [](const Settings& s) {
             // Only keys 0 and 5 are present as written. "007" is not read as 7, and the huge
             // count does not make the reader try every index.
             EXPECT_EQ(s.display.themeUses, (QStringList{"a,PC", "b,PC"}));
         }},
        {"notifylimit zeros hide columns", "[NOTIFY]\nnotifylimit=0101\n",
         [](const Settings& s) {
             // Each digit 0 hides its column. Column 7 lies past the four digits and stays shown.
             EXPECT_FALSE(s.notify.shownColumns[0]);
             EXPECT_TRUE(s.notify.shownColumns[1]);
             EXPECT_FALSE(s.notify.shownColumns[2]);
             EXPECT_TRUE(s.notify.shownColumns[7]);
         }},
        {"flags: test is 1 or not 0",
         "[MISC]\nautolog=x\n[MESSAGES]\nxquit=x\n[SOUND]\nraccept=2\n",
         [](const Settings& s) {
             // autolog=x and raccept=2 read as true, while xquit=x reads as false, so these flags
             // are not all read the same way.
             EXPECT_TRUE(s.misc.autoLog);
             EXPECT_TRUE(s.sound.rAccept);
             EXPECT_FALSE(s.session.xquit);
         }},
        {"ignore entries skip empty keys and stop at 500",
         "[IGNORE]\ni0=a\ni1=\ni2=b\ni499=c\ni500=d\n",
         [](const Settings& s) {
             // The empty i1 is skipped, i499 is read and i500 is not.
             EXPECT_EQ(s.ignore.permanentEntries, (QStringList{"a", "b", "c"}));
         }},
    };
    for (const StartupCase& c : cases) {
        // SCOPED_TRACE adds the case name to every failure reported inside check.
        SCOPED_TRACE(c.name);
        c.check(Read(c.ini));
    }
}

TEST(Settings, FirstRunMakesANicknameFromTheLoginName) {
    Settings s = Read("");
    // "9jo.hn-doe" becomes "john-doe": the leading 9 and the dot are dropped while the hyphen
    // stays. The nickname also becomes the real name.
    ApplyFirstRunDefaults(s, "9jo.hn-doe");
    EXPECT_EQ(s.session.nicks, QStringList{"john-doe"});
    EXPECT_EQ(s.session.currentNick, "john-doe");
    EXPECT_EQ(s.session.name, "john-doe");

    // A login name with nothing usable left falls back to "NorvuUser".
    EXPECT_EQ(NicknameFromLoginName("..."), "NorvuUser");

    Settings kept = Read("[USER]\nnicks=me,\nname=Real Name\n");
    // Nicks and a name that are already present are kept, so the login name is not used.
    ApplyFirstRunDefaults(kept, "login");
    EXPECT_EQ(kept.session.nicks, QStringList{"me"});
    EXPECT_EQ(kept.session.name, "Real Name");
}

namespace {

// Every section and key of a, with its value, is in b and the other way round.
void ExpectSameContent(const IniFile& a, const IniFile& b) {
    EXPECT_EQ(a.Sections().size(), b.Sections().size());
    for (const QString& section : a.Sections()) {
        ASSERT_TRUE(b.HasSection(section)) << section.toStdString();
        // Comparing key counts catches an extra key in b that the loop over a's keys would not
        // visit.
        EXPECT_EQ(a.Keys(section).size(), b.Keys(section).size()) << section.toStdString();
        // "<missing>" as b's default makes an absent key show as such. An empty value would
        // compare equal to a missing one.
        for (const QString& key : a.Keys(section))
            EXPECT_EQ(a.ReadString(section, key).toStdString(),
                      b.ReadString(section, key, "<missing>").toStdString())
                << section.toStdString() << "/" << key.toStdString();
    }
}

} // namespace

TEST(Settings, FullFileRoundTripKeepsEveryKey) {
    QTemporaryDir dir;
    const QString path = dir.filePath("norvu.ini");
    ASSERT_TRUE(QFile::copy(FixturePath("norvu_full.ini"), path));

    SettingsStore store;
    store.Load(path, dir.path() + "/");
    const Settings& s = store.Values();
    // The fixture's lastnick is beta, and sound row 34 is ticked, which checks an index deep in
    // the table.
    EXPECT_EQ(s.session.nicks, (QStringList{"alpha", "beta", "gamma"}));
    EXPECT_EQ(s.session.currentNick, "beta");
    EXPECT_EQ(s.display.themeUses.size(), 2);
    EXPECT_EQ(s.favourites, (QStringList{"#norvu", "#linux"}));
    EXPECT_EQ(s.ignore.permanentEntries.size(), 2);
    EXPECT_TRUE(s.sound.eventSounds[34].on);
    ASSERT_TRUE(store.Save(path));

    IniFile original;
    ASSERT_TRUE(original.Load(FixturePath("norvu_full.ini")));
    IniFile written;
    ASSERT_TRUE(written.Load(path));
    ExpectSameContent(original, written);
    // Keys such as THEMEEDITOR/lastcolor and DCC/sendbuffer, read into no field checked here,
    // still come back from Save unchanged.
    EXPECT_EQ(written.ReadString("THEMEEDITOR", "lastcolor"), "255");
    EXPECT_EQ(written.ReadString("DCC", "sendbuffer"), "4096");
}

namespace {

// One setting as norvu.ini stores it: the keys that hold it, how to give it a value unlike
// its default, and how to show it for a comparison that names the key when it fails.
struct StoredSetting {
    QString section;
    // A setting can span several keys, and each one must be present in the written file.
    QStringList keys;
    std::function<void(Settings&)> set;
    // show takes Settings by value because access needs a non-const Settings&. The copy lets it be
    // called on const values and on back.Values().
    std::function<QString(Settings)> show;
};

QString Show(const QString& value) {
    // Quotes make an empty string visible in a failure message.
    return '"' + value + '"';
}
QString Show(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString Show(int value) {
    return QString::number(value);
}
QString Show(const QStringList& values) {
    // The list is joined with "|" so that commas inside entries stay readable.
    return '[' + values.join(QStringLiteral("|")) + ']';
}
QString Show(const EventSoundSetting& row) {
    return Show(row.on) + ',' + Show(row.path);
}
QString Show(const std::array<bool, kNotifyColumns>& columns) {
    QString bits;
    // One digit per column, in column order, in the same form as notifylimit.
    for (bool shown : columns)
        bits += shown ? u'1' : u'0';
    return bits;
}

// access gives the setting's address in a Settings.
template <typename Value, typename Access>
StoredSetting Stored(const QString& section, const QStringList& keys, Value value, Access access) {
    // access and value are copied into the lambdas, so the table does not depend on Stored's
    // arguments living on. set writes through the pointer access returns, and show prints what the
    // same pointer reaches.
    return {section, keys, [access, value](Settings& s) { *access(s) = value; },
            [access](Settings s) { return Show(*access(s)); }};
}

// Every setting the program keeps in norvu.ini, each with a value that is not its default.
std::vector<StoredSetting> EveryStoredSetting() {
    std::vector<StoredSetting> all = {
        Stored("MISC", {"lastposter"}, QString("sunset.bmp"),
               [](Settings& s) { return &s.misc.lastPoster; }),
        Stored("MISC", {"useposter"}, true, [](Settings& s) { return &s.misc.usePoster; }),
        Stored("MISC", {"tileframecolor"}, 16711680,
               [](Settings& s) { return &s.misc.tileFrameColor; }),
        Stored("MISC", {"autolog"}, true, [](Settings& s) { return &s.misc.autoLog; }),
        Stored("MISC", {"desktopnotifications"}, false,
               [](Settings& s) { return &s.misc.desktopNotifications; }),
        Stored("SCRIPTS", {"scriptdisabled"}, true,
               [](Settings& s) { return &s.scripts.scriptDisabled; }),
        Stored("SCRIPTS", {"last"}, QString("greet"), [](Settings& s) { return &s.scripts.last; }),
        Stored("servers", {"serverlistbookmark"}, 7,
               [](Settings& s) { return &s.servers.serverListBookmark; }),
        Stored("SOUND", {"rprivate"}, true, [](Settings& s) { return &s.sound.rPrivate; }),
        Stored("SOUND", {"raccept"}, true, [](Settings& s) { return &s.sound.rAccept; }),
        Stored("SOUND", {"pdefaultsoundpath"}, QString("/home/u/sounds/"),
               [](Settings& s) { return &s.sound.pDefaultSoundPath; }),
        Stored("SOUND", {"psounddialogpath"}, QString("/home/u/play/"),
               [](Settings& s) { return &s.sound.pSoundDialogPath; }),
        Stored("SOUND", {"sounddialogpath"}, QString("/home/u/events/"),
               [](Settings& s) { return &s.sound.soundDialogPath; }),
        Stored("USER", {"nicks"}, QStringList{"alpha", "beta", "gamma"},
               [](Settings& s) { return &s.session.nicks; }),
        Stored("USER", {"lastnick"}, QString("beta"),
               [](Settings& s) { return &s.session.currentNick; }),
        Stored("USER", {"name"}, QString("Alpha Beta"),
               [](Settings& s) { return &s.session.name; }),
        Stored("USER", {"email"}, QString("alpha@example.org"),
               [](Settings& s) { return &s.session.email; }),
        Stored("USER", {"identd"}, QString("alphaid"),
               [](Settings& s) { return &s.session.identd; }),
        Stored("DCC", {"chatinboundaction"}, 2,
               [](Settings& s) { return &s.dcc.chatInboundAction; }),
        Stored("DCC", {"filesavefolder"}, QString("/home/u/Downloads/"),
               [](Settings& s) { return &s.dcc.fileSaveFolder; }),
        Stored("DCC", {"fileinboundaction"}, 2,
               [](Settings& s) { return &s.dcc.fileInboundAction; }),
        Stored("IGNORE", {"ignoretime"}, 7, [](Settings& s) { return &s.ignore.ignoreTime; }),
        Stored("IGNORE", {"floodprotection"}, true,
               [](Settings& s) { return &s.ignore.floodProtection; }),
        Stored("IGNORE", {"floodlines"}, 25, [](Settings& s) { return &s.ignore.floodLines; }),
        Stored("IGNORE", {"i0", "i1"}, QStringList{"*!*@bad.example", "troll!*@*"},
               [](Settings& s) { return &s.ignore.permanentEntries; }),
        Stored("NOTIFY", {"notifylimit"},
               std::array<bool, kNotifyColumns>{true, false, true, true, false, true, true, false},
               [](Settings& s) { return &s.notify.shownColumns; }),
        Stored("NOTIFY", {"notifies"}, QStringList{"friend1", "friend2"},
               [](Settings& s) { return &s.notify.notifies; }),
        Stored("DISPLAY", {"recent"}, QString("night"),
               [](Settings& s) { return &s.display.recentTheme; }),
        Stored("DISPLAY", {"lasttheme", "0", "1"}, QStringList{"night,CH#norvu", "day,PCbuddy"},
               [](Settings& s) { return &s.display.themeUses; }),
        Stored("MESSAGES", {"quit"}, QString::fromUtf8("Bye \u2013 f\u00fcr jetzt"),
               [](Settings& s) { return &s.session.quit; }),
        Stored("MESSAGES", {"xquit"}, true, [](Settings& s) { return &s.session.xquit; }),
        Stored("MESSAGES", {"leave"}, QString("See you"),
               [](Settings& s) { return &s.messages.leave; }),
        Stored("MESSAGES", {"xleave"}, true, [](Settings& s) { return &s.messages.xleave; }),
        Stored("MESSAGES", {"time"}, QString("Tea time"),
               [](Settings& s) { return &s.messages.time; }),
        Stored("MESSAGES", {"xtime"}, true, [](Settings& s) { return &s.messages.xtime; }),
        Stored("MESSAGES", {"version"}, QString("Norvu here"),
               [](Settings& s) { return &s.messages.version; }),
        Stored("MESSAGES", {"xversion"}, true, [](Settings& s) { return &s.messages.xversion; }),
        Stored("MESSAGES", {"ping"}, QString("pong"), [](Settings& s) { return &s.messages.ping; }),
        Stored("MESSAGES", {"xping"}, true, [](Settings& s) { return &s.messages.xping; }),
        Stored("MESSAGES", {"away"}, QString("Out for lunch"),
               [](Settings& s) { return &s.session.away; }),
        Stored("MESSAGES", {"xaway"}, true, [](Settings& s) { return &s.session.xaway; }),
        Stored("MESSAGES", {"joinoninvite"}, true,
               [](Settings& s) { return &s.messages.joinOnInvite; }),
        Stored("MESSAGES", {"invisible"}, true, [](Settings& s) { return &s.session.invisible; }),
        Stored("CHANNELS", {"topfav", "fav0", "fav1", "fav2"},
               QStringList{"#norvu", "#linux", "#qt"}, [](Settings& s) { return &s.favourites; }),
        Stored("PRIVATECHAT", {"ignoreall"}, true,
               [](Settings& s) { return &s.ignoreAllPrivateChat; }),
    };
    // Every event-sound row gets on=true and its own path. A row whose key is not written would
    // therefore read back as off with an empty path, and fail.
    for (int i = 0; i < kEventSoundCount; ++i)
        all.push_back(Stored("SOUND", {QString("s%1").arg(i)},
                             EventSoundSetting{true, QString("/home/u/sounds/event %1.wav").arg(i)},
                             [i](Settings& s) { return &s.sound.eventSounds[i]; }));
    // Each recent slot is three keys, label, host and port, held in one string joined by QChar(1),
    // and the port differs per slot: 6660 to 6669.
    for (int i = 0; i < 10; ++i) {
        const QString n = QString::number(i);
        all.push_back(Stored("servers", {"recent" + n, "recenthost" + n, "recentport" + n},
                             QString("Net%1 - srv%1").arg(i) + QChar(1) +
                                 QString("irc%1.example").arg(i) + QChar(1) +
                                 QString::number(6660 + i),
                             [i](Settings& s) { return &s.servers.recentServers[i]; }));
    }
    return all;
}

} // namespace

// A key the writer forgets would come back as its default after a restart: write every
// setting, each unlike its default, into an empty file and read each one back by name.
TEST(Settings, EverySettingSurvivesAWriteIntoAnEmptyFile) {
    const std::vector<StoredSetting> stored = EveryStoredSetting();
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    const QString path = dir.filePath("norvu.ini");
    // Defaults come from reading an empty text, the same path a missing file takes.
    const Settings defaults = Read("");

    SettingsStore store;
    Settings& values = store.Values();
    // Values start from the defaults, so only the settings in the table differ before the save.
    values = defaults;
    for (const StoredSetting& setting : stored) {
        setting.set(values);
        // A table value equal to its default would pass even if its key were never written. This
        // check rejects such rows.
        EXPECT_NE(setting.show(values), setting.show(defaults))
            << setting.section.toStdString() << "/" << setting.keys.join(',').toStdString()
            << ": the table's value is the default, so a lost key would pass";
    }
    // LastError is printed so a failed save explains itself.
    ASSERT_TRUE(store.Save(path)) << store.LastError().toStdString();

    IniFile written;
    ASSERT_TRUE(written.Load(path));
    SettingsStore back;
    back.Load(path, folder);
    for (const StoredSetting& setting : stored) {
        const std::string name =
            setting.section.toStdString() + "/" + setting.keys.join(',').toStdString();
        // Every key of a multi-key setting must be written, not only enough of them to read the
        // value back.
        for (const QString& key : setting.keys)
            EXPECT_TRUE(written.HasKey(setting.section, key))
                << setting.section.toStdString() << "/" << key.toStdString() << " not written";
        EXPECT_EQ(setting.show(back.Values()).toStdString(), setting.show(values).toStdString())
            << name;
    }

    // And the other way round: a key written but missing here is a setting this test
    // does not yet cover.
    for (const QString& section : written.Sections())
        for (const QString& key : written.Keys(section)) {
            // Sections and keys match without regard to case, in line with how the reader treats
            // section names.
            const bool listed =
                std::any_of(stored.begin(), stored.end(), [&](const StoredSetting& setting) {
                    return setting.section.compare(section, Qt::CaseInsensitive) == 0 &&
                           setting.keys.contains(key, Qt::CaseInsensitive);
                });
            EXPECT_TRUE(listed) << section.toStdString() << "/" << key.toStdString()
                                << " is written but not in the table";
        }
}

TEST(Settings, ErasedSectionsLoseRemovedEntries) {
    IniFile ini;
    ini.Parse("[CHANNELS]\ntopfav=2\nfav0=#a\nfav1=#b\nfav2=#c\n[IGNORE]\ni0=x\ni1=y\n"
              "[DISPLAY]\nlasttheme=0\n0=t,PC\nstray=1\n");
    // The parsed text holds three favourites, two ignore entries and a stray DISPLAY key.
    Settings s = ReadSettings(ini, kFolder);
    s.favourites.clear();
    s.ignore.permanentEntries = {"y"};
    s.display.themeUses.clear();
    WriteSettings(s, ini);
    EXPECT_EQ(ini.Keys("CHANNELS"), QStringList{"topfav"});
    // An empty favourite list writes topfav as -1 and removes every fav key, so nothing is left to
    // read back.
    EXPECT_EQ(ini.ReadString("CHANNELS", "topfav"), "-1");
    EXPECT_EQ(ini.ReadString("IGNORE", "i0"), "y");
    // The remaining ignore entry is renumbered from i0, and the old i1 is removed.
    EXPECT_FALSE(ini.HasKey("IGNORE", "i1"));
    // Writing DISPLAY removes keys it does not know, such as stray, and writes lasttheme as -1
    // when there are no themes.
    EXPECT_FALSE(ini.HasKey("DISPLAY", "stray"));
    EXPECT_EQ(ini.ReadString("DISPLAY", "lasttheme"), "-1");
    EXPECT_TRUE(ReadSettings(ini, kFolder).favourites.isEmpty());
}

TEST(Settings, AScriptNameKeepsItsDots) {
    Settings s = Read("");
    s.scripts.last = "my.chat.sct";
    IniFile ini;
    WriteSettings(s, ini);
    // Only the trailing ".sct" is removed, so "my.chat.sct" is stored as "my.chat".
    EXPECT_EQ(ini.ReadString("SCRIPTS", "last"), "my.chat");
}

TEST(Settings, WrittenFormsReadBackTheSame) {
    Settings s = Read("");
    s.session.nicks = {"x", "y"};
    s.session.currentNick = "y";
    s.session.name = "  Padded Name  ";
    s.notify.notifies = {"n1", "n2"};
    s.sound.eventSounds[3] = {true, "/a/b.wav"};
    s.servers.recentServers = QStringList(10, QString());
    // \001 is written with three digits so the port 7000 is not read into the escape.
    s.servers.recentServers[0] = QString("L\1h\0017000");
    s.scripts.last = "greet.sct";
    IniFile ini;
    WriteSettings(s, ini);
    // Each nick is written followed by a comma, "x,y,", while notifies are joined with no trailing
    // comma.
    EXPECT_EQ(ini.ReadString("USER", "nicks"), "x,y,");
    EXPECT_EQ(ini.ReadString("NOTIFY", "notifies"), "n1,n2");
    EXPECT_EQ(ini.ReadString("SOUND", "s3"), "1,/a/b.wav");
    // Rows never set are still written, as "0," with the flag off and an empty path.
    EXPECT_EQ(ini.ReadString("SOUND", "s4"), "0,");
    // The name is trimmed on writing, so the surrounding spaces are lost.
    EXPECT_EQ(ini.ReadString("USER", "name"), "Padded Name");
    EXPECT_EQ(ini.ReadString("SCRIPTS", "last"), "greet");
    EXPECT_EQ(ini.ReadString("servers", "recentport0"), "7000");
    // An empty recent slot writes no keys at all.
    EXPECT_FALSE(ini.HasKey("servers", "recent1"));
    EXPECT_EQ(ini.Sections().first(), "SCRIPTS");

    const Settings back = ReadSettings(ini, kFolder);
    EXPECT_EQ(back.session.nicks, s.session.nicks);
    EXPECT_EQ(back.session.currentNick, "y");
    EXPECT_EQ(back.notify.notifies, s.notify.notifies);
    EXPECT_EQ(back.servers.recentServers, s.servers.recentServers);
}

TEST(Settings, ClearedRecentServersStayClearedAfterARestart) {
    IniFile ini;
    ini.Parse("[servers]\nrecent0=Net - a\nrecenthost0=a\nrecentport0=1\n");
    Settings s = ReadSettings(ini, kFolder);
    ASSERT_FALSE(s.servers.recentServers.at(0).isEmpty());
    // The saved slot 0 is emptied before writing.
    s.servers.recentServers = QStringList(10, QString());
    WriteSettings(s, ini);
    // Writing empty slots removes the old recent keys, so a restart does not bring slot 0 back.
    EXPECT_TRUE(ReadSettings(ini, kFolder).servers.recentServers.at(0).isEmpty());
}

TEST(Settings, SaveThatFailsPartWayLeavesTheOldFileIntact) {
    QTemporaryDir dir;
    const QString path = dir.filePath("norvu.ini");
    SettingsStore store;
    store.Load(path, dir.path() + "/");
    store.Values().favourites = {"#keep"};
    // The first save succeeds and leaves a file holding only #keep.
    ASSERT_TRUE(store.Save(path));

    for (int i = 0; i < 200; ++i)
        store.Values().favourites << QString("#channel%1").arg(i) + QString(200, u'x');
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 8192;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = store.Save(path);
    // The old limit and handler are restored right after the save, before any check, so later
    // tests write normally.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(store.LastError(), "Unable to write to " + path);
    SettingsStore back;
    back.Load(path, dir.path() + "/");
    EXPECT_EQ(back.Values().favourites, QStringList{"#keep"});
    // Only norvu.ini remains in the folder. No partly written file from the failed save is left
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"norvu.ini"});
}
