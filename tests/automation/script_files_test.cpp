// Script and object files: what loading keeps and drops, what saving and editing write,
// and the names the Scripts page operations accept.
#include "support/scripts_world.h"

#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// The unknown key mood checks that edits keep keys they don't know.
constexpr const char* kGreeter = "[DATA]\ntype=channelautogreet\nchannel=#c\nmessage=hi\n"
                                 "sendto=0\nsendnicklist=\nsendas=0\nmood=cheerful\n";
constexpr const char* kAutoOp = "[DATA]\ntype=channelautoop\nchannel=all\naddresslist=*!*@*,\n";

// Names lists the rows in order as "+name" when switched on and "-name" when off, so one string
// states both order and state.
class ScriptFiles : public ::testing::Test, public ScriptsWorld {
protected:
    QString Names() const {
        QStringList names;
        for (const ScriptRow& row : scripts.Rows())
            names << (row.on ? "+" : "-") + row.name;
        return names.join(' ');
    }
};

// Only keys that are present are read, in number order: row 2 comes before row 7. Row 3 is dropped
// because gone.obj is missing, and only the switched-on greeter is active.
TEST_F(ScriptFiles, LoadingWalksOnlyThePresentRowsAndDropsMissingObjects) {
    folder.Write("scripts/objects/my.greeter.obj", kGreeter);
    folder.Write("scripts/objects/ops.obj", kAutoOp);
    // A damaged count must not walk two thousand million keys; "01" names no row.
    folder.Write("scripts/big.one.sct", "[DATA]\nmaxobject=2147483647\n7=0,ops\n2=1,my.greeter\n"
                                        "3=1,gone\n01=1,ops\n");
    EXPECT_TRUE(scripts.LoadScript("big.one.sct"));
    EXPECT_EQ(scripts.CurrentScriptName(), "big.one.sct");
    EXPECT_EQ(scripts.Caption(), "Current Script is: big.one.sct");
    EXPECT_EQ(Names(), "+my.greeter -ops");
    ASSERT_EQ(scripts.ActiveObjects().size(), 1u);
    EXPECT_EQ(scripts.ActiveObjects()[0].kind, ScriptObjectKind::Greeter);

    // A failed load clears the rows, and a name that climbs out of the scripts folder is refused.
    EXPECT_FALSE(scripts.LoadScript("absent.sct"));
    EXPECT_EQ(Names(), "");
    EXPECT_FALSE(scripts.LoadScript("../escape.sct"));
}

TEST_F(ScriptFiles, SavingRewritesTheRowsAndKeepsUnknownKeys) {
    folder.Write("scripts/objects/a.obj", kGreeter);
    folder.Write("scripts/objects/b.obj", kAutoOp);
    folder.Write("scripts/s.sct",
                 "[DATA]\nauthor=ann\nmaxobject=5\n0=1,a\n1=0,b\n5=1,gone\n01=1,not-a-row\n"
                 "[EXTRA]\nx=1\n");
    // Row 1 is switched on. On saving, the rows are renumbered from 0 and maxobject becomes the
    // row count minus one. The stale row key goes, while other sections and unknown keys stay.
    ASSERT_TRUE(scripts.LoadScript("s.sct"));
    scripts.SetRowOn(1, true);
    ASSERT_TRUE(scripts.SaveScript("/elsewhere/s.sct")); // only the file name counts
    const IniFile saved = Ini("scripts/s.sct");
    EXPECT_EQ(saved.ReadString("DATA", "author"), "ann");
    EXPECT_EQ(saved.ReadString("EXTRA", "x"), "1");
    EXPECT_EQ(saved.ReadString("DATA", "maxobject"), "1");
    EXPECT_EQ(saved.ReadString("DATA", "0"), "1,a");
    EXPECT_EQ(saved.ReadString("DATA", "1"), "1,b");
    EXPECT_FALSE(saved.HasKey("DATA", "5"));
    // "01" is no row key, so it is kept as any unknown key, whichever rows the file had.
    EXPECT_EQ(saved.ReadString("DATA", "01"), "1,not-a-row");

    // The caption shows NewScript while CurrentScriptName keeps the last loaded file's name. An
    // empty script saves maxobject as -1, that is, zero rows minus one.
    scripts.CreateNewScript();
    EXPECT_EQ(scripts.Caption(), "Current Script is: NewScript");
    EXPECT_EQ(scripts.CurrentScriptName(), "s.sct");
    ASSERT_TRUE(scripts.SaveScript("empty.sct"));
    EXPECT_EQ(Ini("scripts/empty.sct").ReadString("DATA", "maxobject"), "-1");
}

