/*
 * Builds the Notify page over a NotifyList: six action buttons, a checkable toggle per optional
 * column, and a tree with one row per entry. Clicks pass the selected row, or -1, to the list. The
 * list answers with RowsChanged for a full rebuild, RowChanged for one row, and signals to show or
 * size the columns. The filling_ flag marks text set by the code, so only user edits of column 0
 * reach EditUser.
 */
#include "automation/widgets/notify_page.h"

#include "base/guard.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace norvu {

namespace {

// Minimum pixel widths in column order; SizeColumns goes wider only for longer text.
constexpr int kMinWidths[kNotifyColumnCount] = {100, 25, 35, 30, 20, 25, 25, 35, 45};
constexpr int kWidthExtra = 15;

} // namespace

NotifyPage::NotifyPage(NotifyList& list, QWidget* parent) : QWidget(parent), list_(list) {
    auto* layout = new QVBoxLayout(this);

    auto* buttonRow = new QHBoxLayout;
    // Buttons enter buttons_ in creation order, which UpdateButtons relies on. Each action gets
    // the row selected at click time.
    const auto addButton = [&](const char* text, auto action) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        buttons_.append(button);
        buttonRow->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, action] {
            Guarded([&] {
                const int row = SelectedRow();
                action(row);
            });
        });
    };
    addButton("Add User", [this](int) { list_.AddUser(); });
    addButton("Edit User", [this](int) { EditSelected(); });
    addButton("Delete User", [this](int row) { list_.DeleteUser(row); });
    addButton("Request DCC Chat", [this](int row) { list_.RequestDccChat(row); });
    addButton("Refresh User", [this](int row) { list_.RefreshUser(row); });
    addButton("Request Private Chat", [this](int row) { list_.RequestPrivateChat(row); });
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);

    auto* toggleRow = new QHBoxLayout;
    for (NotifyColumn column : NotifyList::kToggleColumns) {
        auto* toggle = new QPushButton(NotifyList::ToggleText(column), this);
        toggle->setCheckable(true);
        toggle->setChecked(list.ColumnShown(column));
        // toggles_ is indexed by column number. Slots for columns not in kToggleColumns stay null,
        // so Toggle returns nullptr for them.
        toggles_[int(column)] = toggle;
        toggleRow->addWidget(toggle);
        connect(toggle, &QPushButton::toggled, this,
                [this, column](bool on) { Guarded([&] { list_.SetColumnShown(column, on); }); });
    }
    toggleRow->addStretch(1);
    layout->addLayout(toggleRow);

    rows_ = new QTreeWidget(this);
    rows_->setObjectName(QStringLiteral("notifylist"));
    rows_->setRootIsDecorated(false);
    rows_->setUniformRowHeights(true);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts only from "Edit User", never from a click on a row.
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList titles;
    for (int column = 0; column < kNotifyColumnCount; ++column)
        titles.append(NotifyList::ColumnTitle(NotifyColumn(column)));
    rows_->setHeaderLabels(titles);
    // Widths come from SizeColumns, so the last column is not stretched to fill the view.
    rows_->header()->setStretchLastSection(false);
    layout->addWidget(rows_, 1);

    connect(rows_, &QTreeWidget::itemSelectionChanged, this,
            [this] { Guarded([this] { UpdateButtons(); }); });
    connect(rows_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        Guarded([&] {
            // Fill and FillRow set texts too; filling_ keeps those from being taken as edits.
            if (filling_ || column != 0)
                return;
            const int row = rows_->indexOfTopLevelItem(item);
            const QString text = item->text(0);
            // A rejected nick is undone by rebuilding the rows from the list, with the row kept
            // selected.
            if (!list_.EditUser(row, text))
                Fill(row); // the old nick stays
        });
    });
    connect(&list, &NotifyList::RowsChanged, this,
            [this](int selectRow) { Guarded([&] { Fill(selectRow); }); });
    connect(&list, &NotifyList::RowChanged, this, [this](int row) {
        Guarded([&] {
            // topLevelItem returns null for a row the tree lacks, so only the buttons are
            // refreshed.
            if (QTreeWidgetItem* item = rows_->topLevelItem(row))
                FillRow(item, list_.At(row));
            UpdateButtons();
        });
    });
    connect(&list, &NotifyList::SizeColumns, this, [this] { Guarded([this] { SizeColumns(); }); });
    connect(&list, &NotifyList::ColumnsShownChanged, this, [this] {
        Guarded([this] {
            ShowColumns();
            SizeColumns();
        });
    });
    ShowColumns();
    Fill(list.Count() > 0 ? 0 : -1);
    SizeColumns();
}

