// The picker panel and the chat area offscreen over a real registry whose chats have
// widget pages: clicks, hover, tiling, leaving and scrolling as the user does them.
#include "chat/chat_picker.h"
#include "chat/tile_layout.h"
#include "chat/widgets/chat_area.h"
#include "chat/widgets/tpickerpanel.h"
#include "chat_fixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace norvu::test {
namespace {

// A chat window reduced to its page: enough for the layout.
class PageViews : public ChatViews {
public:
    // One label serves as both the page and the text view; QPointer turns null if the label is
    // deleted elsewhere, and deleting null does nothing.
    PageViews() : page_(new QLabel) {}
    ~PageViews() override { delete page_.data(); }
    void SetTopStrip(const QString&) override {}
    const QObject* Page() const override { return page_.data(); }
    const QObject* TextView() const override { return page_.data(); }
    QWidget* Widget() const { return page_.data(); }

private:
    QPointer<QLabel> page_;
};

class PageFactory : public ChatWindowFactory {
public:
    // Gives every chat its own PageViews, whatever kind of chat it is.
    std::unique_ptr<ChatViews> CreateWindow(Tpickeritem&) override {
        return std::make_unique<PageViews>();
    }
};

class PickerTest : public ChatFixture {
protected:
    // The picker is built from the registry, and the panel and the area from the picker; the
    // members are declared in that order. The panel's height leaves room for 20 rows of 22 pixels
    // plus the spin bar.
    PickerTest() : picker(registry, status, PickerHooks()), panel(picker), area(picker) {
        registry.SetWindowFactory(&factory);
        settingsPage = new QLabel("settings");
        area.SetHeaderPage("Settings", settingsPage);
        panel.resize(180, 22 * 20 + TPickerpanel::kSpinBarHeight);
        area.resize(801, 603 + ChatArea::kTopStripHeight);
        panel.show();
        area.show();
    }
    // The hooks read leaveOn and leaveText when they are called, so a test can change them after
    // the picker is built.
    ChatPicker::Hooks PickerHooks() {
        ChatPicker::Hooks hooks;
        hooks.leaveMessageOn = [this] { return leaveOn; };
        hooks.leaveMessage = [this] { return leaveText; };
        return hooks;
    }
    ~PickerTest() override { registry.SetWindowFactory(nullptr); }

    // Row is the on-screen row: the registry index minus the first entry scrolled into view.
    int Row(const Tpickeritem* entry) const { return registry.IndexOf(entry) - picker.TopEntry(); }
    // A point 40 pixels in and 10 pixels down within the entry's row.
    QPoint At(const Tpickeritem* entry) const {
        return QPoint(40, Row(entry) * ChatPicker::kRowHeight + 10);
    }
    void Click(const Tpickeritem* entry, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(&panel, button, modifiers, At(entry));
    }
    // A move with no button pressed, as a pointer hovering over the entry.
    void Move(const Tpickeritem* entry) {
        const QPointF at(At(entry));
        QMouseEvent move(QEvent::MouseMove, at, panel.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &move);
    }
    QWidget* PageOf(const Tpickeritem* entry) const { return area.PageOf(*entry); }
    QList<Tpickeritem*> Channels(int count) {
        QList<Tpickeritem*> chats;
        for (int i = 0; i < count; ++i)
            chats.append(registry.OpenChannelChat("#c" + QByteArray::number(i)));
        return chats;
    }
    // Dark pixels in the caption part of an entry's row.
    int Ink(const Tpickeritem* entry) {
        // Counts pixels darker than gray 110 in the entry's row, leaving out 2 pixels at the top
        // and bottom of the row.
        const QImage image = panel.grab().toImage();
        int ink = 0;
        const int top = Row(entry) * ChatPicker::kRowHeight;
        for (int y = top + 2; y < top + ChatPicker::kRowHeight - 2; ++y) {
            for (int x = 29; x < 150; ++x) {
                if (qGray(image.pixel(x, y)) < 110)
                    ++ink;
            }
        }
        return ink;
    }

