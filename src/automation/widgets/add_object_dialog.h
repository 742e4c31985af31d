#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace norvu {

// "Add Scripting Object": the object files to choose from; "Okay" or a double click takes
// the selected one.
class AddObjectDialog : public QDialog {
    Q_OBJECT
public:
    AddObjectDialog(const QStringList& objectFiles, QWidget* parent = nullptr);

    // The chosen file name, or empty.
    QString Selected() const;
    QListWidget* Files() const { return files_; }
    QPushButton* OkayButton() const { return okay_; }

private:
    QListWidget* files_;
    QPushButton* okay_;
};

} // namespace norvu
