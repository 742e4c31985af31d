/*
 * Builds the "You" settings page and keeps it in step with a NicknameList both ways: the buttons,
 * double clicks and the invisible box call into the list, and the list's signals redraw the rows,
 * the current-nick label and the identity fields. Each of the three identity fields writes every
 * edit straight into the SessionSettings string it was built from, so the session must outlive the
 * page. Every slot runs its work inside Guarded.
 */
#include "app/widgets/you_page.h"

#include "app/nickname_list.h"
#include "app/widgets/add_nickname_dialog.h"
#include "base/guard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvu {

namespace {

// Makes a field showing value and writes every edit back into that same string by reference; the
// connection's context is parent, so it lasts as long as the page does.
QLineEdit* BoundField(QString& value, QWidget* parent) {
    auto* field = new QLineEdit(value, parent);
    QObject::connect(field, &QLineEdit::textChanged, parent,
                     [&value](const QString& text) { value = text; });
    return field;
}

} // namespace

YouPage::YouPage(NicknameList& nicks, SessionSettings& session, QWidget* parent)
    : QWidget(parent), nicks_(nicks), list_(new QListWidget(this)),
      add_(new QPushButton("Add Nickname", this)),
      delete_(new QPushButton("Delete Nickname", this)), nickLabel_(new QLabel(this)),
      name_(BoundField(session.name, this)), email_(BoundField(session.email, this)),
      ident_(BoundField(session.identd, this)), invisible_(new QCheckBox("Invisible.", this)) {
    // Extended selection lets "Delete Nickname" remove several rows at once; DeleteSelected
    // collects all of them.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    nickLabel_->setTextFormat(Qt::PlainText); // the server names us: never markup
    invisible_->setChecked(session.invisible);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    auto* identity = new QFormLayout;
    identity->addRow(QStringLiteral("Full Name:"), name_);
    identity->addRow(QStringLiteral("E-mail:"), email_);
    identity->addRow(QStringLiteral("Ident User ID:"), ident_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nickLabel_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addLayout(identity);
    layout->addWidget(invisible_);

    connect(add_, &QPushButton::clicked, this, [this] { Guarded([&] { OpenAddDialog(); }); });
    connect(delete_, &QPushButton::clicked, this, [this] { Guarded([&] { DeleteSelected(); }); });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Guarded([&] { nicks_.ChangeNick(item->text()); }); });
    // Clicked, not toggled: the option sends MODE only when the user switches it.
    connect(invisible_, &QCheckBox::clicked, this,
            [this](bool on) { Guarded([&] { nicks_.SetInvisible(on); }); });
    // A whole-list change rebuilds every row, which drops the current selection.
    connect(&nicks, &NicknameList::NicksChanged, this,
            [this] { Guarded([&] { ShowNicknames(); }); });
    // One name added: one row inserted, the others and the selection stay as they are.
    connect(&nicks, &NicknameList::NickInserted, this,
            [this](int row) { Guarded([&] { list_->insertItem(row, nicks_.Nicks().at(row)); }); });
    // An import set the fields.
    connect(&nicks, &NicknameList::IdentityChanged, this, [this, &session] {
        // setText fires textChanged, so BoundField writes the same text back into session.
        Guarded([&] {
            name_->setText(session.name);
            email_->setText(session.email);
            ident_->setText(session.identd);
        });
    });
    connect(&nicks, &NicknameList::CurrentNickChanged, this,
            [this](const QString& text) { Guarded([&] { nickLabel_->setText(text); }); });
    // If the current nick is not in the list, indexOf gives -1 and SelectRow falls back to row 0.
    ShowNicknames();
    nickLabel_->setText(nicks.PanelText());
    SelectRow(int(nicks.Nicks().indexOf(nicks.CurrentNick())));
}

void YouPage::ShowNicknames() {
    list_->clear();
    list_->addItems(nicks_.Nicks());
}

void YouPage::SelectRow(int row) {
    list_->clearSelection();
    // Any out-of-range row, such as -1 or one past the end, becomes 0; with an empty list nothing
    // is selected.
    if (row < 0 || row >= list_->count())
        row = 0;
    if (list_->count() > 0)
        list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

AddNicknameDialog* YouPage::AddDialog() const {
    return findChild<AddNicknameDialog*>(QString(), Qt::FindDirectChildrenOnly);
}

void YouPage::OpenAddDialog() {
    // Only one dialog at a time: a second click while one is still a direct child does nothing.
    if (AddDialog() != nullptr)
        return;
    auto* dialog = new AddNicknameDialog(this);
    // The dialog deletes itself when closed; WindowModal with open() blocks only this window and
    // returns at once, so the result arrives through accepted.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // On accept the list adds the name and returns its row, which becomes the single selection.
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { Guarded([&] { SelectRow(nicks_.Add(dialog->Nickname())); }); });
    dialog->open();
}

void YouPage::DeleteSelected() {
    QList<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        rows << index.row();
    // Delete gets every selected row and returns the row to select afterwards.
    SelectRow(nicks_.Delete(rows));
}

} // namespace norvu
