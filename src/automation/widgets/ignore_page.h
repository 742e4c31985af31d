#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace norvu {

class FloodProtection;
class IgnoreList;

// The "Ignore" settings page: the ignore list with its time left, "Delete" and
// "Delete All", the duration new entries get, and flood protection with its threshold.
// It shows the core's list and forwards the clicks; the flood settings go out as signals.
class IgnorePage : public QWidget {
    Q_OBJECT
public:
    IgnorePage(IgnoreList& list, FloodProtection& flood, bool floodOn, int floodLines,
               QWidget* parent = nullptr);

    QTreeWidget* List() const { return rows_; }
    QPushButton* DeleteButton() const { return delete_; }
    QPushButton* DeleteAllButton() const { return deleteAll_; }
    QComboBox* Duration() const { return duration_; }
    QCheckBox* FloodBox() const { return floodBox_; }
    QSpinBox* FloodLines() const { return floodLines_; }

signals:
    void FloodProtectionSwitched(bool on);
    // The threshold changed; the flood counts have started again.
    void FloodLinesChanged(int lines);

private:
    void Fill(int selectRow);
    void UpdateButtons();

    IgnoreList& list_;
    QTreeWidget* rows_;
    QPushButton* delete_;
    QPushButton* deleteAll_;
    QComboBox* duration_;
    QCheckBox* floodBox_;
    QSpinBox* floodLines_;
};

} // namespace norvu
