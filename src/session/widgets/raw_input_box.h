#pragma once

#include <QLineEdit>

namespace norvu {

class RawInput;

// The raw input box: one line of at most 250 characters, sent unchanged (with "|" as the
// CTCP delimiter) on Enter; Up and Down walk the lines typed before.
class RawInputBox : public QLineEdit {
    Q_OBJECT
public:
    RawInputBox(RawInput& input, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Enter();
    void Up();
    void Down();

    RawInput& input_;
};

} // namespace norvu
