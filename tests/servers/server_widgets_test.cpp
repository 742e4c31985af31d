/*
 * Drives the real widgets: a ConnectPage over a ServerList loaded from the sample fixture, shown,
 * exposed and fully expanded. ImmediateAsker answers each question inside Ask with a preset
 * answer, and RecordingConnector records connects as strings. Drags are built by sending mouse
 * events straight to the tree's viewport, so the tests run without real input. The tests cover
 * dragging and dropping, scrolling at the edge during a drag, editing only after the Edit button,
 * buttons following the tree, the Delete key, the recent menu on a held Connect button, and
 * MessageBoxAsker answering later through its callback.
 */
#include "app/widgets/message_box_asker.h"
#include "base/asker.h"
#include "servers/server_connector.h"
#include "servers/server_list.h"
#include "servers/widgets/connect_page.h"
#include "servers/widgets/recent_connect_button.h"
#include "servers/widgets/server_tree_view.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace norvu;

namespace {

class ImmediateAsker : public Asker {
public:
    // Calls back before returning, so any action that asks finishes inside that same call.
    void Ask(const Question& question, std::function<void(AnswerKind)> callback) override {
        asked << question.text;
        callback(answer);
    }
    AnswerKind answer = AnswerKind::Yes;
    QStringList asked;
};

class RecordingConnector : public ServerConnector {
public:
    QString ConnectToServer(const QString& label, const QString& host,
                            const QString& ports) override {
        calls << label + "|" + host + "|" + ports;
        return QString();
    }
    void ConnectToRecent(const QString& label, const QString& host, IrcPort port) override {
        calls << "recent:" + label + "|" + host + "|" + port.Text();
    }
    QStringList calls;
};

// Starts from the node passed in. The last child with a matching caption wins, and a miss gives
// nullptr.
ServerNode* Find(ServerNode* node, const QStringList& path) {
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

// Press and release carry the left button, while a move carries no button and only the
// held-buttons mask. SendEvent delivers at once, so no event loop has to run.
void SendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class ServerWidgetsTest : public ::testing::Test {
protected:
    // Copies the fixture so the load never touches the source tree. Waiting for exposure and
    // expanding every node gives each row a real rectangle for Center.
    void SetUp() override {
        const QString path = dir.filePath("nrvsrvs.txt");
        QFile::copy(QStringLiteral(NORVU_SOURCE_DIR "/tests/fixtures/nrvsrvs_sample.txt"), path);
        list.Load(path, 1);
        page.resize(500, 400);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        tree()->expandAll();
    }
    ServerTreeView* tree() { return page.Tree(); }
    ServerNode* Node(const QStringList& path) { return Find(list.Model().Root(), path); }
    // Center of the node's row in viewport coordinates, which the viewport's mouse events expect.
    QPoint Center(const ServerNode* node) {
        return tree()->visualRect(list.Model().IndexOf(node)).center();
    }
    // Press on one node, move in steps to another, release there.
    void DragTo(const ServerNode* from, const ServerNode* to, bool* possible = nullptr,
                Qt::CursorShape* cursor = nullptr) {
        QWidget* viewport = tree()->viewport();
        const QPoint start = Center(from);
        const QPoint end = Center(to);
        SendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseMove, start + QPoint(0, 3), Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseMove, start + QPoint(0, 20), Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseMove, end, Qt::LeftButton);
        if (possible != nullptr)
            *possible = tree()->DropPossible();
        if (cursor != nullptr)
            *cursor = viewport->cursor().shape();
        SendMouse(viewport, QEvent::MouseButtonRelease, end, Qt::NoButton);
    }

    QTemporaryDir dir;
    ImmediateAsker asker;
    RecordingConnector connector;
    ServerList list{asker, connector};
    ConnectPage page{list};
};

} // namespace

// The drag shows the move cursor. The server becomes row 0 of Wrapper, Libera turns empty, and the
// view's current index follows the moved node.
TEST_F(ServerWidgetsTest, DraggingAServerOntoAFolderMovesIt) {
    ServerNode* server = Node({"Networks", "Libera", "irc.libera.chat"});
    ServerNode* target = Node({"Wrapper"});
    bool possible = false;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    DragTo(server, target, &possible, &cursor);
    EXPECT_TRUE(possible);
    EXPECT_EQ(cursor, Qt::DragMoveCursor);
    EXPECT_FALSE(tree()->Dragging());
    EXPECT_EQ(server->parent, target);
    EXPECT_EQ(server->Row(), 0);
    EXPECT_EQ(Node({"Networks", "Libera"})->image, kEmptyFolderImage);
    EXPECT_EQ(tree()->currentIndex(), list.Model().IndexOf(server));
}

// The refusal shows the forbidden cursor while over the target, and nothing moves. The second drag
// starts on a data line and leaves it where it was.
TEST_F(ServerWidgetsTest, DroppingAFolderOnItsOwnParentDoesNothing) {
    ServerNode* libera = Node({"Networks", "Libera"});
    bool possible = true;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    DragTo(libera, Node({"Networks"}), &possible, &cursor);
    EXPECT_FALSE(possible);
    EXPECT_EQ(cursor, Qt::ForbiddenCursor);
    EXPECT_EQ(libera->parent, Node({"Networks"}));
    EXPECT_EQ(libera->Row(), 0);

    // Data lines and the root do not drag at all.
    ServerNode* host = Node({"Loose server", "HOST: 127.0.0.1"});
    DragTo(host, Node({"Wrapper"}));
    EXPECT_EQ(host->parent, Node({"Loose server"}));
}

