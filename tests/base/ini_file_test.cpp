#include "base/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using norvu::IniFile;

TEST(IniFile, ReadsSectionsAndKeysIgnoringCaseAndTrimsValues) {
    IniFile ini;
    ini.Parse("[User]\r\nNicks =  a,b,c  \r\nname=Full Name\n[messages]\nquit=bye = now\n");
    EXPECT_EQ(ini.ReadString("USER", "nicks"), "a,b,c");
    EXPECT_EQ(ini.ReadString("user", "NAME"), "Full Name");
    EXPECT_EQ(ini.ReadString("MESSAGES", "quit"), "bye = now");
    EXPECT_EQ(ini.ReadString("MESSAGES", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("USER", "nicks", 7), 7);
}

TEST(IniFile, KeepsLongValuesWhole) {
    const QString longList = QString("nick,").repeated(500);
    IniFile ini;
    ini.WriteString("NOTIFY", "list", longList);
    IniFile back;
    back.Parse(ini.ToBytes());
    EXPECT_EQ(back.ReadString("notify", "LIST"), longList.trimmed());
}

TEST(IniFile, FallsBackToLatin1ForOldFiles) {
    IniFile ini;
    ini.Parse(QByteArray("[USER]\nname=Ren\xe9\n"));
    EXPECT_EQ(ini.ReadString("USER", "name"), QString::fromUtf8("Ren\xc3\xa9"));
}

TEST(IniFile, LineBreaksInAValueNeverBecomeKeysOfTheirOwn) {
    IniFile ini;
    ini.WriteString("THEMEDATA", "Description", "dark\r\n[TEXT]\rbackcolor=255\nend");
    IniFile back;
    back.Parse(ini.ToBytes());
    EXPECT_EQ(back.ReadString("THEMEDATA", "Description"), "dark [TEXT] backcolor=255 end");
    EXPECT_EQ(back.Sections(), QStringList{"THEMEDATA"});
    EXPECT_EQ(back.Keys("THEMEDATA"), QStringList{"Description"});
}

// A value holding a CR would come back with a blank in its place once written.
TEST(IniFile, ALoneCarriageReturnEndsALine) {
    IniFile ini;
    ini.Parse("[FAVOURITES]\nfav0=#a\rfav1=#b\r\n");
    EXPECT_EQ(ini.ReadString("FAVOURITES", "fav0"), "#a");
    EXPECT_EQ(ini.ReadString("FAVOURITES", "fav1"), "#b");
    IniFile back;
    back.Parse(ini.ToBytes());
    EXPECT_EQ(back.ReadString("FAVOURITES", "fav0"), "#a");
    EXPECT_EQ(back.Keys("FAVOURITES"), (QStringList{"fav0", "fav1"}));
}

TEST(IniFile, EraseSectionAndRoundTripKeepOrder) {
    IniFile ini;
    ini.WriteString("B", "x", "1");
    ini.WriteString("A", "y", "2");
    ini.WriteString("B", "z", "3");
    ini.EraseSection("a");
    EXPECT_EQ(ini.Sections(), QStringList{"B"});
    EXPECT_EQ(ini.Keys("b"), (QStringList{"x", "z"}));
}

TEST(IniFile, SaveThatFailsPartWayLeavesTheOldFileIntact) {
    QTemporaryDir dir;
    const QString path = dir.filePath("norvu.ini");
    IniFile ini;
    ini.WriteString("USER", "nicks", "keep");
    ASSERT_TRUE(ini.Save(path));

    // A file size limit makes the write fail part way, as a full disk would.
    IniFile changed;
    changed.WriteString("USER", "nicks", QString("lost,").repeated(20000));
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = changed.Save(path);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    IniFile back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.ReadString("USER", "nicks"), "keep");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"norvu.ini"});
}

// Keys and sections are found through an index: every change that moves entries (a deleted
// key, an erased section) must leave the others findable under any letter case.
TEST(IniFile, FindsKeysAndSectionsAfterEveryChangeThatMovesThem) {
    IniFile ini;
    ini.Parse("[One]\nA=1\na=shadowed\nb=2\nc=3\n[Two]\nx=4\n[Three]\ny=5\n");
    EXPECT_EQ(ini.ReadString("one", "a"), "1");
    EXPECT_EQ(ini.Keys("ONE"), (QStringList{"A", "b", "c"}));

    ini.DeleteKey("ONE", "a");
    EXPECT_FALSE(ini.HasKey("one", "A"));
    EXPECT_EQ(ini.ReadString("one", "B"), "2");
    EXPECT_EQ(ini.ReadString("one", "C"), "3");
    ini.WriteString("one", "A", "new");
    ini.WriteString("ONE", "c", "changed");
    EXPECT_EQ(ini.Keys("one"), (QStringList{"b", "c", "A"}));
    EXPECT_EQ(ini.ReadString("one", "a"), "new");
    EXPECT_EQ(ini.ReadString("one", "C"), "changed");

    ini.EraseSection("one");
    EXPECT_FALSE(ini.HasSection("One"));
    EXPECT_EQ(ini.ReadString("TWO", "X"), "4");
    EXPECT_EQ(ini.ReadString("three", "y"), "5");
    ini.WriteString("ONE", "z", "6");
    EXPECT_EQ(ini.Sections(), (QStringList{"Two", "Three", "ONE"}));
    EXPECT_EQ(ini.ReadString("one", "Z"), "6");
    EXPECT_EQ(ini.ReadString("two", "x"), "4");
}

// A settings file a hostile peer inflated (one key per remembered name). Reading it was
// quadratic in the keys of a section: this file then took many minutes and ran into the
// test's time-out; indexed, it reads in a fraction of a second.
TEST(IniFile, ReadsASectionOfManyKeys) {
    constexpr int kKeys = 300000;
    QByteArray file = "[Many]\n";
    for (int i = 0; i < kKeys; ++i)
        file += "Key" + QByteArray::number(i) + '=' + QByteArray::number(i) + '\n';
    file += "[After]\nlast=yes\n";
    IniFile ini;
    ini.Parse(file);
    EXPECT_EQ(ini.Keys("many").size(), kKeys);
    for (int i = 0; i < kKeys; i += 997)
        ASSERT_EQ(ini.ReadInteger("MANY", "key" + QString::number(i), -1), i);
    EXPECT_EQ(ini.ReadString("after", "LAST"), "yes");
}