    PageFactory factory;
    ChatPicker picker;
    TPickerpanel panel;
    ChatArea area;
    QLabel* settingsPage = nullptr;
    bool leaveOn = false;
    QString leaveText;
};

TEST_F(PickerTest, SelectionShowsThePageAndHidesTheOthers) {
    const QList<Tpickeritem*> chats = Channels(2);
    Click(chats[0]);
    EXPECT_EQ(chats[0]->displayState, kShownState);
    EXPECT_TRUE(chats[0]->shown);
    EXPECT_FALSE(chats[0]->newText);
    EXPECT_TRUE(PageOf(chats[0])->isVisible());
    // A single shown chat fills the area's whole page box.
    EXPECT_EQ(PageOf(chats[0])->geometry(), area.PageBox()->rect());
    EXPECT_FALSE(PageOf(chats[1])->isVisible());
    EXPECT_EQ(area.TopStrip()->text(), "#c0");

    Click(registry.Header("Settings"));
    EXPECT_TRUE(settingsPage->isVisible());
    EXPECT_FALSE(PageOf(chats[0])->isVisible());
    EXPECT_EQ(chats[0]->displayState, kIdleState);
    EXPECT_FALSE(chats[0]->shown);
    // A line written to a chat that is no longer shown sets newText again.
    registry.WriteChatLine(chats[0], QByteArray("<x> while away"), kOriginOther);
    EXPECT_TRUE(chats[0]->newText);
}

TEST_F(PickerTest, NewChatIsBoldAndLeavesTheChatBeingRead) {
    Tpickeritem* reading = registry.OpenChannelChat("#reading");
    Click(reading);
    Tpickeritem* fresh = registry.OpenPrivateChat("somebody", "s@host");
    EXPECT_TRUE(fresh->newText);
    EXPECT_EQ(fresh->displayState, kIdleState);
    EXPECT_TRUE(PageOf(reading)->isVisible());
    EXPECT_FALSE(PageOf(fresh)->isVisible());
    const int bold = Ink(fresh);
    fresh->newText = false;
    panel.repaint();
    const int plain = Ink(fresh);
    // The bold caption must have more than a tenth more dark pixels than the plain one; with 200
    // plain pixels, bold needs more than 220.
    EXPECT_GT(bold, plain + plain / 10) << "the caption of a chat with new text is bold";
    EXPECT_GT(plain, 0);
}

TEST_F(PickerTest, FourRightClicksWithOneChatShownTileFive) {
    const QList<Tpickeritem*> chats = Channels(5);
    Click(chats[2]);
    for (int i : {0, 1, 3, 4})
        Click(chats[i], Qt::RightButton);
    EXPECT_EQ(picker.TileCount(), 5);
    // Display states from 10 up number the tile panes; the chat being read takes 10 and the
    // right-clicked chats 0, 1, 3 and 4 take 11 to 14 in click order.
    EXPECT_EQ(chats[2]->displayState, 10); // the chat being read is the first pane
    EXPECT_EQ(chats[0]->displayState, 11);
    EXPECT_EQ(chats[4]->displayState, 14);
    // TileLayout gives the pane rectangles for five tiles, and tile i must sit exactly in
    // panes[i].
    const QList<QRect> panes = TileLayout(5, area.PageBox()->size());
    const std::vector<Tpickeritem*> tiles = picker.Tiles();
    ASSERT_EQ(tiles.size(), 5u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_TRUE(PageOf(tiles[i])->isVisible()) << i;
        EXPECT_EQ(PageOf(tiles[i])->geometry(), panes[int(i)]) << i;
    }
    // Two panes down the left, three down the right.
    EXPECT_EQ(PageOf(tiles[1])->x(), 0);
    EXPECT_EQ(PageOf(tiles[2])->x(), PageOf(tiles[4])->x());
    EXPECT_GT(PageOf(tiles[2])->x(), 0);
    // Selecting a group header keeps the panes.
    Click(registry.Header("Settings"));
    EXPECT_FALSE(settingsPage->isVisible());
    EXPECT_TRUE(PageOf(chats[3])->isVisible());
    EXPECT_EQ(picker.TileCount(), 5);
}

TEST_F(PickerTest, NinthRightClickChangesNothing) {
    const QList<Tpickeritem*> chats = Channels(9);
    for (int i = 0; i < 8; ++i)
        Click(chats[i], Qt::RightButton);
    ASSERT_EQ(picker.TileCount(), 8);
    QList<int> before;
    for (int i = 0; i < registry.Count(); ++i)
        before.append(registry.At(i).displayState);
    // An eighth pane is the most the picker allows here, so chat 8 stays unshown with its new
    // text; only its own state may differ, through hover.
    Click(chats[8], Qt::RightButton);
    EXPECT_EQ(picker.TileCount(), 8);
    EXPECT_TRUE(chats[8]->newText);
    EXPECT_FALSE(chats[8]->shown);
    EXPECT_FALSE(PageOf(chats[8])->isVisible());
    QList<int> after;
    for (int i = 0; i < registry.Count(); ++i)
        after.append(registry.At(i).displayState);
    after[registry.IndexOf(chats[8])] = before[registry.IndexOf(chats[8])]; // hover may move
    EXPECT_EQ(after, before);
}

TEST_F(PickerTest, UntilingTheSecondOfThreeRenumbersTheRest) {
    const QList<Tpickeritem*> chats = Channels(3);
    for (Tpickeritem* chat : chats)
        Click(chat, Qt::RightButton);
    ASSERT_EQ(picker.TileCount(), 3);
    // A right click on a tiled chat takes it out: chat 2 moves from 12 to 11, and chat 1, still
    // under the pointer, shows as hovered.
    Click(chats[1], Qt::RightButton);
    EXPECT_EQ(chats[0]->displayState, 10);
    EXPECT_EQ(chats[2]->displayState, 11);
    EXPECT_EQ(chats[1]->displayState, kHoverState);
    EXPECT_FALSE(chats[1]->shown); // hidden again, so new text marks it
    EXPECT_EQ(picker.TileCount(), 2);
    EXPECT_FALSE(PageOf(chats[1])->isVisible());
    const QList<QRect> panes = TileLayout(2, area.PageBox()->size());
    EXPECT_EQ(PageOf(chats[0])->geometry(), panes[0]);
    EXPECT_EQ(PageOf(chats[2])->geometry(), panes[1]);
    // A left click on a tiled chat keeps the numbering whole.
    Click(chats[2]);
    EXPECT_EQ(chats[2]->displayState, 11);
    EXPECT_EQ(picker.TileCount(), 2);
}

TEST_F(PickerTest, HoverOverATiledChatFramesItsPane) {
    const QList<Tpickeritem*> chats = Channels(4);
    for (Tpickeritem* chat : chats)
        Click(chat, Qt::RightButton);
    // The frame colour is set before hovering, so the frame drawn on the hovered pane uses it.
    area.SetTileFrameColor(Qt::red);
    Move(chats[3]);
    ASSERT_EQ(picker.FrameOwner(), chats[3]);
    EXPECT_TRUE(area.TileFrameVisible());
    EXPECT_EQ(area.TileFrameRect(), PageOf(chats[3])->geometry());
    // Hovering a header that is not tiled marks the header as hovered but leaves the frame where
    // it was.
    Move(registry.Header("Filest"));
    EXPECT_EQ(registry.Header("Filest")->displayState, kHoverState);
    EXPECT_TRUE(area.TileFrameVisible()) << "the frame stays on the last tiled chat";
    // A Leave event on the panel clears both the hover state and the frame.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&panel, &leave);
    EXPECT_FALSE(area.TileFrameVisible());
    EXPECT_EQ(picker.FrameOwner(), nullptr);
    EXPECT_EQ(registry.Header("Filest")->displayState, kIdleState);
}

TEST_F(PickerTest, CtrlClickPartsAChannelWithTheLeaveMessage) {
    const QList<Tpickeritem*> chats = Channels(2);
    Click(chats[1]);
    leaveOn = true;
    // Per the expected message, each U+0081 in the leave text goes out as byte 0x02 in the
    // PRIVMSG.
    leaveText = QString::fromUtf8("see you \u0081soon\u0081");
    Click(chats[1], Qt::LeftButton, Qt::ControlModifier);
    // The leave message is sent before the PART, then the chat is gone from the registry.
    EXPECT_EQ(sent, QList<QByteArray>({"PRIVMSG #c1 :see you \x02soon\x02", "PART :#c1"}));
    EXPECT_EQ(status.Last(), "Left #c1.");
    EXPECT_EQ(registry.FindChannelChat("#c1"), nullptr);
    // The entry above the closed one is shown instead.
    EXPECT_EQ(chats[0]->displayState, kShownState);
    EXPECT_TRUE(PageOf(chats[0])->isVisible());

    sent.clear();
    leaveOn = false;
    Click(chats[0], Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(sent, QList<QByteArray>({"PART :#c0"}));
    const int count = registry.Count();
    // A ctrl-click on a header closes nothing; the registry count stays the same.
    Click(registry.Header("Public Chat"), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(registry.Count(), count);
    EXPECT_EQ(registry.Header("Public Chat")->displayState, kShownState)
        << "the entry above the closed chat";
}

TEST_F(PickerTest, CtrlClickClosesPrivateAndDccChatsAndATiledChatLeavesTheTiling) {
    Tpickeritem* partner = registry.OpenPrivateChat("pal", "p@host");
    // The DCC chat gets no connection object, which is the case the later DCC ctrl-click relies
    // on.
    Tpickeritem* dcc = registry.OpenDccChatOut("pal", "p@host", nullptr);
    const QList<Tpickeritem*> chats = Channels(3);
    for (Tpickeritem* chat : chats)
        Click(chat, Qt::RightButton);
    Click(chats[0], Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(chats[1]->displayState, 10);
    EXPECT_EQ(chats[2]->displayState, 11);
    EXPECT_EQ(picker.TileCount(), 2);
    Click(partner, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(registry.FindPrivateChat("pal"), nullptr);
    // A DCC chat whose connection is gone still closes.
    Click(dcc, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(registry.FindDccChat("pal"), nullptr);
    // Only the channel sends anything; closing the private and DCC chats sends no line.
    EXPECT_EQ(sent, QList<QByteArray>({"PART :#c0"}));
}

TEST_F(PickerTest, SpinButtonsScrollUntilTheLastEntryIsOnTheLastRow) {
    Channels(4); // 9 entries
    panel.resize(180, 22 * 5 + TPickerpanel::kSpinBarHeight);
    ASSERT_EQ(picker.RowsThatFit(), 5);
    for (int i = 0; i < 10; ++i)
        panel.DownButton()->click();
    // With 9 entries and 5 rows, scrolling stops at top entry 9 - 5 = 4 however many times Down is
    // clicked.
    EXPECT_EQ(picker.TopEntry(), 4);
    // The last row now shows the last entry.
    EXPECT_EQ(picker.HitTest(4 * 22 + 3), registry.Count() - 1);
    EXPECT_EQ(picker.HitTest(5 * 22 + 3), -1);
    panel.UpButton()->click();
    EXPECT_EQ(picker.TopEntry(), 3);
    // A resize starts again from the top.
    panel.resize(181, 22 * 5 + TPickerpanel::kSpinBarHeight);
    EXPECT_EQ(picker.TopEntry(), 0);
    panel.UpButton()->click();
    EXPECT_EQ(picker.TopEntry(), 0);

    panel.resize(180, 22 * 20 + TPickerpanel::kSpinBarHeight);
    panel.DownButton()->click();
    // 20 rows hold all 9 entries, so Down has nothing to scroll.
    EXPECT_EQ(picker.TopEntry(), 0) << "everything fits";
}

TEST_F(PickerTest, ClickAtTheFirstRowSelectsWhateverIsDrawnThere) {
    const QList<Tpickeritem*> chats = Channels(2);
    Click(chats[1]);
    // Press at y 10 hits row 0, registry entry 0, whose page is the settings page.
    picker.Press(20, 10, Qt::LeftButton, false);
    EXPECT_EQ(registry.At(0).displayState, kShownState);
    EXPECT_TRUE(settingsPage->isVisible());
    // Closing every chat after scrolling: the picker comes back within its entries.
    panel.resize(180, 22 * 3 + TPickerpanel::kSpinBarHeight);
    for (int i = 0; i < 6; ++i)
        panel.DownButton()->click();
    EXPECT_EQ(picker.TopEntry(), 4);
    registry.RemoveAllChats();
    // After all chats are removed, the top moves back to 2 so the three rows end at the last
    // remaining entry.
    EXPECT_EQ(picker.TopEntry(), 2);
    picker.Press(20, 10, Qt::LeftButton, false);
    // Row 0 now shows registry entry 2, so pressing there shows that entry.
    EXPECT_EQ(registry.Key(2), "Private Chat");
    EXPECT_EQ(registry.At(2).displayState, kShownState);
}

} // namespace
} // namespace norvu::test