// NewFolder selects the new folder, so the root is selected again before each call, and 40 folders
// land at the root. Shrinking the page makes the scroll bar appear. Holding the pointer 2 pixels
// above the viewport's bottom must scroll by at least 2 within 3 seconds, and the release stops
// the timer.
TEST_F(ServerWidgetsTest, DraggingNearTheBottomEdgeScrolls) {
    list.Select(list.Model().Root());
    for (int i = 0; i < 40; ++i)
        list.NewFolder(), list.Select(list.Model().Root());
    tree()->expandAll();
    page.resize(500, 150);
    QTest::qWait(20);
    QScrollBar* bar = tree()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    QWidget* viewport = tree()->viewport();
    const QPoint start = Center(list.Model().Root()->children[0].get());
    const QPoint edge(start.x(), viewport->height() - 2);
    SendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseMove, edge, Qt::LeftButton);
    ASSERT_TRUE(tree()->Dragging());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 2; }, 3000));
    SendMouse(viewport, QEvent::MouseButtonRelease, edge, Qt::NoButton);
    EXPECT_FALSE(tree()->ScrollTimer().isActive());
}

// Calling edit on the view is refused until the Edit button is clicked. A folder's caption takes
// "HOST:x" unchanged, unlike a data line. The caption only changes later, so the test waits for
// it.
TEST_F(ServerWidgetsTest, InPlaceEditingOnlyAfterTheEditButton) {
    ServerNode* folder = Node({"Wrapper"});
    list.Select(folder);
    const QModelIndex index = list.Model().IndexOf(folder);
    tree()->edit(index);
    EXPECT_FALSE(tree()->Editing());
    QTest::mouseClick(page.EditButton(), Qt::LeftButton);
    EXPECT_TRUE(tree()->Editing());
    auto* editor = tree()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "HOST:x");
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits through a queued call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return folder->caption == "HOST:x"; }, 2000));
}

// Setting the tree's current index selects in the list. Loose server is a server and the root's
// last child, so new folder and down are disabled. The Delete key asks, and the preset Yes removes
// the node.
TEST_F(ServerWidgetsTest, ButtonsFollowTheTreeAndDeleteKey) {
    ServerNode* server = Node({"Loose server"});
    tree()->setCurrentIndex(list.Model().IndexOf(server));
    EXPECT_EQ(list.Selected(), server);
    EXPECT_FALSE(page.NewFolderButton()->isEnabled());
    EXPECT_TRUE(page.DeleteButton()->isEnabled());
    EXPECT_FALSE(page.DownButton()->isEnabled());
    QTest::keyClick(tree(), Qt::Key_Delete);
    EXPECT_EQ(asker.asked, QStringList{"Delete this Server?"});
    EXPECT_EQ(Node({"Loose server"}), nullptr);
}

// The tooltip shows only while the recent list is empty. Holding the button opens the menu after a
// timer and releases the button's pressed look. The menu shows the newest entry first, so its
// second action is "Net - a".
TEST_F(ServerWidgetsTest, HoldingTheConnectButtonOpensTheRecentMenu) {
    RecentConnectButton* button = page.ConnectButton();
    EXPECT_EQ(button->toolTip(), "Connect to Server");
    list.Recent().Add("Net - a", "irc.a", 6667);
    list.Recent().Add("Net - b", "irc.b", 7000);
    EXPECT_TRUE(button->toolTip().isEmpty());

    QTest::mousePress(button, Qt::LeftButton);
    QMenu* menu = button->RecentMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 3000));
    EXPECT_FALSE(button->isDown());
    QStringList shown;
    for (QAction* action : menu->actions())
        if (action->isVisible())
            shown << action->text();
    EXPECT_EQ(shown, (QStringList{"Net - b", "Net - a"}));
    menu->actions().at(1)->trigger();
    menu->close();
    EXPECT_EQ(connector.calls, QStringList{"recent:Net - a|irc.a|6667"});

    // A short click connects to the selected server instead.
    list.Select(Node({"Loose server"}));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(connector.calls.last(), "SERVER LIST - Loose server|127.0.0.1|16667");
    EXPECT_FALSE(button->RecentTimer().isActive());

    // Clear Recent hides every menu action and brings the tooltip back.
    QTest::mouseClick(page.ClearRecentButton(), Qt::LeftButton);
    EXPECT_EQ(button->toolTip(), "Connect to Server");
    for (QAction* action : menu->actions())
        EXPECT_FALSE(action->isVisible());
}

// The box opens without blocking. The answer arrives only once the click has been processed by the
// event loop, which the wait runs.
TEST(MessageBoxAsker, AnswersThroughTheCallbackWhenTheBoxCloses) {
    QWidget window;
    window.show();
    MessageBoxAsker asker(&window);
    std::optional<AnswerKind> answer;
    asker.Ask({"Delete this Server?", Question::Buttons::YesNo, false},
              [&](AnswerKind a) { answer = a; });
    EXPECT_FALSE(answer.has_value()); // open(), not exec(): we are back at once
    QMessageBox* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Delete this Server?");
    // Questions name nicks and files from the network: never read as markup.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    box->button(QMessageBox::Yes)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
    EXPECT_EQ(*answer, AnswerKind::Yes);
}
