/*
 * Connects a QTreeView to a ServerList. The delegate maps each node's image role to a standard
 * style icon, the view's current index and the list's selection follow each other, and user edits
 * pass only while the list allows them. Drags are handled in the mouse handlers rather than by
 * Qt's drag system. A press records the index and point, a long enough move sets dragging_ and
 * starts the scroll timer, and the release hands both nodes to ServerList::Drop after EndDrag
 * clears the drag state.
 */
#include "servers/widgets/server_tree_view.h"

#include "base/guard.h"
#include "servers/server_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace norvu {

namespace {

// Draws each node with the picture of its kind.
class ServerNodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QStyle* style = QApplication::style();
        const auto* view = qobject_cast<const QTreeView*>(option->widget);
        // All three folder kinds share one choice: open or closed follows the view's expansion
        // state, not the image role.
        switch (index.data(ServerTreeModel::kImageRole).toInt()) {
        case kRootImage:
            option->icon = style->standardIcon(QStyle::SP_DriveNetIcon);
            break;
        case kEmptyFolderImage:
        case kFolderImage:
        case kOpenFolderImage:
            option->icon = style->standardIcon(view != nullptr && view->isExpanded(index)
                                                   ? QStyle::SP_DirOpenIcon
                                                   : QStyle::SP_DirClosedIcon);
            break;
        case kServerImage:
            option->icon = style->standardIcon(QStyle::SP_ComputerIcon);
            break;
        // Any other role value, or none, gets the file icon.
        default:
            option->icon = style->standardIcon(QStyle::SP_FileIcon);
            break;
        }
        // Set after the base call, which turns this flag on only when the model supplies a
        // decoration.
        option->features |= QStyleOptionViewItem::HasDecoration;
    }
};

} // namespace

ServerTreeView::ServerTreeView(ServerList& list, QWidget* parent) : QTreeView(parent), list_(list) {
    setModel(&list.Model());
    setHeaderHidden(true);
    setItemDelegate(new ServerNodeDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    scrollTimer_.setInterval(kScrollIntervalMs);
    connect(&scrollTimer_, &QTimer::timeout, this, [this] { Guarded([&] { ScrollTick(); }); });

    // The list may have been loaded before the view existed.
    if (ServerNode* root = list.Model().Root())
        expand(list.Model().IndexOf(root));
    if (list.Selected() != nullptr)
        setCurrentIndex(list.Model().IndexOf(list.Selected()));

    // Only a differing index is applied, so a change that began in this view is not set again.
    connect(&list, &ServerList::SelectionChanged, this, [this](const QModelIndex& index) {
        Guarded([&] {
            if (index != currentIndex())
                setCurrentIndex(index);
        });
    });
    connect(&list, &ServerList::ExpandRequested, this,
            [this](const QModelIndex& index) { Guarded([&] { expand(index); }); });
    connect(&list, &ServerList::EditRequested, this,
            [this](const QModelIndex& index) { Guarded([&] { QTreeView::edit(index); }); });
    // The root stays open while it is selected.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        Guarded([&] {
            const ServerNode* node = ServerTreeModel::NodeAt(index);
            if (node != nullptr && node->IsRoot() && list_.Selected() == node)
                expand(index);
        });
    });
}

bool ServerTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only a call with NoEditTriggers skips the EditAllowed check. The public edit(index) passes
    // AllEditTriggers, so the EditRequested path is checked too.
    if (trigger != QAbstractItemView::NoEditTriggers && !list_.EditAllowed())
        return false;
    return QTreeView::edit(index, trigger, event);
}

void ServerTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    Guarded([&] {
        ServerNode* node = ServerTreeModel::NodeAt(current);
        if (node != nullptr && node != list_.Selected())
            list_.Select(node);
    });
}

void ServerTreeView::keyPressEvent(QKeyEvent* event) {
    // While an editor is open, Delete goes to the base class. Otherwise it is always accepted
    // here, even when the list's remove button is off.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        Guarded([&] {
            if (list_.Buttons().remove)
                list_.Delete();
        });
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

ServerNode* ServerTreeView::NodeAtPos(const QPoint& pos) const {
    return ServerTreeModel::NodeAt(indexAt(pos));
}

void ServerTreeView::mousePressEvent(QMouseEvent* event) {
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        pressed_ = indexAt(event->position().toPoint());
        pressPos_ = event->position().toPoint();
    }
}

void ServerTreeView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // A drag starts only when the left button is held, the pressed node is draggable, and the move
    // reaches the start-drag distance. For example, with a distance of 10, moving 6 right and 4
    // down gives 6+4=10 and starts it.
    if (!dragging_ && (event->buttons() & Qt::LeftButton) && pressed_.isValid() &&
        ServerList::CanDrag(ServerTreeModel::NodeAt(pressed_)) &&
        (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        scrollTimer_.start();
    }
    if (!dragging_) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    Guarded([&] { UpdateDrag(pos); });
    event->accept();
}

void ServerTreeView::UpdateDrag(const QPoint& pos) {
    // ScrollTick reads lastPos_ every kScrollIntervalMs, even while the mouse stays still.
    lastPos_ = pos;
    dropPossible_ = ServerList::CanDrop(ServerTreeModel::NodeAt(pressed_), NodeAtPos(pos));
    viewport()->setCursor(dropPossible_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void ServerTreeView::ScrollTick() {
    if (!dragging_) {
        scrollTimer_.stop();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // With kTopEdge 4 and kBottomEdge 8 on a 200-pixel viewport, y below 4 scrolls up one step per
    // tick and y above 192 scrolls down; in between nothing moves.
    if (lastPos_.y() < kTopEdge)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (lastPos_.y() > viewport()->height() - kBottomEdge)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void ServerTreeView::mouseReleaseEvent(QMouseEvent* event) {
    // Without a drag, the release is an ordinary click, and the pressed index is forgotten so a
    // later move cannot start a drag from it.
    if (!dragging_) {
        QTreeView::mouseReleaseEvent(event);
        pressed_ = QModelIndex();
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Both nodes are read before EndDrag clears pressed_, so the view is already out of drag mode
    // when Drop runs.
    ServerNode* dragged = ServerTreeModel::NodeAt(pressed_);
    ServerNode* target = NodeAtPos(pos);
    EndDrag();
    event->accept();
    Guarded([&] { list_.Drop(dragged, target); });
}

void ServerTreeView::EndDrag() {
    dragging_ = false;
    dropPossible_ = false;
    pressed_ = QModelIndex();
    scrollTimer_.stop();
    viewport()->unsetCursor();
}

} // namespace norvu
