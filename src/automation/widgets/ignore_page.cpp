/*
 * Builds the Ignore page over an IgnoreList. The tree mirrors the list's rows, and Delete and
 * Delete All call into the list. The list's RowsChanged signal drives Fill, which rebuilds every
 * row and restores a selection. The duration combo writes the list's choice directly. The flood
 * check box and spin box only emit signals, except that a new threshold first clears the
 * FloodProtection records.
 */
#include "automation/widgets/ignore_page.h"

#include "automation/flood_protection.h"
#include "automation/ignore_list.h"
#include "base/guard.h"
#include "base/protocol_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

namespace norvu {

IgnorePage::IgnorePage(IgnoreList& list, FloodProtection& flood, bool floodOn, int floodLines,
                       QWidget* parent)
    : QWidget(parent), list_(list) {
    auto* layout = new QVBoxLayout(this);

    rows_ = new QTreeWidget(this);
    rows_->setObjectName(QStringLiteral("ignorelist"));
    rows_->setRootIsDecorated(false);
    rows_->setUniformRowHeights(true);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->setHeaderLabels(
        {QStringLiteral("Nickname"), QStringLiteral("Address"), QStringLiteral("Time Left")});
    rows_->setColumnWidth(0, 130);
    rows_->setColumnWidth(1, 200);
    rows_->setColumnWidth(2, 100);
    layout->addWidget(rows_, 1);

    // The file keeps permanent entries by nick alone; say so before the user wonders why an
    // entry lost its address.
    auto* note = new QLabel(
        QStringLiteral("Permanent entries are kept by nick only after a restart: their address "
                       "is not saved."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    delete_ = new QPushButton(QStringLiteral("Delete"), this);
    deleteAll_ = new QPushButton(QStringLiteral("Delete All"), this);
    buttons->addWidget(delete_);
    buttons->addWidget(deleteAll_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto* durationRow = new QHBoxLayout;
    durationRow->addWidget(
        new QLabel(QStringLiteral("When a user is added to the list, ignore them for"), this));
    duration_ = new QComboBox(this);
    // The combo index is the choice number later passed to SetDurationChoice, so items are added
    // in the order of kDurationChoices.
    for (int choice = 0; choice < int(std::size(IgnoreList::kDurationChoices)); ++choice)
        duration_->addItem(IgnoreList::DurationText(choice));
    // The index is set before the currentIndexChanged connection below, so construction does not
    // write the choice back to the list.
    duration_->setCurrentIndex(list.DurationChoice());
    durationRow->addWidget(duration_);
    durationRow->addStretch(1);
    layout->addLayout(durationRow);

    auto* floodRow = new QHBoxLayout;
    floodBox_ =
        new QCheckBox(QStringLiteral("Flood Protection: ignore a user who sends more than"), this);
    floodBox_->setChecked(floodOn);
    floodLines_ = new QSpinBox(this);
    floodLines_->setRange(1, 100);
    // QSpinBox clamps to the 1–100 range set above, so a stored 0 shows as 1.
    floodLines_->setValue(floodLines);
    floodRow->addWidget(floodBox_);
    floodRow->addWidget(floodLines_);
    floodRow->addWidget(new QLabel(QStringLiteral("lines in 5 seconds"), this));
    floodRow->addStretch(1);
    layout->addLayout(floodRow);

    connect(delete_, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            const QList<QTreeWidgetItem*> selected = rows_->selectedItems();
            // The selected item's index is the list row because Fill adds one item per entry in
            // list order. The tree itself is rebuilt only when the list emits RowsChanged.
            if (!selected.isEmpty())
                list_.RemoveIgnore(rows_->indexOfTopLevelItem(selected.first()));
        });
    });
    connect(deleteAll_, &QPushButton::clicked, this,
            [this] { Guarded([this] { list_.RemoveAll(); }); });
    connect(duration_, &QComboBox::currentIndexChanged, this,
            [this](int index) { Guarded([&] { list_.SetDurationChoice(index); }); });
    connect(floodBox_, &QCheckBox::toggled, this,
            [this](bool on) { Guarded([&] { emit FloodProtectionSwitched(on); }); });
    // flood is captured by reference, so it must outlive this page. The records are cleared before
    // the signal so that counting restarts under the new limit.
    connect(floodLines_, &QSpinBox::valueChanged, this, [this, &flood](int lines) {
        Guarded([&] {
            flood.ClearFloodRecords();
            emit FloodLinesChanged(lines);
        });
    });
    connect(&list, &IgnoreList::RowsChanged, this,
            [this](int selectRow) { Guarded([&] { Fill(selectRow); }); });
    Fill(list.Count() > 0 ? 0 : -1);
}

void IgnorePage::Fill(int selectRow) {
    // -2 means keep the current selection. Its row is read before clear() discards the items; for
    // example, row 3 stays selected if four or more entries remain.
    if (selectRow == -2) {
        const QList<QTreeWidgetItem*> selected = rows_->selectedItems();
        selectRow = selected.isEmpty() ? -1 : rows_->indexOfTopLevelItem(selected.first());
    }
    // One update for the whole list: a tick or "Delete All" over 500 rows repaints once.
    rows_->setUpdatesEnabled(false);
    rows_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(list_.Count());
    for (int row = 0; row < list_.Count(); ++row) {
        const IgnoreEntry& entry = list_.At(row);
        items.append(new QTreeWidgetItem(QStringList{DecodeProtocolText(entry.nick),
                                                     DecodeProtocolText(entry.address),
                                                     entry.TimeLeftText()}));
    }
    rows_->addTopLevelItems(items);
    // A row past the end, as after deleting the last entry, leaves nothing selected.
    if (selectRow >= 0 && selectRow < rows_->topLevelItemCount())
        rows_->setCurrentItem(rows_->topLevelItem(selectRow));
    rows_->setUpdatesEnabled(true);
    UpdateButtons();
}

void IgnorePage::UpdateButtons() {
    // Both buttons follow only whether the list has entries, not the selection. Delete with
    // nothing selected does nothing.
    const bool any = list_.Count() > 0;
    delete_->setEnabled(any);
    deleteAll_->setEnabled(any);
}

} // namespace norvu
