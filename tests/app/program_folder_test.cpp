/*
 * Tests the two steps that set up the program's data folder. ChooseProgramFolder picks the folder
 * from ordered sources: a --home option, $NORVU_HOME, a writable portable install beside the
 * executable that holds norvu.ini, $XDG_DATA_HOME, then the home folder. PrepareProgramFolder
 * creates the folder and copies the seed into it only when it is new or empty. An existing folder
 * gets only the seed files it has not had before, tracked through a record file. Every fixture
 * works inside a QTemporaryDir that is removed afterwards.
 */
#include "app/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace norvu {
namespace {

// Creates parent folders first. If the file will not open, the ASSERT ends only this helper, not
// the calling test.
void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A missing or unreadable file reads as empty, a value no check expects for a file the test wrote.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ProgramFolderChoice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        root_ = tmp_.path();
        // exe has no norvu.ini and portable has one; the executable-folder cases turn on that
        // difference.
        QDir().mkpath(Path("exe"));
        QDir().mkpath(Path("portable"));
        WriteFile(Path("portable/norvu.ini"), "[USER]\n");
    }
    QString Path(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }

    QTemporaryDir tmp_;
    QString root_;
};

TEST_F(ProgramFolderChoice, FollowsTheRulesInOrder) {
    struct Case {
        const char* name;
        QString homeOption, homeVariable, executableDir, xdgDataHome;
        QString expected;
    };
    const QString home = Path("user");
    // An empty string leaves a source unset. Every chosen folder ends in exactly one slash, and
    // the XDG and home choices add norvuirc/ to their base.
    const std::vector<Case> cases = {
        {"--home wins over everything", Path("opt"), Path("env"), Path("portable"), Path("xdg"),
         Path("opt/")},
        {"$NORVU_HOME next", "", Path("env"), Path("portable"), Path("xdg"), Path("env/")},
        {"portable install next", "", "", Path("portable"), Path("xdg"), Path("portable/")},
        {"executable folder without norvu.ini is not used", "", "", Path("exe"), Path("xdg"),
         Path("xdg/norvuirc/")},
        {"$XDG_DATA_HOME", "", "", "", Path("xdg"), Path("xdg/norvuirc/")},
        {"no XDG_DATA_HOME", "", "", "", "", home + "/.local/share/norvuirc/"},
        {"relative XDG_DATA_HOME is ignored", "", "", "", "rel/xdg",
         home + "/.local/share/norvuirc/"},
        {"trailing slashes are tidied", Path("opt//"), "", "", "", Path("opt/")},
    };
    for (const Case& c : cases) {
        // The fields in order are option, variable, executable folder, XDG data home and home.
        ProgramFolderSources sources{c.homeOption, c.homeVariable, c.executableDir, c.xdgDataHome,
                                     home};
        EXPECT_EQ(ChooseProgramFolder(sources), c.expected) << c.name;
    }
}

TEST_F(ProgramFolderChoice, ReadOnlyPortableFolderIsNotUsed) {
    // Root ignores permission bits, so the read-only folder would still count as writable.
    if (geteuid() == 0)
        GTEST_SKIP() << "root can write everywhere";
    QFile::setPermissions(Path("portable/norvu.ini"), QFile::ReadOwner);
    QFile::setPermissions(Path("portable"), QFile::ReadOwner | QFile::ExeOwner);
    ProgramFolderSources sources{"", "", Path("portable"), Path("xdg"), Path("user")};
    EXPECT_EQ(ChooseProgramFolder(sources), Path("xdg/norvuirc/"));
    // Write permission is given back so the QTemporaryDir can remove the folder's contents.
    QFile::setPermissions(Path("portable"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class ProgramFolderPreparation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        // The seed holds a top-level file, a nested one, a dot file and a dot folder. folder_ ends
        // in a slash and is not created here.
        seed_ = tmp_.path() + "/seed";
        WriteFile(seed_ + "/nrvsrvs.txt", "servers");
        WriteFile(seed_ + "/themes/plain.nth", "theme");
        WriteFile(seed_ + "/.keep", "");
        WriteFile(seed_ + "/.hidden/x.txt", "hidden");
        folder_ = tmp_.path() + "/home/norvu/";
    }

    QTemporaryDir tmp_;
    QString seed_;
    QString folder_;
};

TEST_F(ProgramFolderPreparation, NewFolderIsSeededAndGetsEverySubfolder) {
    const ProgramFolderResult result = PrepareProgramFolder(folder_, seed_);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.seeded);
    EXPECT_EQ(ReadFile(folder_ + "nrvsrvs.txt"), "servers");
    EXPECT_EQ(ReadFile(folder_ + "themes/plain.nth"), "theme");
    // Dot files and dot folders in the seed are not copied.
    EXPECT_FALSE(QFile::exists(folder_ + ".keep"));
    EXPECT_FALSE(QFile::exists(folder_ + ".hidden"));
    for (const QString& sub : ProgramSubfolders())
        EXPECT_TRUE(QFileInfo(folder_ + sub).isDir()) << sub.toStdString();
    // Seeded files must be the user's to edit.
    EXPECT_TRUE(QFileInfo(folder_ + "nrvsrvs.txt").isWritable());
}

