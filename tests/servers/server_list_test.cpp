/*
 * Tests ServerList against two fakes. FakeAsker records each question and holds its callback until
 * the test answers, and FakeConnector records each connect request as one string. Each test writes
 * text to a temporary nrvsrvs.txt through LoadText, which calls Load with a bookmark, then finds
 * nodes by their caption path. A test can therefore check the tree, the questions asked and the
 * connections made, in that order. Together the tests cover parsing and byte-exact saving, image
 * kinds, malformed files, caption edits, button states, adding, deleting, moving and dropping
 * nodes, bookmarks, and port checks on connect.
 */
#include "base/asker.h"
#include "servers/server_connector.h"
#include "servers/server_list.h"
#include "servers/server_list_file.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace norvu;

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void. If the open fails, readAll returns empty bytes and the comparisons that follow fail
// instead.
QByteArray Fixture() {
    QFile file(QStringLiteral(NORVU_SOURCE_DIR "/tests/fixtures/nrvsrvs_sample.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Answers later, when the test says so: the core must not depend on an answer at once.
class FakeAsker : public Asker {
public:
    // Never calls the callback here, so a test can inspect state while a question is still open,
    // as in the rowCount check of the malformed-file test.
    void Ask(const Question& question, std::function<void(AnswerKind)> callback) override {
        asked << question.text;
        pending.push_back(std::move(callback));
    }
    // Answers the oldest open question first. The callback is moved out and erased before it runs,
    // so a callback that asks again only appends to pending. The ASSERT ends only this helper when
    // nothing is pending.
    void Answer(AnswerKind answer) {
        ASSERT_FALSE(pending.empty());
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        callback(answer);
    }
    QStringList asked;
    std::vector<std::function<void(AnswerKind)>> pending;
};

class FakeConnector : public ServerConnector {
public:
    // Returns an empty string on every call. It only records the request.
    QString ConnectToServer(const QString& label, const QString& host,
                            const QString& portList) override {
        // Joins label, host and port list with '|' so one string comparison checks all three.
        calls << label + "|" + host + "|" + portList;
        return QString();
    }
    void ConnectToRecent(const QString& label, const QString& host, IrcPort port) override {
        // The "recent:" prefix keeps these calls apart from ConnectToServer calls. Port.Text()
        // keeps a leading '+', as the recent-choice test expects for "+6697".
        calls << "recent:" + label + "|" + host + "|" + port.Text();
    }
    QStringList calls;
};

// Node by its captions from the root, e.g. {"Networks", "Libera"}.
ServerNode* Find(ServerNode* root, const QStringList& path) {
    // Walks one level per caption. The inner loop does not break, so among equal captions the last
    // child wins. A caption that is not found gives nullptr, and an empty path gives the root
    // itself, which the button test uses to select the root.
    ServerNode* node = root;
    for (const QString& caption : path) {
        ServerNode* next = nullptr;
        for (const auto& child : node->children)
            if (child->caption == caption)
                next = child.get();
        if (next == nullptr)
            return nullptr;
        node = next;
    }
    return node;
}

class ServerListTest : public ::testing::Test {
protected:
    // The fixture's QTemporaryDir is created anew for each test, so every test writes its own
    // file.
    void SetUp() override { path = dir.filePath("nrvsrvs.txt"); }
    // Overwrites the same file on each call, so one test can reload several times. Closing before
    // Load flushes the bytes to disk first. The default bookmark is 1.
    void LoadText(const QByteArray& text, int bookmark = 1) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        list.Load(path, bookmark);
    }
    // Always searches from the current root. After a reload, earlier node pointers no longer
    // belong to the tree, so tests look nodes up again.
    ServerNode* Node(const QStringList& captions) { return Find(list.Model().Root(), captions); }

    QTemporaryDir dir;
    QString path;
    FakeAsker asker;
    FakeConnector connector;
    // Declared after asker and connector, so both are built before the list and destroyed after
    // it.
    ServerList list{asker, connector};
};

} // namespace

// Images come from the tree's shape, not from the file: a folder holding only an empty folder
// still counts as a folder. Saving must reproduce the fixture byte for byte, so the fixture has to
// be in the writer's exact form.
TEST_F(ServerListTest, LoadAndSaveRoundTripKeepsTheFileAndDerivesKinds) {
    LoadText(Fixture());
    ASSERT_NE(list.Model().Root(), nullptr);
    EXPECT_TRUE(asker.asked.isEmpty());
    EXPECT_EQ(list.Model().Root()->image, kRootImage);
    EXPECT_EQ(Node({"Networks"})->image, kFolderImage);
    EXPECT_EQ(Node({"Networks", "Libera", "irc.libera.chat"})->image, kServerImage);
    // Children[1] is the server's second data line.
    EXPECT_EQ(Node({"Networks", "Libera", "irc.libera.chat"})->children[1]->image,
              kServerDataImage);
    EXPECT_EQ(Node({"Networks", "Empty one"})->image, kEmptyFolderImage);
    // A folder that holds only an empty folder.
    EXPECT_EQ(Node({"Wrapper"})->image, kFolderImage);
    EXPECT_EQ(Node({"Wrapper", "Inner empty"})->image, kEmptyFolderImage);
    EXPECT_EQ(Node({"Loose server"})->image, kServerImage);

    // Saves to a separate file so the comparison is against the untouched fixture.
    const QString saved = dir.filePath("saved.txt");
    ASSERT_TRUE(list.Save(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Fixture());
}

// Each leading whitespace character counts as one level, whether it is a space or a tab. For
// example, "\t \tPORT: 1" is at level 3 under "  srv" at level 2. The writer turns the LF input
// into tab indents and CRLF.
TEST_F(ServerListTest, SpacesCountAsLevelsToo) {
    LoadText("SERVER LIST\n Net\n  srv\n   HOST: a\n\t \tPORT: 1\n");
    EXPECT_TRUE(asker.asked.isEmpty());
    EXPECT_EQ(Node({"Net", "srv"})->image, kServerImage);
    EXPECT_EQ(SerializeServerList(*list.Model().Root()),
              "SERVER LIST\r\n\tNet\r\n\t\tsrv\r\n\t\t\tHOST: a\r\n\t\t\tPORT: 1\r\n");
}

// Every case must give the same warning naming the file, and the list stays empty until the
// warning is answered. The last non-empty case nests plain lines down to level 7, deeper than a
// data line can sit.
TEST_F(ServerListTest, MalformedFilesGiveTheWarningAndABlankList) {
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"first line indented", "\tSERVER LIST\r\n\t\tNet\r\n"},
        {"a jump of two levels", "SERVER LIST\r\n\tNet\r\n\t\t\tHOST: x\r\n"},
        {"a second root", "SERVER LIST\r\n\tNet\r\nOTHER\r\n"},
        {"deeper than a data line can be",
         "SERVER LIST\n\t1\n\t\t2\n\t\t\t3\n\t\t\t\t4\n\t\t\t\t\t5\n\t\t\t\t\t\t6\n"
         "\t\t\t\t\t\t\t7\n"},
        {"empty file", ""},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Cleared so that ASSERT_EQ sees only this case's question. The previous case's question
        // was answered, so pending is empty again.
        asker.asked.clear();
        LoadText(text);
        ASSERT_EQ(asker.asked,
                  QStringList{"Server List not found (nrvsrvs.txt).  A blank Server List was "
                              "created instead."});
        EXPECT_EQ(list.Model().rowCount(), 0); // nothing until the warning is acknowledged
        // The spy is created before answering because EditRequested is emitted on Ok. The blank
        // list then holds one new folder, selected with bookmark 1 and editing allowed, so the
        // user can rename it at once.
        QSignalSpy edit(&list, &ServerList::EditRequested);
        asker.Answer(AnswerKind::Ok);
        ServerNode* root = list.Model().Root();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->caption, "SERVER LIST");
        ASSERT_EQ(root->children.size(), 1u);
        EXPECT_EQ(root->children[0]->caption, ">> NEW FOLDER <<");
        EXPECT_EQ(list.Selected(), root->children[0].get());
        EXPECT_EQ(list.Bookmark(), 1);
        EXPECT_EQ(edit.count(), 1);
        EXPECT_TRUE(list.EditAllowed());
    }
    asker.asked.clear();
    // A missing file gives the same single warning, but no damaged copy is written because there
    // are no bytes to keep.
    list.Load(dir.filePath("missing.txt"), 1);
    EXPECT_EQ(asker.asked.size(), 1);
    EXPECT_FALSE(QFile::exists(ServerList::DamagedCopyPath(dir.filePath("missing.txt"))));
}

