/*
 * Builds the DCC settings page as two radio groups bound to caller-owned ints, plus a note that
 * DCC is not encrypted. AddChoices writes the id of the clicked button straight into the
 * referenced int, so the page edits the settings in place. Those ints therefore have to outlive
 * the page.
 */
#include "dcc/widgets/dcc_page.h"

#include "base/guard.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace norvu {

DccPage::DccPage(int& chatInboundAction, int& fileInboundAction, QWidget* parent)
    : QWidget(parent) {
    // The layout is installed first so that AddChoices can append to layout().
    new QVBoxLayout(this);
    // The values are the settings' numbers, in the order the choices are listed.
    chatChoices_ = AddChoices(QStringLiteral("When a User requests a DCC Chat:"),
                              {QStringLiteral("Ignore it"), QStringLiteral("Accept without Prompt"),
                               QStringLiteral("Prompt")},
                              chatInboundAction);
    fileChoices_ = AddChoices(QStringLiteral("On an Inbound File:"),
                              {QStringLiteral("Get File without Prompt"), QStringLiteral("Prompt"),
                               QStringLiteral("Ignore It")},
                              fileInboundAction);
    // A TLS server connection says nothing about DCC: peers connect to each other directly.
    plainNote_ = new QLabel(
        QStringLiteral("DCC chats and file transfers are not encrypted (plain TCP)."), this);
    plainNote_->setWordWrap(true);
    layout()->addWidget(plainNote_);
    static_cast<QVBoxLayout*>(layout())->addStretch(1);
}

QButtonGroup* DccPage::AddChoices(const QString& caption, const QStringList& choices, int& value) {
    auto* box = new QGroupBox(caption, this);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices[i], box);
        // The id is the choice's position in the list, so "Prompt" stores 2 for chats and 1 for
        // files.
        group->addButton(button, i);
        boxLayout->addWidget(button);
    }
    // A value outside 0 to count-1 checks no button and stays as it is until the user clicks one.
    if (QAbstractButton* current = group->button(value))
        current->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this,
            [&value](int id) { Guarded([&] { value = id; }); });
    // The groups stack in call order, chat first; the note and the stretch come after them.
    layout()->addWidget(box);
    return group;
}

} // namespace norvu
