#pragma once

#include <QIcon>
#include <QWidget>

class QListWidget;
class QStackedWidget;

namespace norvu {

// The "Settings" page: a list of page names on the left chooses the page shown on the
// right, the way desktop preference windows work.
class SettingsArea : public QWidget {
    Q_OBJECT
public:
    explicit SettingsArea(QWidget* parent = nullptr);

    // Adds a page at the end of the list (the area takes ownership); returns its row.
    int AddPage(const QString& title, QWidget* page, const QIcon& icon = QIcon());
    // Shows the page with that title; false when there is none.
    bool ShowPage(const QString& title);
    QWidget* Page(const QString& title) const;
    QString CurrentTitle() const;

    QListWidget* PageList() const { return list_; }

private:
    QListWidget* list_;
    QStackedWidget* stack_;
};

} // namespace norvu
