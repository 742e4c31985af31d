/*
 * Lays out the favourite channels page and forwards its buttons, actions and list to
 * FavouriteChannels, reading the form fields only when a button is clicked. Every handler runs
 * inside Guarded. The page keeps no items of its own: ShowItems copies them from FavouriteChannels
 * whenever ItemsChanged fires, inserting a single row when it can and rebuilding otherwise. Each
 * field made by AddField has the page as its event filter, which swallows Enter and Return.
 */
#include "channels/widgets/favourite_channels_page.h"

#include "base/guard.h"
#include "channels/favourite_channels.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace norvu {

FavouriteChannelsPage::FavouriteChannelsPage(FavouriteChannels& favourites, QWidget* parent)
    : QWidget(parent), favourites_(favourites), toolBar_(new QToolBar(this)),
      list_(new QListWidget(this)) {
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    joinSelected_ = toolBar_->addAction(QStringLiteral("Join Selected Channels"));
    joinSelected_->setObjectName(QStringLiteral("joinfavourites"));
    removeSelected_ = toolBar_->addAction(QStringLiteral("Remove Selected Channels from List"));
    removeSelected_->setObjectName(QStringLiteral("removefavourites"));
    list_->setObjectName(QStringLiteral("favourites"));
    // Extended selection lets Join Selected and Remove Selected act on several rows at once.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* addBox = new QGroupBox(this);
    auto* addForm = new QFormLayout(addBox);
    // Every field is made through AddField so that each gets the event filter; a field made any
    // other way would pass Enter on.
    channel_ = AddField(QStringLiteral("favchannel"));
    password_ = AddField(QStringLiteral("favpassword"));
    description_ = AddField(QStringLiteral("favdescription"));
    addForm->addRow(QStringLiteral("Channel Name"), channel_);
    addForm->addRow(QStringLiteral("Password"), password_);
    addForm->addRow(QStringLiteral("Description"), description_);
    // Add and Join share the channel field. Add ignores the password, and Join ignores the
    // description.
    add_ = new QPushButton(QStringLiteral("Add to Favorites"), addBox);
    join_ = new QPushButton(QStringLiteral("Join"), addBox);
    auto* addButtons = new QHBoxLayout;
    addButtons->addWidget(add_);
    addButtons->addWidget(join_);
    addForm->addRow(addButtons);

    auto* inviteBox = new QGroupBox(this);
    auto* inviteForm = new QFormLayout(inviteBox);
    inviteNick_ = AddField(QStringLiteral("invitenick"));
    inviteChannel_ = AddField(QStringLiteral("invitechannel"));
    inviteForm->addRow(QStringLiteral("Nickname"), inviteNick_);
    inviteForm->addRow(QStringLiteral("Channel"), inviteChannel_);
    invite_ = new QPushButton(QStringLiteral("Invite"), inviteBox);
    inviteForm->addRow(invite_);

    auto* forms = new QVBoxLayout;
    forms->addWidget(addBox);
    forms->addWidget(inviteBox);
    forms->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(list_, 1);
    body->addLayout(forms);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar_);
    layout->addLayout(body, 1);

    // Wraps a handler so that it runs inside Guarded; a copy of the handler is kept by each
    // connection.
    const auto guarded = [](auto action) { return [action] { Guarded(action); }; };
    connect(add_, &QPushButton::clicked, this,
            guarded([this] { favourites_.AddFromForm(channel_->text(), description_->text()); }));
    connect(join_, &QPushButton::clicked, this,
            guarded([this] { favourites_.JoinFromForm(channel_->text(), password_->text()); }));
    connect(invite_, &QPushButton::clicked, this,
            guarded([this] { favourites_.Invite(inviteNick_->text(), inviteChannel_->text()); }));
    connect(joinSelected_, &QAction::triggered, this,
            guarded([this] { favourites_.JoinItems(SelectedRows()); }));
    connect(removeSelected_, &QAction::triggered, this,
            guarded([this] { favourites_.RemoveItems(SelectedRows()); }));
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // A double click joins only the clicked item, while Join Selected Channels joins every
        // selected one.
        Guarded([&] { favourites_.JoinItems({list_->row(item)}); });
    });
    connect(&favourites_, &FavouriteChannels::ItemsChanged, this,
            [this](int insertedRow) { Guarded([&] { ShowItems(insertedRow); }); });
    // -1 forces a full fill, which also chooses the first item.
    ShowItems(-1);
}

QLineEdit* FavouriteChannelsPage::AddField(const QString& name) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->installEventFilter(this);
    return field;
}

bool FavouriteChannelsPage::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a field does nothing: no button of the page is pressed by it.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter are both consumed; returning true keeps the key from the
        // field.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FavouriteChannelsPage::ShowItems(int insertedRow) {
    const QStringList& items = favourites_.Items();
    // A single row is inserted only when the widget is exactly one item behind. For example, with
    // 4 shown, 5 items and insertedRow 2, items[2] is inserted at row 2. Otherwise the list is
    // rebuilt.
    if (insertedRow >= 0 && list_->count() + 1 == items.size()) {
        list_->insertItem(insertedRow, items.at(insertedRow));
        return;
    }
    // A rebuild drops the selection, and the first row is chosen again.
    list_->clear();
    list_->addItems(items);
    if (list_->count() > 0) // the list read at start-up opens with its first item chosen
        list_->setCurrentRow(0);
}

QList<int> FavouriteChannelsPage::SelectedRows() const {
    QList<int> rows;
    // Rows are collected in selection order; JoinItems and RemoveItems sort them themselves.
    for (const QListWidgetItem* item : list_->selectedItems())
        rows.append(list_->row(item));
    return rows;
}

} // namespace norvu
