/*
 * Holds the chat picker's state over the registry's entries: the first drawn row, and each entry's
 * display state (idle, hover, shown, or a tile position from 10 to 17). Pointer moves and presses
 * are turned into hover changes, selection, leaving or closing, and tiling. These change states in
 * place, and the picker emits Repaint, LayoutChanged and FrameChanged for the widgets to follow.
 * Registry signals keep it in step: removals untile the chat or move the selection, shrinking
 * clamps the scroll, and chat requests go through Select. Tile positions stay contiguous from
 * kFirstTileState upward, and Untile keeps them that way.
 */
#include "chat/chat_picker.h"
#include "session/line_builders.h"

#include "base/entry_codes.h"
#include "base/protocol_text.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "chat/tile_layout.h"

namespace norvu {

ChatPicker::ChatPicker(ChatRegistry& registry, StatusHistory& status, Hooks hooks, QObject* parent)
    : QObject(parent), registry_(registry), status_(status), hooks_(std::move(hooks)) {
    // Chats opened elsewhere reach Select through ChatRequested, so they are shown just as a click
    // would show them.
    connect(&registry_, &ChatRegistry::PickerChanged, this, &ChatPicker::OnRegistryChanged);
    connect(&registry_, &ChatRegistry::ChatRemoving, this, &ChatPicker::OnChatRemoving);
    connect(&registry_, &ChatRegistry::ChatRequested, this, &ChatPicker::Select);
}

Tpickeritem* ChatPicker::EntryAt(int index) const {
    // HitTest's -1 and stale indexes both end here as null.
    if (index < 0 || index >= registry_.Count())
        return nullptr;
    return &registry_.At(index);
}

// --- scrolling

void ChatPicker::SetViewHeight(int pixels) {
    viewHeight_ = qMax(0, pixels);
}

int ChatPicker::RowsThatFit() const {
    // With 220 pixels, 10 rows of 22 fit.
    return DivideRoundHalfEven(viewHeight_, kRowHeight);
}

int ChatPicker::MaxTop() const {
    // With 15 entries and 10 rows fitting, the top can go down to entry 5 so that the last entry
    // sits on the last row.
    return qMax(0, registry_.Count() - RowsThatFit());
}

void ChatPicker::ScrollUp() {
    if (topEntry_ > 0) {
        --topEntry_;
        emit Repaint();
    }
}

void ChatPicker::ScrollDown() {
    if (topEntry_ < registry_.Count() - RowsThatFit()) {
        ++topEntry_;
        emit Repaint();
    }
}

void ChatPicker::ResetTop() {
    topEntry_ = 0;
    emit Repaint();
}

int ChatPicker::HitTest(int y) const {
    if (y < 0)
        return -1;
    // With y = 50 and the top at entry 3, this is row 2, so entry 5.
    const int index = y / kRowHeight + topEntry_;
    return index < registry_.Count() ? index : -1;
}

// --- the pointer

void ChatPicker::Surf(int y) {
    Tpickeritem* entry = EntryAt(HitTest(y));
    // Moving within the hovered row changes nothing and repaints nothing.
    if (entry && entry->displayState == kHoverState)
        return;
    bool changed = false;
    for (int i = 0; i < registry_.Count(); ++i) {
        Tpickeritem& other = registry_.At(i);
        if (other.displayState == kHoverState) {
            other.displayState = kIdleState;
            changed = true;
        }
    }
    // Only an idle entry takes the hover; shown and tiled entries keep their state.
    if (entry && entry->displayState == kIdleState) {
        entry->displayState = kHoverState;
        changed = true;
    }
    // Pointing at a tiled entry moves the tile frame to its pane.
    if (entry && IsTiledState(entry->displayState))
        SetFrameOwner(entry);
    if (changed)
        emit Repaint();
}

void ChatPicker::PointerLeft() {
    bool changed = false;
    for (int i = 0; i < registry_.Count(); ++i) {
        Tpickeritem& entry = registry_.At(i);
        if (entry.displayState == kHoverState) {
            entry.displayState = kIdleState;
            changed = true;
        }
    }
    SetFrameOwner(nullptr);
    if (changed)
        emit Repaint();
}

void ChatPicker::Press(int, int y, Qt::MouseButton button, bool ctrl) {
    struct PressAction {
        Qt::MouseButton button;
        bool ctrl;
        void (ChatPicker::*action)(Tpickeritem*);
    };
    // Ctrl with a left click closes or leaves; a right click toggles tiling with or without Ctrl.
    // Other buttons match no row and do nothing.
    static constexpr PressAction kActions[] = {
        {Qt::LeftButton, true, &ChatPicker::CloseOrLeave},
        {Qt::LeftButton, false, &ChatPicker::Select},
        {Qt::RightButton, false, &ChatPicker::ToggleTile},
        {Qt::RightButton, true, &ChatPicker::ToggleTile},
    };
    Tpickeritem* entry = EntryAt(HitTest(y));
    if (!entry)
        return;
    for (const PressAction& press : kActions) {
        if (press.button == button && press.ctrl == ctrl) {
            (this->*press.action)(entry);
            return;
        }
    }
}

// --- selection

void ChatPicker::Select(Tpickeritem* entry) {
    const int index = registry_.IndexOf(entry);
    // A pointer the registry no longer holds is ignored.
    if (index < 0)
        return;
    if (IsTiledState(entry->displayState)) {
        // A tiled chat is on screen already; it keeps its pane (and its position, so the
        // tile numbering stays without gaps) and only counts as read.
        registry_.SetShown(entry, true);
        emit Repaint();
        emit LayoutChanged();
        emit ChatSelected(entry);
        return;
    }
    // Every other untiled entry stops being shown. Chats are marked unread-capable again, so new
    // text marks them; tiled entries and hovers are left alone.
    for (int i = 0; i < registry_.Count(); ++i) {
        Tpickeritem& other = registry_.At(i);
        if (&other == entry || IsTiledState(other.displayState))
            continue;
        if (other.displayState == kShownState)
            other.displayState = kIdleState;
        if (!other.IsHeader() && other.shown)
            registry_.SetShown(&other, false);
    }
    entry->displayState = kShownState;
    // Header pages are not chats and get no shown flag; only the "Settings" key raises
    // SettingsSelected.
    if (!entry->IsHeader())
        registry_.SetShown(entry, true);
    emit Repaint();
    emit LayoutChanged();
    if (!entry->IsHeader())
        emit ChatSelected(entry);
    else if (registry_.Key(index) == QLatin1String("Settings"))
        emit SettingsSelected();
}

bool ChatPicker::SelectHeader(const QString& caption) {
    for (int i = 0; i < registry_.Count(); ++i) {
        Tpickeritem& entry = registry_.At(i);
        // Matches the caption or the registry key; the first matching header wins.
        if (entry.IsHeader() && (entry.caption == caption || registry_.Key(i) == caption)) {
            Select(&entry);
            return true;
        }
    }
    return false;
}

Tpickeritem* ChatPicker::Shown() const {
    for (int i = 0; i < registry_.Count(); ++i) {
        if (registry_.At(i).displayState == kShownState)
            return &registry_.At(i);
    }
    return nullptr;
}

// --- leaving and closing

void ChatPicker::CloseOrLeave(Tpickeritem* entry) {
    if (!entry || !registry_.Contains(entry))
        return;
    switch (entry->kind) {
    case kChannelKind:
        LeaveChannel(*entry);
        break;
    case kPrivateKind:
        registry_.ClosePrivateChat(entry->nick);
        break;
    case kDccKind: {
        // The clicked chat itself; one whose connection already ended must still close.
        registry_.CloseThisDccChat(*entry);
        break;
    }
    default: // headers stay
        break;
    }
}

void ChatPicker::LeaveChannel(Tpickeritem& channel) {
    // A copy, so the sends and the close use the name independently of the record.
    const QByteArray name = channel.name;
    ServerLineSender& sender = registry_.Sender();
    // The message is sent to the channel, so it must go out before the PART.
    if (hooks_.leaveMessageOn && hooks_.leaveMessageOn() && hooks_.leaveMessage) {
        // An empty message would only earn an error reply from the server.
        const QString text = EscapeEntryCodes(hooks_.leaveMessage());
        if (!text.isEmpty())
            sender.SendServerLine(lines::Privmsg(name, text.toUtf8()), SendLane::User);
    }
    sender.SendServerLine(lines::Part(name), SendLane::User);
    status_.AddStatus(QStringLiteral("Left ") + DecodeProtocolText(name) + QStringLiteral("."));
    registry_.CloseChannelChat(name);
}

// --- tiling

int ChatPicker::HighestTileState() const {
    int highest = 0;
    for (int i = 0; i < registry_.Count(); ++i) {
        const int state = registry_.At(i).displayState;
        if (IsTiledState(state))
            highest = qMax(highest, state);
    }
    return highest;
}

int ChatPicker::TileCount() const {
    // States 10 to 17 are positions 1 to 8. A highest state of 12 gives 3 tiles, and no tiles
    // gives 0.
    return qMax(0, HighestTileState() - (kFirstTileState - 1));
}

std::vector<Tpickeritem*> ChatPicker::Tiles() const {
    // Indexed by position, so Tiles()[0] is the first pane; a position no entry holds stays null.
    std::vector<Tpickeritem*> tiles(size_t(TileCount()), nullptr);
    for (int i = 0; i < registry_.Count(); ++i) {
        Tpickeritem& entry = registry_.At(i);
        if (IsTiledState(entry.displayState) &&
            size_t(entry.displayState - kFirstTileState) < tiles.size())
            tiles[size_t(entry.displayState - kFirstTileState)] = &entry;
    }
    return tiles;
}

void ChatPicker::Untile(Tpickeritem* entry) {
    const int position = entry->displayState;
    entry->displayState = kIdleState;
    for (int i = 0; i < registry_.Count(); ++i) {
        Tpickeritem& other = registry_.At(i);
        // Tiles after the removed one move down a place: with tiles at 10, 11 and 12, untiling 11
        // turns 12 into 11.
        if (IsTiledState(other.displayState) && other.displayState > position)
            --other.displayState;
    }
    // Its page is hidden now, so new text must mark it again.
    if (!entry->IsHeader())
        registry_.SetShown(entry, false);
}

void ChatPicker::ToggleTile(Tpickeritem* entry) {
    if (!entry || !registry_.Contains(entry))
        return;
    if (IsTiledState(entry->displayState)) {
        Untile(entry);
        // The entry was just clicked, so the pointer is over it and it shows as hovered.
        entry->displayState = kHoverState;
        SetFrameOwner(nullptr);
        emit Repaint();
        emit LayoutChanged();
        return;
    }
    if (entry->IsHeader())
        return;
    int highest = HighestTileState();
    if (highest >= kLastTileState)
        return; // eight panes are all the area holds
    registry_.SetShown(entry, true);
    // With nothing tiled, a shown chat A becomes state 10 and the clicked B becomes 11. When
    // nothing is shown, a header is shown or B itself is shown, B alone becomes 10.
    if (highest < kFirstTileState) {
        // The chat being read becomes the first pane. A group page is no chat: it stays
        // selected and comes back when the tiling ends.
        Tpickeritem* shown = Shown();
        if (shown && shown != entry && !shown->IsHeader()) {
            shown->displayState = kFirstTileState;
            highest = kFirstTileState;
        } else {
            highest = kFirstTileState - 1;
        }
    }
    entry->displayState = highest + 1;
    emit Repaint();
    emit LayoutChanged();
}

void ChatPicker::SetFrameOwner(Tpickeritem* owner) {
    // FrameChanged fires only when the owner actually changes.
    if (owner == frameOwner_)
        return;
    frameOwner_ = owner;
    emit FrameChanged();
}

// --- the registry changes under us

void ChatPicker::OnChatRemoving(Tpickeritem* record, bool atShutdown) {
    // The frame must not point at a record being removed, even at shutdown, when nothing else is
    // rearranged.
    if (frameOwner_ == record)
        SetFrameOwner(nullptr);
    if (atShutdown || !record)
        return;
    if (IsTiledState(record->displayState)) {
        Untile(record);
        emit LayoutChanged();
    }
    // A tiled record was already set idle by Untile, so this only applies to a shown, untiled
    // chat.
    if (record->displayState == kShownState) {
        // The entry above it: the previous chat of the group or its header.
        record->displayState = kIdleState;
        Select(EntryAt(registry_.IndexOf(record) - 1));
    }
}

void ChatPicker::OnRegistryChanged() {
    // Entries went away: keep the last one on the last row, not beyond it.
    if (topEntry_ > MaxTop())
        topEntry_ = MaxTop();
    emit Repaint();
    emit LayoutChanged();
}

} // namespace norvu