// After a malformed load, the first save over the same path puts the original bytes at
// DamagedCopyPath, so the unreadable file is kept rather than overwritten.
TEST_F(ServerListTest, ADamagedFileIsKeptBesideTheBlankList) {
    const QByteArray damaged = "\tSERVER LIST\r\n\t\tMy network\r\n";
    LoadText(damaged);
    asker.Answer(AnswerKind::Ok);
    ASSERT_TRUE(list.Save(path));
    QFile copy(ServerList::DamagedCopyPath(path));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), damaged);
}

// The cases share nodes and run in order, so each expectation builds on the one before. Data lines
// keep their prefix as "HOST: value" with one space after trimming, and text without the prefix is
// refused. Typing "irc.example.org" alone therefore leaves "HOST: spaced.example" from the case
// before. Blank captions are refused, and other captions are trimmed.
TEST_F(ServerListTest, CaptionEditRules) {
    LoadText(Fixture());
    ServerNode* server = Node({"Loose server"});
    ServerNode* host = server->children[0].get();
    ServerNode* port = server->children[1].get();
    struct Case {
        ServerNode* node;
        QString typed;
        QString expected;
    };
    const std::vector<Case> cases = {
        {host, "HOST:irc.example.org", "HOST: irc.example.org"},
        {host, "  HOST: spaced.example  ", "HOST: spaced.example"},
        {host, "irc.example.org", "HOST: spaced.example"},
        {port, "PORT:6667,7000", "PORT: 6667,7000"},
        {port, "6668", "PORT: 6667,7000"},
        {server, "   ", "Loose server"},
        {server, "  Renamed  ", "Renamed"},
        {Node({"Wrapper"}), "", "Wrapper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Goes through the model's setData with EditRole, the path a view's edit takes.
        list.Model().setData(list.Model().IndexOf(c.node), c.typed, Qt::EditRole);
        EXPECT_EQ(c.node->caption, c.expected);
    }
}

// The tree holds nested folders A>B>C>D, a server srv and a last folder E. Expected flags follow
// the comment's order. The root cannot be removed or moved. A server takes neither folders nor
// servers. D at level 4 takes a server but no new folder. A first child cannot go up, a last child
// cannot go down, and an only child can do neither. A data line allows only connect, disconnect,
// edit and clear recent.
TEST_F(ServerListTest, ButtonsFollowTheSelection) {
    LoadText("SERVER LIST\n\tA\n\t\tB\n\t\t\tC\n\t\t\t\tD\n\tsrv\n\t\tHOST: h\n\t\tPORT: 1\n\tE\n");
    list.SetDisconnectEnabled(true);
    struct Case {
        QStringList path;
        ConnectPanelButtons expected;
    };
    // connect, disconnect, newFolder, newServer, edit, remove, up, down, clearRecent
    const std::vector<Case> cases = {
        {{}, {true, true, true, true, true, false, false, false, true}},
        {{"A"}, {true, true, true, true, true, true, false, true, true}},
        {{"srv"}, {true, true, false, false, true, true, true, true, true}},
        {{"E"}, {true, true, true, true, true, true, true, false, true}},
        {{"A", "B"}, {true, true, true, true, true, true, false, false, true}},
        {{"A", "B", "C", "D"}, {true, true, false, true, true, true, false, false, true}},
        {{"srv", "HOST: h"}, {true, true, false, false, true, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.join("/").toStdString());
        list.Select(Node(c.path));
        EXPECT_TRUE(list.Buttons() == c.expected);
    }
    // Disconnect follows SetDisconnectEnabled alone, whatever is selected.
    list.SetDisconnectEnabled(false);
    EXPECT_FALSE(list.Buttons().disconnect);
}

// NewServer puts the server at row 0 of the selected folder with empty HOST: and PORT: lines,
// selects it, allows editing and shows the folder as open. A new folder in an empty folder is
// itself empty, and its parent loses the empty image.
TEST_F(ServerListTest, NewFolderAndNewServer) {
    LoadText(Fixture());
    list.Select(Node({"Wrapper"}));
    list.NewServer();
    ServerNode* server = list.Selected();
    EXPECT_EQ(server->caption, "-- NEW SERVER --");
    EXPECT_EQ(server->image, kServerImage);
    EXPECT_EQ(server->Row(), 0);
    ASSERT_EQ(server->children.size(), 2u);
    EXPECT_EQ(server->children[0]->caption, "HOST: ");
    EXPECT_EQ(server->children[1]->caption, "PORT: ");
    EXPECT_EQ(Node({"Wrapper"})->image, kOpenFolderImage);
    EXPECT_TRUE(list.EditAllowed());

    list.Select(Node({"Networks", "Empty one"}));
    list.NewFolder();
    EXPECT_EQ(list.Selected()->caption, ">> NEW FOLDER <<");
    EXPECT_EQ(list.Selected()->image, kEmptyFolderImage);
    EXPECT_NE(Node({"Networks", "Empty one"})->image, kEmptyFolderImage);
    // A server holds no folders.
    list.Select(Node({"Loose server"}));
    list.NewFolder();
    EXPECT_EQ(Node({"Loose server"})->children.size(), 2u);
}

// Edit starts a timer, and editing is allowed only while it runs. The wait shows the timer lapses
// within 3 seconds.
TEST_F(ServerListTest, EditIsAllowedOnlyWhileTheEditTimerRuns) {
    LoadText(Fixture());
    list.Select(Node({"Wrapper"}));
    EXPECT_FALSE(list.EditAllowed());
    list.Edit();
    EXPECT_TRUE(list.EditAllowed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list.EditAllowed(); }, 3000));
}