TEST_F(ScriptFiles, EditingWritesTheFieldsBackAndKeepsTypeAndUnknownKeys) {
    folder.Write("scripts/objects/a.obj", kGreeter);
    folder.Write("scripts/s.sct", "[DATA]\nmaxobject=0\n0=1,a\n");
    ASSERT_TRUE(scripts.LoadScript("s.sct"));
    auto object = scripts.ReadObject(0);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->kind, ScriptObjectKind::Greeter);
    object->fields.channel = "#d";
    // A changed type is ignored: the file keeps channelautogreet. The other fields are written
    // back, unknown keys such as mood stay, and the active object sees the new channel.
    object->fields.type = "channelautoop"; // never rewritten by an edit
    object->fields.sendNickList = "ann,bob,";
    ASSERT_TRUE(scripts.WriteObject(0, object->fields));
    const IniFile file = Ini("scripts/objects/a.obj");
    EXPECT_EQ(file.ReadString("DATA", "type"), "channelautogreet");
    EXPECT_EQ(file.ReadString("DATA", "channel"), "#d");
    EXPECT_EQ(file.ReadString("DATA", "sendnicklist"), "ann,bob,");
    EXPECT_EQ(file.ReadString("DATA", "mood"), "cheerful");
    EXPECT_EQ(scripts.ActiveObjects().at(0).channel, "#d");
}

// The first add lists the existing file. Each later add makes a new numbered file holding the
// kind's default fields, not the source's "hi" message. A name without ".obj" adds nothing.
TEST_F(ScriptFiles, AddingAnObjectTwiceMakesNumberedCopiesWithTheDefaults) {
    folder.Write("scripts/objects/my.greeter.obj", kGreeter);
    scripts.CreateNewScript();
    for (int i = 0; i < 3; ++i)
        scripts.AddObject("my.greeter.obj");
    scripts.AddObject("no-extension");
    EXPECT_EQ(Names(), "-my.greeter -my.greeter1 -my.greeter2");
    const IniFile copy = Ini("scripts/objects/my.greeter2.obj");
    EXPECT_EQ(copy.ReadString("DATA", "type"), "channelautogreet");
    EXPECT_EQ(copy.ReadString("DATA", "message"),
              "Welcome to <channel>, <nick>!  Thanks for stopping by! If you have any questions "
              "about our channel, just ask <yournick>.");
    EXPECT_EQ(copy.ReadString("DATA", "sendas"), "0");
    EXPECT_TRUE(scripts.ObjectFileNames().contains("my.greeter1.obj"));

    // A copy never replaces an object file that another script uses.
    folder.Write("scripts/objects/my.greeter3.obj", kAutoOp);
    // my.greeter3 is taken by another file, so numbering skips it and the copy becomes
    // my.greeter4.
    scripts.AddObject("my.greeter.obj");
    EXPECT_EQ(Names(), "-my.greeter -my.greeter1 -my.greeter2 -my.greeter4");
    EXPECT_EQ(Ini("scripts/objects/my.greeter3.obj").ReadString("DATA", "type"), "channelautoop");

    // An object of no known kind cannot be copied: no row may name a file that was never
    // made (the next load would drop it).
    folder.Write("scripts/objects/odd.obj", "[DATA]\ntype=channelautokick\n");
    // The first add only lists the existing odd.obj; the second would need a default copy of an
    // unknown kind, so no row is added.
    scripts.AddObject("odd.obj");
    scripts.AddObject("odd.obj");
    EXPECT_EQ(Names(), "-my.greeter -my.greeter1 -my.greeter2 -my.greeter4 -odd");
    EXPECT_FALSE(QFileInfo::exists(folder.FilePath("scripts/objects/odd1.obj")));
}

