/*
 * Builds the editor for greeter and farewell objects: channel, message, recipients and send style.
 * The fields are strings: sendTo is "1" for listed nicks only, and sendAs is the index of a
 * send-as button. The constructor maps them onto the widgets, and Fields() maps them back over a
 * copy of the original.
 */
#include "automation/widgets/script_object_dialog.h"

#include "automation/widgets/prompted_list.h"
#include "automation/widgets/script_dialog_parts.h"
#include "base/ini_file.h"
#include "ui/code_line_edit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace norvu {

// Only the first kMaxListedNicks stored nicks are loaded, so saving keeps no more than that.
ScriptObjectDialog::ScriptObjectDialog(ScriptObjectKind kind, const ScriptObjectFields& fields,
                                       QWidget* parent)
    : QDialog(parent), fields_(fields), channel_(new QLineEdit(fields.channel)),
      message_(new CodeLineEdit), sendToAll_(new QRadioButton(QStringLiteral("All Users"))),
      sendToListed_(new QRadioButton(QStringLiteral("Nicks on the following list only"))),
      nicks_(new PromptedList(QStringLiteral("Enter Nickname"),
                              SplitTerminatedList(fields.sendNickList).mid(0, kMaxListedNicks))),
      okay_(nullptr) {
    // Any kind other than Greeter gets the farewell wording.
    const bool greeter = kind == ScriptObjectKind::Greeter;
    const QString what = greeter ? QStringLiteral("Greeting") : QStringLiteral("Farewell");
    setWindowTitle(greeter ? QStringLiteral("Channel Auto-Greeter")
                           : QStringLiteral("Channel Auto-Farewell"));
    message_->setMaxLength(kMaxMessageLength);
    message_->setText(fields.message);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Channel:")));
    layout->addWidget(channel_);
    layout->addWidget(new QLabel(QStringLiteral("Enter 'All' if this is for all Channels")));
    layout->addWidget(new QLabel(QStringLiteral("Message:")));
    layout->addWidget(message_);
    layout->addWidget(new QLabel(QStringLiteral("Valid Placeholders are <channel>, <nick>, "
                                                "<yournick>")));

    auto* sendTo = new QGroupBox(QStringLiteral("Send %1 to:").arg(what));
    auto* sendToLayout = new QVBoxLayout(sendTo);
    sendToLayout->addWidget(sendToAll_);
    sendToLayout->addWidget(sendToListed_);
    // Only a sendTo of exactly "1" checks the listed-nicks button; any other value, including
    // empty, checks All Users.
    sendToLayout->addWidget(nicks_);
    (fields.sendTo == QLatin1String("1") ? sendToListed_ : sendToAll_)->setChecked(true);
    layout->addWidget(sendTo);

    auto* sendAs = new QGroupBox(QStringLiteral("Send %1 as a:").arg(what));
    auto* sendAsLayout = new QVBoxLayout(sendAs);
    auto* sendAsGroup = new QButtonGroup(this);
    const char* const sendAsTexts[] = {"Private Message", "Private Notice", "Private Action",
                                       "Channel Message", "Channel Action"};
    for (int i = 0; i < int(sendAs_.size()); ++i) {
        sendAs_[i] = new QRadioButton(QString::fromLatin1(sendAsTexts[i]));
        sendAsGroup->addButton(sendAs_[i], i);
        sendAsLayout->addWidget(sendAs_[i]);
    }
    bool known = false;
    const int stored = fields.sendAs.toInt(&known);
    // A value that is not a number within the buttons' range falls back to index 0. With the texts
    // above, "3" checks Channel Message.
    sendAs_[known && stored >= 0 && stored < int(sendAs_.size()) ? stored : 0]->setChecked(true);
    layout->addWidget(sendAs);

    okay_ = AddOkayCancel(this, layout);
}

ScriptObjectFields ScriptObjectDialog::Fields() const {
    ScriptObjectFields fields = fields_;
    fields.channel = channel_->text().trimmed();
    // Unlike the channel, the message is not trimmed, so surrounding spaces are kept.
    fields.message = message_->text();
    fields.sendTo = sendToListed_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    fields.sendNickList = JoinTerminatedList(nicks_->Entries());
    // One send-as button is checked from construction, so sendAs always takes a button index.
    for (int i = 0; i < int(sendAs_.size()); ++i)
        if (sendAs_[i]->isChecked())
            fields.sendAs = QString::number(i);
    return fields;
}

} // namespace norvu
