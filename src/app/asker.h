#pragma once

#include <QString>
#include <functional>

namespace norvu {

// The one way core code asks the user something: a message box or a yes/no question that
// answers later through the callback. The core never waits for the answer, so no nested
// event loop runs inside a handler; the GUI shows a window-modal box and calls back when
// it closes, tests answer at once or whenever they like.
enum class AnswerKind { Ok, Yes, No };

struct Question {
    enum class Buttons { Ok, YesNo };
    QString text;
    Buttons buttons = Buttons::Ok;
    bool warning = false;
};

class Asker {
public:
    virtual ~Asker() = default;
    virtual void Ask(const Question& question, std::function<void(AnswerKind)> callback) = 0;
};

} // namespace norvu
