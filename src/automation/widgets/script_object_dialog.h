#pragma once

#include "automation/script_object_file.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace norvu {

class CodeLineEdit;
class PromptedList;

// "Channel Auto-Greeter" and "Channel Auto-Farewell": the channel, the message template,
// whom to send it to and how. Shown window-modal with open(); Fields() is what "Okay"
// stores.
class ScriptObjectDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxMessageLength = 500;
    // Entries taken from the stored nick list.
    static constexpr int kMaxListedNicks = 101;

    ScriptObjectDialog(ScriptObjectKind kind, const ScriptObjectFields& fields,
                       QWidget* parent = nullptr);

    ScriptObjectFields Fields() const;

    QLineEdit* ChannelField() const { return channel_; }
    CodeLineEdit* MessageField() const { return message_; }
    QRadioButton* SendToAll() const { return sendToAll_; }
    QRadioButton* SendToListed() const { return sendToListed_; }
    PromptedList* Nicks() const { return nicks_; }
    QRadioButton* SendAs(int value) const { return sendAs_.at(value); }
    QPushButton* OkayButton() const { return okay_; }

private:
    ScriptObjectFields fields_;
    QLineEdit* channel_;
    CodeLineEdit* message_;
    QRadioButton* sendToAll_;
    QRadioButton* sendToListed_;
    PromptedList* nicks_;
    std::array<QRadioButton*, 5> sendAs_{};
    QPushButton* okay_;
};

} // namespace norvu
