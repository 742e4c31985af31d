#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace norvu {

// "Rename Script Object": the selected object's name and a field for the new one, in
// which Enter means "Okay".
class RenameObjectDialog : public QDialog {
    Q_OBJECT
public:
    RenameObjectDialog(const QString& currentName, QWidget* parent = nullptr);

    QString NewName() const;
    QLineEdit* Field() const { return field_; }

private:
    QLineEdit* field_;
};

} // namespace norvu
