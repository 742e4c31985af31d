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
    // Captions for the Yes and No buttons of a YesNo question ("Trust this Certificate",
    // "Cancel"); empty for the usual ones.
    QString yesText = {};
    QString noText = {};
};

class Asker {
public:
    virtual ~Asker() = default;
    virtual void Ask(const Question& question, std::function<void(AnswerKind)> callback) = 0;
};

} // namespace norvu

namespace norvu {

// Hands questions on to the window's asker once there is one. Without one (before the
// window exists, or without a window at all) a message counts as acknowledged and a
// yes/no question as answered No, so nothing waits for ever and nothing is deleted.
class AskerRelay : public Asker {
public:
    void SetTarget(Asker* target) { target_ = target; }
    void Ask(const Question& question, std::function<void(AnswerKind)> callback) override {
        if (target_ != nullptr) {
            target_->Ask(question, std::move(callback));
            return;
        }
        if (callback)
            callback(question.buttons == Question::Buttons::YesNo ? AnswerKind::No
                                                                  : AnswerKind::Ok);
    }

private:
    Asker* target_ = nullptr;
};

} // namespace norvu
