#pragma once

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

namespace norvu {

class ServerList;
struct ServerNode;

// The server tree: shows the server list's model, keeps its selection in step with the
// core, allows in-place editing only while the core's edit window is open, and moves
// folders and servers by dragging them onto a folder (its own drag, so no nested drag
// loop runs). While dragging near the top or bottom edge it scrolls.
class ServerTreeView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kScrollIntervalMs = 100;
    static constexpr int kTopEdge = 4;
    static constexpr int kBottomEdge = 8;

    explicit ServerTreeView(ServerList& list, QWidget* parent = nullptr);

    using QTreeView::edit;
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    bool Dragging() const { return dragging_; }
    bool DropPossible() const { return dropPossible_; }
    QTimer& ScrollTimer() { return scrollTimer_; }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    ServerNode* NodeAtPos(const QPoint& pos) const;
    void UpdateDrag(const QPoint& pos);
    void ScrollTick();
    void EndDrag();

    ServerList& list_;
    QPersistentModelIndex pressed_;
    QPoint pressPos_;
    QPoint lastPos_;
    bool dragging_ = false;
    bool dropPossible_ = false;
    QTimer scrollTimer_;
};

} // namespace norvu
