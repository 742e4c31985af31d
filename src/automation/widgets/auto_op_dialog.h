#pragma once

#include "automation/script_object_file.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace norvu {

class PromptedList;

// "Channel Auto-Op List": the channel and the address masks. Shown window-modal with
// open(); Fields() is what "Okay" stores.
class AutoOpDialog : public QDialog {
    Q_OBJECT
public:
    AutoOpDialog(const ScriptObjectFields& fields, QWidget* parent = nullptr);

    ScriptObjectFields Fields() const;

    QLineEdit* ChannelField() const { return channel_; }
    PromptedList* Addresses() const { return addresses_; }
    QPushButton* OkayButton() const { return okay_; }

private:
    ScriptObjectFields fields_;
    QLineEdit* channel_;
    PromptedList* addresses_;
    QPushButton* okay_;
};

} // namespace norvu
