#pragma once

#include <QWidget>

class QComboBox;

namespace norvu {

class StatusHistory;

// The strip along the bottom of the main window: the status history as a drop-down list
// whose newest line is selected, so the strip always shows it; the older lines the history
// keeps stay one click away.
class StatusStrip : public QWidget {
    Q_OBJECT
public:
    explicit StatusStrip(StatusHistory& history, QWidget* parent = nullptr);

    QComboBox* HistoryList() const { return list_; }

private:
    void ShowNewest();

    QComboBox* list_;
};

} // namespace norvu
