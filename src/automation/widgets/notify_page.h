#pragma once

#include "automation/notify_list.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace norvu {

// The "Notify" settings page: the watched nicks with their online mark and the radar's
// columns, the buttons that act on the selected row, and the column toggles. It shows the
// core's list and forwards the clicks.
class NotifyPage : public QWidget {
    Q_OBJECT
public:
    explicit NotifyPage(NotifyList& list, QWidget* parent = nullptr);

    QTreeWidget* List() const { return rows_; }
    QPushButton* Button(const QString& text) const;
    QPushButton* Toggle(NotifyColumn column) const { return toggles_[int(column)]; }
    int SelectedRow() const;
    // How many times the columns were measured (each pass measures every row).
    int SizingPasses() const { return sizingPasses_; }

private:
    void Fill(int selectRow);
    void FillRow(QTreeWidgetItem* item, const NotifyEntry& entry);
    void UpdateButtons();
    void SizeColumns();
    void ShowColumns();
    void EditSelected();

    NotifyList& list_;
    QTreeWidget* rows_;
    QList<QPushButton*> buttons_;
    std::array<QPushButton*, kNotifyColumnCount> toggles_{};
    bool filling_ = false;
    int sizingPasses_ = 0;
};

} // namespace norvu
