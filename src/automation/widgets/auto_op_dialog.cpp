/*
 * Edits the channel and address masks of an auto-op object. The constructor splits the stored
 * terminated list into the PromptedList's entries, and Fields() joins them back.
 */
#include "automation/widgets/auto_op_dialog.h"

#include "automation/widgets/prompted_list.h"
#include "automation/widgets/script_dialog_parts.h"
#include "base/ini_file.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace norvu {

AutoOpDialog::AutoOpDialog(const ScriptObjectFields& fields, QWidget* parent)
    : QDialog(parent), fields_(fields), channel_(new QLineEdit(fields.channel)),
      addresses_(new PromptedList(QStringLiteral("Enter Address"),
                                  SplitTerminatedList(fields.addressList))) {
    setWindowTitle(QStringLiteral("Channel Auto-Op List"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Channel:")));
    layout->addWidget(channel_);
    layout->addWidget(new QLabel(QStringLiteral("Enter 'All' if this is for all Channels")));
    layout->addWidget(
        new QLabel(QStringLiteral("Addresses are in the format:     nick!user@example.com")));
    layout->addWidget(new QLabel(QStringLiteral(
        "You can use  *  as a wildcard in the place of the nick, userid or host. ")));
    layout->addWidget(addresses_, 1);
    okay_ = AddOkayCancel(this, layout);
}

ScriptObjectFields AutoOpDialog::Fields() const {
    // Starting from the copy taken at construction keeps the fields this dialog does not show,
    // such as the message and send settings, as they were.
    ScriptObjectFields fields = fields_;
    fields.channel = channel_->text().trimmed();
    fields.addressList = JoinTerminatedList(addresses_->Entries());
    return fields;
}

} // namespace norvu