// Deleting a server asks, and No keeps it. Yes removes it and selects its parent, which now shows
// the empty image. An empty folder goes without a question, while a folder with contents asks
// first.
TEST_F(ServerListTest, DeleteAsksForServersAndFoldersWithContents) {
    LoadText(Fixture());
    list.Select(Node({"Networks", "Libera", "irc.libera.chat"}));
    list.Delete();
    ASSERT_EQ(asker.asked, QStringList{"Delete this Server?"});
    asker.Answer(AnswerKind::No);
    EXPECT_NE(Node({"Networks", "Libera", "irc.libera.chat"}), nullptr);

    list.Delete();
    asker.Answer(AnswerKind::Yes);
    EXPECT_EQ(Node({"Networks", "Libera", "irc.libera.chat"}), nullptr);
    // The only child went: its folder is empty now, and selected.
    EXPECT_EQ(Node({"Networks", "Libera"})->image, kEmptyFolderImage);
    EXPECT_EQ(list.Selected(), Node({"Networks", "Libera"}));

    // An empty folder goes at once.
    asker.asked.clear();
    list.Delete();
    EXPECT_TRUE(asker.asked.isEmpty());
    EXPECT_EQ(Node({"Networks", "Libera"}), nullptr);

    list.Select(Node({"Wrapper"}));
    list.Delete();
    EXPECT_EQ(asker.asked, QStringList{"Delete this Folder and its contents?"});
    // The folder moved away while the question was open: Yes still deletes that folder.
    list.Drop(Node({"Wrapper"}), Node({"Networks"}));
    asker.Answer(AnswerKind::Yes);
    EXPECT_EQ(Node({"Networks", "Wrapper"}), nullptr);

    // The root is never deleted.
    list.Select(list.Model().Root());
    list.Delete();
    EXPECT_NE(list.Model().Root(), nullptr);
}

