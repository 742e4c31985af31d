/*
 * Pairs a list of page titles with a stacked widget whose pages sit at the same indexes, so
 * choosing a row shows the page at that index. Titles are the keys for showing and fetching pages
 * and are matched exactly, case included.
 */
#include "app/widgets/settings_area.h"

#include "base/guard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>

namespace norvu {

SettingsArea::SettingsArea(QWidget* parent)
    : QWidget(parent), list_(new QListWidget(this)), stack_(new QStackedWidget(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    list_->setObjectName(QStringLiteral("settingspages"));
    list_->setFixedWidth(150);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSpacing(2);
    list_->setIconSize(QSize(16, 16));
    layout->addWidget(list_);
    layout->addWidget(stack_, 1);
    // A row of -1, as when nothing is current, leaves the shown page in place.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        Guarded([&] {
            if (row >= 0)
                stack_->setCurrentIndex(row);
        });
    });
}

int SettingsArea::AddPage(const QString& title, QWidget* page, const QIcon& icon) {
    // A page with no object name takes its title as one; a name already set is kept.
    page->setObjectName(page->objectName().isEmpty() ? title : page->objectName());
    stack_->addWidget(page);
    list_->addItem(new QListWidgetItem(icon, title));
    // Only the first page added becomes current; later pages leave the selection alone.
    if (list_->currentRow() < 0)
        list_->setCurrentRow(0);
    // Rows and pages are added in step, so the last row is also the new page's index in the stack.
    return list_->count() - 1;
}

bool SettingsArea::ShowPage(const QString& title) {
    // With duplicate titles the first match wins, here and in Page.
    const QList<QListWidgetItem*> found = list_->findItems(title, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    list_->setCurrentItem(found.first());
    return true;
}

QWidget* SettingsArea::Page(const QString& title) const {
    const QList<QListWidgetItem*> found = list_->findItems(title, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : stack_->widget(list_->row(found.first()));
}

QString SettingsArea::CurrentTitle() const {
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->text() : QString();
}

} // namespace norvu