QPushButton* NotifyPage::Button(const QString& text) const {
    for (QPushButton* button : buttons_)
        if (button->text() == text)
            return button;
    return nullptr;
}

int NotifyPage::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = rows_->selectedItems();
    return selected.isEmpty() ? -1 : rows_->indexOfTopLevelItem(selected.first());
}

void NotifyPage::Fill(int selectRow) {
    if (selectRow == -2)
        selectRow = SelectedRow();
    filling_ = true;
    rows_->setUpdatesEnabled(false);
    rows_->clear();
    QList<QTreeWidgetItem*> items;
    for (int row = 0; row < list_.Count(); ++row) {
        auto* item = new QTreeWidgetItem;
        // The items are editable only so that EditSelected can open an editor, since edit triggers
        // are off.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        FillRow(item, list_.At(row));
        items.append(item);
    }
    rows_->addTopLevelItems(items);
    if (selectRow >= 0 && selectRow < rows_->topLevelItemCount()) {
        rows_->setCurrentItem(rows_->topLevelItem(selectRow));
        // Focus moves to the tree only while the page is visible.
        if (isVisible())
            rows_->setFocus();
    }
    rows_->setUpdatesEnabled(true);
    filling_ = false;
    UpdateButtons();
}

void NotifyPage::FillRow(QTreeWidgetItem* item, const NotifyEntry& entry) {
    // The flag is restored, not cleared, because Fill calls this with filling_ already true, while
    // RowChanged calls it alone.
    const bool wasFilling = std::exchange(filling_, true);
    item->setText(0, entry.nick);
    item->setIcon(0, entry.online ? style()->standardIcon(QStyle::SP_DialogYesButton) : QIcon());
    for (int column = 1; column < kNotifyColumnCount; ++column)
        item->setText(column, entry.details[column - 1]);
    filling_ = wasFilling;
}

void NotifyPage::UpdateButtons() {
    const NotifyButtons state = list_.Buttons(SelectedRow());
    // The order matches the constructor's buttons: Add, Edit, Delete, DCC Chat, Refresh, Private
    // Chat.
    const bool enabled[] = {state.add,     state.edit,    state.remove,
                            state.dccChat, state.refresh, state.privateChat};
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setEnabled(enabled[i]);
}

void NotifyPage::ShowColumns() {
    for (int column = 1; column < kNotifyColumnCount; ++column)
        rows_->setColumnHidden(column, !list_.ColumnShown(NotifyColumn(column)));
}

// Each column as wide as its widest text or its minimum, whichever is more, plus a margin.
void NotifyPage::SizeColumns() {
    ++sizingPasses_;
    const QFontMetrics metrics(rows_->font());
    for (int column = 0; column < kNotifyColumnCount; ++column) {
        if (!list_.ColumnShown(NotifyColumn(column)))
            continue;
        int width = kMinWidths[column];
        for (int row = 0; row < list_.Count(); ++row) {
            const QString text =
                column == 0 ? list_.At(row).nick : list_.At(row).details[column - 1];
            // For example, a minimum of 35 and texts of 20 and 60 pixels give 60, set as 75 with
            // the margin.
            width = std::max(width, metrics.horizontalAdvance(text));
        }
        rows_->setColumnWidth(column, width + kWidthExtra);
    }
}

void NotifyPage::EditSelected() {
    const int row = SelectedRow();
    // With nothing selected, row is -1, topLevelItem gives null, and nothing happens.
    if (QTreeWidgetItem* item = rows_->topLevelItem(row)) {
        rows_->setFocus();
        rows_->editItem(item, 0);
    }
}

} // namespace norvu