// With the root's children in the order Networks, Wrapper, Loose server, one MoveUp puts Wrapper
// at row 0. Two MoveDowns then put it at row 2, the last row, which disables down.
TEST_F(ServerListTest, UpAndDownKeepTheNodeSelected) {
    LoadText(Fixture());
    list.Select(Node({"Wrapper"}));
    list.MoveUp();
    EXPECT_EQ(list.Selected(), Node({"Wrapper"}));
    EXPECT_EQ(Node({"Wrapper"})->Row(), 0);
    EXPECT_FALSE(list.Buttons().up);
    list.MoveDown();
    list.MoveDown();
    EXPECT_EQ(Node({"Wrapper"})->Row(), 2);
    EXPECT_FALSE(list.Buttons().down);
    EXPECT_EQ(list.Model().Root()->children[0]->caption, "Networks");
}

// CanDrop is static and judges from the two nodes alone. A refused Drop leaves the serialized tree
// unchanged. An allowed Drop makes the node row 0 of its target, selects it, and updates the empty
// image on both the old and the new parent.
TEST_F(ServerListTest, DropRules) {
    LoadText(Fixture());
    ServerNode* root = list.Model().Root();
    ServerNode* networks = Node({"Networks"});
    ServerNode* libera = Node({"Networks", "Libera"});
    ServerNode* server = Node({"Networks", "Libera", "irc.libera.chat"});
    ServerNode* empty = Node({"Networks", "Empty one"});
    struct Case {
        const char* name;
        ServerNode* dragged;
        ServerNode* target;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"folder onto its own parent", libera, networks, false},
        {"folder onto itself", libera, libera, false},
        {"folder into its own subtree", networks, libera, false},
        {"onto a server", libera, server, false},
        {"onto a data line", libera, server->children[0].get(), false},
        {"a data line", server->children[0].get(), empty, false},
        {"the root", root, empty, false},
        {"server into an empty folder", server, empty, true},
        {"folder to the root", libera, root, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ServerList::CanDrop(c.dragged, c.target), c.allowed);
    }

    // Compares the whole tree as written text, before and after the refused drop.
    const QByteArray before = SerializeServerList(*root);
    list.Drop(libera, networks);
    EXPECT_EQ(SerializeServerList(*root), before);

    list.Drop(server, empty);
    EXPECT_EQ(server->parent, empty);
    EXPECT_EQ(empty->image, kFolderImage);
    EXPECT_EQ(libera->image, kEmptyFolderImage); // its only child left
    EXPECT_EQ(list.Selected(), server);
    EXPECT_EQ(server->Row(), 0);
}