TEST_F(ProgramFolderPreparation, EmptyExistingFolderCountsAsNew) {
    QDir().mkpath(folder_);
    const ProgramFolderResult result = PrepareProgramFolder(folder_, seed_);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.seeded);
    EXPECT_TRUE(QFile::exists(folder_ + "nrvsrvs.txt"));
}

TEST_F(ProgramFolderPreparation, ExistingFolderIsNeverReseeded) {
    ASSERT_TRUE(PrepareProgramFolder(folder_, seed_).ok);
    // The user deletes a seeded file, edits another and removes a subfolder.
    QFile::remove(folder_ + "nrvsrvs.txt");
    WriteFile(folder_ + "themes/plain.nth", "mine");
    // sounds comes back although the deleted file does not, so subfolders are made on every run.
    QDir(folder_ + "sounds").removeRecursively();

    const ProgramFolderResult again = PrepareProgramFolder(folder_, seed_);
    ASSERT_TRUE(again.ok);
    EXPECT_FALSE(again.seeded);
    EXPECT_FALSE(QFile::exists(folder_ + "nrvsrvs.txt"));
    EXPECT_EQ(ReadFile(folder_ + "themes/plain.nth"), "mine");
    EXPECT_TRUE(QFileInfo(folder_ + "sounds").isDir());
}

TEST_F(ProgramFolderPreparation, FolderWithOnlyUserFilesIsLeftAlone) {
    WriteFile(folder_ + "norvu.ini", "[USER]\nlastnick=me\n");
    const ProgramFolderResult result = PrepareProgramFolder(folder_, seed_);
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.seeded);
    EXPECT_FALSE(QFile::exists(folder_ + "nrvsrvs.txt"));
    EXPECT_EQ(ReadFile(folder_ + "norvu.ini"), "[USER]\nlastnick=me\n");
}

// A later version ships more files: an existing folder gets each one once, and neither a
// file the user deleted nor one the user wrote under a shipped name is touched again.
TEST_F(ProgramFolderPreparation, LaterSeedFilesReachAnExistingFolderOnce) {
    ASSERT_TRUE(PrepareProgramFolder(folder_, seed_).ok);
    QFile::remove(folder_ + "themes/plain.nth");
    // The seed gains two files, and the user already has one of them under the same name.
    WriteFile(seed_ + "/themes/dark.nth", "dark");
    WriteFile(seed_ + "/sounds/ding.wav", "ding");
    WriteFile(folder_ + "sounds/ding.wav", "my own ding");

    const ProgramFolderResult later = PrepareProgramFolder(folder_, seed_);
    ASSERT_TRUE(later.ok) << later.error.toStdString();
    EXPECT_FALSE(later.seeded);
    EXPECT_EQ(ReadFile(folder_ + "themes/dark.nth"), "dark");
    EXPECT_FALSE(QFile::exists(folder_ + "themes/plain.nth"));
    EXPECT_EQ(ReadFile(folder_ + "sounds/ding.wav"), "my own ding");

    // A file that was given once, or skipped because the user had a copy, is not offered again
    // even after it is deleted.
    QFile::remove(folder_ + "themes/dark.nth");
    QFile::remove(folder_ + "sounds/ding.wav");
    ASSERT_TRUE(PrepareProgramFolder(folder_, seed_).ok);
    EXPECT_FALSE(QFile::exists(folder_ + "themes/dark.nth"));
    EXPECT_FALSE(QFile::exists(folder_ + "sounds/ding.wav"));
}

// A folder seeded before the record was kept had the server list from the seed; only the
// files shipped since then are new to it.
TEST_F(ProgramFolderPreparation, FolderFromBeforeTheRecordGetsOnlyNewerFiles) {
    WriteFile(folder_ + "norvu.ini", "[USER]\nlastnick=me\n");
    ASSERT_TRUE(PrepareProgramFolder(folder_, seed_).ok);
    EXPECT_FALSE(QFile::exists(folder_ + "nrvsrvs.txt"));
    EXPECT_EQ(ReadFile(folder_ + "themes/plain.nth"), "theme");
    EXPECT_TRUE(QFile::exists(folder_ + kSeedRecordName));
}

TEST_F(ProgramFolderPreparation, PathThatIsAFileFailsWithAReason) {
    // A path that already exists as a file cannot become the folder, and the error names it.
    WriteFile(tmp_.path() + "/afile", "x");
    const ProgramFolderResult result = PrepareProgramFolder(tmp_.path() + "/afile", seed_);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("afile"));
}

TEST_F(ProgramFolderPreparation, CompiledInSeedHasNoDotFiles) {
    // The one-argument form uses the seed built into the program.
    ASSERT_TRUE(PrepareProgramFolder(folder_).ok);
    EXPECT_FALSE(QFile::exists(folder_ + ".keep"));
    EXPECT_TRUE(QFileInfo(folder_ + "logs").isDir());
}

} // namespace
} // namespace norvu
