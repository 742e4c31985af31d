/*
 * Builds the channel list page and ties its controls to the ChannelList core. Each change to a
 * filter control builds a fresh ChannelListFilter and hands it over through PushFilter. Each
 * StateChanged from the core is mirrored by ShowState into the enabled states and the gauge.
 * Buttons are QActions made by AddButton, which routes every trigger through Guarded to a member
 * function. Getting and re-filtering the list push the current filter first, and the selection is
 * passed to the core as row numbers for joining or adding to favourites.
 */
#include "channels/widgets/channel_list_page.h"

#include "base/guard.h"
#include "channels/channel_list.h"
#include "channels/widgets/channel_list_model.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace norvu {

namespace {

// The range comes from the filter's limits, so PushFilter only ever reads counts between
// kMinUsersLimit and kMaxUsersLimit.
QSpinBox* UserCountBox(int value, const QString& name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(ChannelListFilter::kMinUsersLimit, ChannelListFilter::kMaxUsersLimit);
    box->setValue(value);
    box->setObjectName(name);
    return box;
}

} // namespace

ChannelListPage::ChannelListPage(ChannelList& list, QWidget* parent)
    : QWidget(parent), list_(list), model_(new ChannelListModel(list, this)),
      toolBar_(new QWidget(this)), keywordOn_(new QCheckBox(QStringLiteral("Keyword"), this)),
      keyword_(new QLineEdit(QStringLiteral("Keyword"), this)),
      minUsers_(UserCountBox(1, QStringLiteral("minusers"), this)),
      maxUsers_(UserCountBox(500, QStringLiteral("maxusers"), this)),
      gauge_(new QProgressBar(this)), view_(new QTableView(this)) {
    toolBar_->setObjectName(QStringLiteral("channellisttools"));
    // Two tool bars in a vertical layout with no margins or spacing, so the two rows read as one
    // tool bar.
    auto* first = new QToolBar(toolBar_);
    auto* second = new QToolBar(toolBar_);
    for (QToolBar* row : {first, second})
        row->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* rows = new QVBoxLayout(toolBar_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(first);
    rows->addWidget(second);
    getList_ = AddButton(first, QStringLiteral("Get Channel List"), QStringLiteral("getlist"),
                         &ChannelListPage::GetList);
    shortList_ = AddButton(first, QStringLiteral("Short List"), QStringLiteral("shortlist"),
                           &ChannelListPage::ToggleShortList);
    // Checkable so that ToggleShortList can read its ticked state.
    shortList_->setCheckable(true);
    addFavourites_ =
        AddButton(first, QStringLiteral("Add Selected Channels to Favorite Channels List"),
                  QStringLiteral("addfavourites"), &ChannelListPage::AddSelectedToFavourites);
    reFilter_ = AddButton(first, QStringLiteral("Re-Filter Channel List"),
                          QStringLiteral("refilter"), &ChannelListPage::ReFilter);
    // Checkable and bound to PushFilter, so a click pushes the new removeAdult value at once.
    removeAdult_ = AddButton(second, QStringLiteral("Remove Adult Themes"),
                             QStringLiteral("removeadult"), &ChannelListPage::PushFilter);
    removeAdult_->setCheckable(true);
    joinSelected_ = AddButton(second, QStringLiteral("Join Selected Channels"),
                              QStringLiteral("joinselected"), &ChannelListPage::JoinSelected);
    second->addSeparator();
    keywordOn_->setObjectName(QStringLiteral("keywordon"));
    keyword_->setObjectName(QStringLiteral("keyword"));
    second->addWidget(keywordOn_);
    second->addWidget(keyword_);
    second->addWidget(new QLabel(QStringLiteral(" Min. Users "), this));
    second->addWidget(minUsers_);
    second->addWidget(new QLabel(QStringLiteral(" Max Users "), this));
    second->addWidget(maxUsers_);

    // A range of 0..1 at value 0 shows an empty gauge until ShowState sets the core's scale.
    gauge_->setObjectName(QStringLiteral("channellistgauge"));
    gauge_->setTextVisible(false);
    gauge_->setRange(0, 1);
    gauge_->setValue(0);

    view_->setObjectName(QStringLiteral("channellist"));
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    // Fixed row heights: a view of 100,000 rows never measures them.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is one font line high plus 4 pixels.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setStretchLastSection(false);
    view_->setColumnWidth(0, 130);
    view_->setColumnWidth(1, 40);
    // The last column is wide rather than stretched, so long topics run past the window and the
    // view scrolls sideways.
    view_->setColumnWidth(2, 2000);
    // A double click joins the whole selection, which with row selection includes the clicked row.
    connect(view_, &QTableView::doubleClicked, this, [this] { Guarded([&] { JoinSelected(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar_);
    layout->addWidget(gauge_);
    layout->addWidget(view_, 1);

    for (QSpinBox* box : {minUsers_, maxUsers_})
        connect(box, &QSpinBox::valueChanged, this, [this] { Guarded([&] { PushFilter(); }); });
    connect(keywordOn_, &QCheckBox::toggled, this, [this] { Guarded([&] { PushFilter(); }); });
    connect(keyword_, &QLineEdit::textChanged, this, [this] { Guarded([&] { PushFilter(); }); });
    connect(&list_, &ChannelList::StateChanged, this, [this] { Guarded([&] { ShowState(); }); });
    // The first push hands the core the controls' starting values, and ShowState sets the buttons
    // and the gauge before any StateChanged arrives.
    PushFilter();
    ShowState();
}

QAction* ChannelListPage::AddButton(QToolBar* row, const QString& caption, const QString& name,
                                    void (ChannelListPage::*action)()) {
    QAction* button = row->addAction(caption);
    button->setObjectName(name);
    connect(button, &QAction::triggered, this,
            [this, action] { Guarded([&] { (this->*action)(); }); });
    return button;
}

void ChannelListPage::PushFilter() {
    ChannelListFilter filter;
    filter.keywordOn = keywordOn_->isChecked();
    // The keyword goes as UTF-8 bytes, the form PassesFilter compares against the raw rows.
    filter.keyword = keyword_->text().toUtf8();
    filter.minUsers = minUsers_->value();
    filter.maxUsers = maxUsers_->value();
    filter.removeAdult = removeAdult_->isChecked();
    list_.SetFilter(filter);
}

void ChannelListPage::ShowState() {
    // The core can disable the whole tool bar on its own, apart from the busy state below.
    toolBar_->setEnabled(list_.ToolBarEnabled());
    const bool idle = !list_.Busy();
    for (QAction* button :
         {getList_, shortList_, addFavourites_, reFilter_, removeAdult_, joinSelected_})
        button->setEnabled(idle);
    // Disabled is also the greyed text of a list being filled.
    view_->setEnabled(idle);
    // Without a channel count from the server the gauge has no scale: it shows full once
    // rows arrived.
    const int maximum = qMax(1, list_.ProgressMaximum());
    // With ProgressMaximum 0 and Progress 30, maximum is 1 and full is true, so the gauge shows
    // full. With 200 and 50, it shows 50 of 200. Progress beyond the maximum is clamped.
    const bool full = list_.Total() > 0 && list_.Progress() >= list_.ProgressMaximum();
    gauge_->setMaximum(maximum);
    gauge_->setValue(full ? maximum : qMin(list_.Progress(), maximum));
}

void ChannelListPage::GetList() {
    PushFilter();
    list_.GetList();
}

void ChannelListPage::ReFilter() {
    PushFilter();
    list_.ReFilter();
}

QList<qsizetype> ChannelListPage::SelectedRows() const {
    QList<qsizetype> rows;
    // Rows come in selection order; with row selection each chosen row appears once.
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        rows.append(index.row());
    return rows;
}

void ChannelListPage::JoinSelected() {
    list_.JoinRows(SelectedRows());
}

void ChannelListPage::AddSelectedToFavourites() {
    list_.AddRowsToFavourites(SelectedRows());
}

void ChannelListPage::ToggleShortList() {
    const bool names = shortList_->isChecked();
    // Short List hides Users and Topic and leaves only the names; unticking shows both columns
    // again.
    view_->setColumnHidden(1, names);
    view_->setColumnHidden(2, names);
}

} // namespace norvu