// Worked through: Y, with no children, dropped into C sits at level 4, which is allowed. X dropped
// into C would put its child Y at level 5, which is refused. X dropped into B puts X at level 3
// and Y at level 4, which is allowed.
TEST_F(ServerListTest, DropKeepsFoldersWithinFourLevels) {
    LoadText("SERVER LIST\n\tA\n\t\tB\n\t\t\tC\n\tX\n\t\tY\n");
    EXPECT_TRUE(ServerList::CanDrop(Node({"X", "Y"}), Node({"A", "B", "C"})));
    EXPECT_FALSE(ServerList::CanDrop(Node({"X"}), Node({"A", "B", "C"})));
    EXPECT_TRUE(ServerList::CanDrop(Node({"X"}), Node({"A", "B"})));
}

TEST_F(ServerListTest, BookmarkSelectsTheSameNodeAfterReload) {
    LoadText(Fixture(), 4);
    EXPECT_EQ(list.Selected()->caption, "HOST: irc.libera.chat");
    list.Select(Node({"Wrapper", "Inner empty"}));
    const int bookmark = list.Bookmark();
    EXPECT_EQ(bookmark, 8);
    LoadText(Fixture(), bookmark);
    EXPECT_EQ(list.Selected(), Node({"Wrapper", "Inner empty"}));
    LoadText(Fixture(), 999);
    EXPECT_EQ(list.Selected(), list.Model().Root());
}

// The label joins the parent's caption and the server's caption with " - ". The port list is
// passed without its "PORT: " prefix.
TEST_F(ServerListTest, ConnectChecksThePortListAndNamesTheServer) {
    LoadText(Fixture());
    list.Select(Node({"Networks", "Libera", "irc.libera.chat"}));
    list.Connect();
    EXPECT_EQ(connector.calls, QStringList{"Libera - irc.libera.chat|irc.libera.chat|6667,6697"});

    ServerNode* port = Node({"Loose server"})->children[1].get();
    // Bad.mid(6) drops the six characters of "PORT: ". Each bad value is asked about and answered
    // before the next one, and none reaches the connector. A folder selection connects nothing.
    for (const QString& bad : {QString("PORT: 66a7"), QString("PORT: ")}) {
        port->caption = bad;
        list.Select(Node({"Loose server"}));
        asker.asked.clear();
        list.Connect();
        EXPECT_EQ(asker.asked, QStringList{"You have specified an invalid Port: " + bad.mid(6)});
        asker.Answer(AnswerKind::Ok);
    }
    EXPECT_EQ(connector.calls.size(), 1);
    list.Select(Node({"Wrapper"}));
    list.Connect();
    EXPECT_EQ(connector.calls.size(), 1);
}