TEST_F(ScriptFiles, RenamingChecksTheNameAndFollowsInEveryScript) {
    folder.Write("scripts/objects/old.obj", kGreeter);
    folder.Write("scripts/objects/taken.obj", kAutoOp);
    folder.Write("scripts/s.sct", "[DATA]\nmaxobject=0\n0=1,old\n");
    folder.Write("scripts/other.sct", "[DATA]\nmaxobject=1\n0=0,OLD\n1=1,taken\n");
    ASSERT_TRUE(scripts.LoadScript("s.sct"));

    // Names that reach outside the objects folder are refused with kInvalidName, and no file is
    // created.
    for (const char* bad : {"../../x", "a/b", ".."}) {
        scripts.RenameObject(0, bad);
        EXPECT_EQ(asker.told.takeLast(), Scripts::kInvalidName) << bad;
    }
    EXPECT_FALSE(QFileInfo::exists(folder.FilePath("x.obj")));
    scripts.RenameObject(0, "taken");
    EXPECT_EQ(asker.told.takeLast(), Scripts::kNameTaken);
    // A blank name is ignored without any message.
    scripts.RenameObject(0, "   ");
    EXPECT_TRUE(asker.told.isEmpty());
    EXPECT_EQ(Names(), "+old");

    // The trimmed name renames the file and every row naming it in every script, matching "OLD"
    // regardless of case. Each row keeps its on flag, and unrelated rows are untouched.
    scripts.RenameObject(0, "  new.name ");
    EXPECT_TRUE(asker.told.isEmpty());
    EXPECT_EQ(Names(), "+new.name");
    EXPECT_TRUE(QFileInfo::exists(folder.FilePath("scripts/objects/new.name.obj")));
    EXPECT_FALSE(QFileInfo::exists(folder.FilePath("scripts/objects/old.obj")));
    EXPECT_EQ(Ini("scripts/s.sct").ReadString("DATA", "0"), "1,new.name");
    EXPECT_EQ(Ini("scripts/other.sct").ReadString("DATA", "0"), "0,new.name");
    EXPECT_EQ(Ini("scripts/other.sct").ReadString("DATA", "1"), "1,taken");
    EXPECT_EQ(scripts.ActiveObjects().size(), 1u);
}

TEST_F(ScriptFiles, MovingAndDeletingKeepTheOtherRows) {
    for (const char* name : {"a", "b", "c"})
        folder.Write(QString("scripts/objects/%1.obj").arg(name), kAutoOp);
    folder.Write("scripts/s.sct", "[DATA]\nmaxobject=2\n0=1,a\n1=0,b\n2=1,c\n");
    ASSERT_TRUE(scripts.LoadScript("s.sct"));
    // MoveRow returns the row's new index. Moves past either end leave it in place, so 0 moving up
    // and 2 moving down return their own index.
    EXPECT_EQ(scripts.MoveRow(0, -1), 0);
    EXPECT_EQ(scripts.MoveRow(2, +1), 2);
    EXPECT_EQ(scripts.MoveRow(0, +1), 1);
    EXPECT_EQ(Names(), "-b +a +c");
    // Deleting a row keeps its object file on disk.
    scripts.DeleteRow(1);
    EXPECT_EQ(Names(), "-b +c");
    EXPECT_TRUE(QFileInfo::exists(folder.FilePath("scripts/objects/a.obj")));
    EXPECT_EQ(scripts.ActiveObjects().size(), 1u);
}

} // namespace
} // namespace norvu::test
