#pragma once

#include "base/asker.h"

#include <QPointer>
#include <QWidget>

namespace norvu {

// Shows the core's questions as window-modal message boxes (open(), never exec()) and
// calls back when the box closes.
class MessageBoxAsker : public Asker {
public:
    explicit MessageBoxAsker(QWidget* window) : window_(window) {}
    void Ask(const Question& question, std::function<void(AnswerKind)> callback) override;

private:
    QPointer<QWidget> window_;
};

} // namespace norvu