// A leading '+' marks a port in the list, and accepted lists reach the connector unchanged, '+'
// included. A doubled '+' or a '+' with no number is refused with the invalid-port message.
TEST_F(ServerListTest, TlsPortsGoToTheSessionWithTheirKindAndABadOneIsRefused) {
    LoadText(Fixture());
    ServerNode* port = Node({"Loose server"})->children[1].get();
    const struct {
        const char* caption;
        bool connects; // else the invalid-port message box
    } cases[] = {{"PORT: 6667,+6697", true},
                 {"PORT: +6697,7000,+7001", true},
                 {"PORT: +6697", true},
                 {"PORT: ++6697", false},
                 {"PORT: +", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        port->caption = c.caption;
        connector.calls.clear();
        asker.asked.clear();
        list.Select(Node({"Loose server"}));
        list.Connect();
        if (c.connects) {
            EXPECT_TRUE(asker.asked.isEmpty());
            ASSERT_EQ(connector.calls.size(), 1);
            EXPECT_TRUE(connector.calls.front().endsWith(u'|' + QString(c.caption).mid(6)));
        } else {
            EXPECT_TRUE(connector.calls.isEmpty());
            EXPECT_EQ(asker.asked, QStringList{"You have specified an invalid Port: " +
                                               QString(c.caption).mid(6)});
            asker.Answer(AnswerKind::Ok);
        }
    }
}

// Slot 1's port is no number and slot 5 is past the three slots, so only slots 0 and 2 connect,
// each with its own port.
TEST_F(ServerListTest, RecentChoiceConnectsToThatPort) {
    list.Recent().SetSlots({RecentServers::Join("Net - a", "irc.a", "7000"),
                            RecentServers::Join("Net - b", "irc.b", "empty"),
                            RecentServers::Join("Net - c", "irc.c", "+6697")});
    list.ChooseRecent(0);
    list.ChooseRecent(1); // a port that is no number: nothing happens
    list.ChooseRecent(2); // a TLS port stays one
    list.ChooseRecent(5);
    EXPECT_EQ(connector.calls,
              (QStringList{"recent:Net - a|irc.a|7000", "recent:Net - c|irc.c|+6697"}));
}

// The data file shipped with the program must load without a question and be written back byte for
// byte. The server entries checked here confirm that both plain and '+' port lists are present.
TEST_F(ServerListTest, TheShippedListLoads) {
    QFile shipped(QStringLiteral(NORVU_SOURCE_DIR "/data/nrvsrvs.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray text = shipped.readAll();
    LoadText(text);
    EXPECT_TRUE(asker.asked.isEmpty());
    ServerNode* demo = Node({"Local", "Demo server"});
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->image, kServerImage);
    EXPECT_EQ(demo->children[0]->caption, "HOST: 127.0.0.1");
    EXPECT_EQ(demo->children[1]->caption, "PORT: 16667");
    // The demo's TLS port, and the networks' TLS entries beside their plain ones.
    ServerNode* demoTls = Node({"Local", "Demo server (TLS)"});
    ASSERT_NE(demoTls, nullptr);
    EXPECT_EQ(demoTls->children[1]->caption, "PORT: +16697");
    ServerNode* libera = Node({"Libera.Chat", "irc.libera.chat (TLS)"});
    ASSERT_NE(libera, nullptr);
    EXPECT_EQ(libera->children[1]->caption, "PORT: +6697");
    EXPECT_NE(Node({"Libera.Chat", "irc.libera.chat"}), nullptr);
    EXPECT_EQ(SerializeServerList(*list.Model().Root()), text);
}
