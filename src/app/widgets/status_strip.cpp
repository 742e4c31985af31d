/*
 * Shows the status history in a non-editable combo box that uses the history itself as its model
 * and jumps to the last line each time one is added.
 */
#include "app/widgets/status_strip.h"

#include "base/guard.h"
#include "base/status_history.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace norvu {

StatusStrip::StatusStrip(StatusHistory& history, QWidget* parent)
    : QWidget(parent), list_(new QComboBox(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 4);
    list_->setObjectName(QStringLiteral("statuslist"));
    list_->setEditable(false);
    list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list_->setMinimumContentsLength(40);
    list_->setMaxVisibleItems(20);
    list_->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(list_);

    // The history is the list's model: its lines are not copied into the combo box.
    list_->setModel(&history);
    ShowNewest();
    connect(&history, &StatusHistory::LineAdded, this, [this] { Guarded([&] { ShowNewest(); }); });
}

void StatusStrip::ShowNewest() {
    // count() - 1 is the newest line; with an empty history it is -1, which leaves nothing
    // selected.
    list_->setCurrentIndex(list_->count() - 1);
}

} // namespace norvu
