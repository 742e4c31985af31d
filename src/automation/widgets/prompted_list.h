#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace norvu {

// A list of names with "Add", which asks for one more in a one-line prompt (added unless
// empty or already listed), and "Delete", which removes the selected entry.
class PromptedList : public QWidget {
    Q_OBJECT
public:
    PromptedList(const QString& promptCaption, const QStringList& entries,
                 QWidget* parent = nullptr);

    QStringList Entries() const;
    QListWidget* List() const { return list_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* DeleteButton() const { return delete_; }
    // What "Add" does once the prompt is answered.
    void AddEntry(const QString& text);

private:
    QString caption_;
    QListWidget* list_;
    QPushButton* add_;
    QPushButton* delete_;
};

} // namespace norvu
