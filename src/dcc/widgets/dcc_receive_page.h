#pragma once

#include <QTimer>
#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace norvu {

class DccReceives;

// The "Receiving" page: one row per offered file, newest at the top, brought up to date
// from a timer while the page is shown, so that a fast transfer costs no list updates.
class DccReceivePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 250;

    explicit DccReceivePage(DccReceives& receives, QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    QPushButton* RemoveButton() const { return remove_; }
    QPushButton* RemoveDeadButton() const { return removeDead_; }
    // Makes the rows show what the transfers have reached.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RemoveSelected();

    DccReceives& receives_;
    QTreeWidget* list_;
    QPushButton* remove_;
    QPushButton* removeDead_;
    QTimer refresh_;
};

} // namespace norvu
