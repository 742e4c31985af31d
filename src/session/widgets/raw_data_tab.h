#pragma once

#include <QWidget>

class QPushButton;

namespace norvu {

class RawData;
class RawDataView;
class RawInput;
class RawInputBox;

// The "Raw Data" tab: the view, and below it the raw input box with the buttons
// "Show Raw Data", "Log Raw Data to File" and "Clear" at the right end.
class RawDataTab : public QWidget {
    Q_OBJECT
public:
    RawDataTab(RawData& raw, RawInput& input, QWidget* parent = nullptr);

    RawDataView* View() const { return view_; }
    RawInputBox* Input() const { return input_; }
    QPushButton* ShowButton() const { return show_; }
    QPushButton* LogButton() const { return log_; }
    QPushButton* ClearButton() const { return clear_; }

    // The tab became the current one: the input box takes the focus when it can.
    void Activated();

private:
    RawDataView* view_;
    RawInputBox* input_;
    QPushButton* show_;
    QPushButton* log_;
    QPushButton* clear_;
};

} // namespace norvu
