#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace norvu {

// "Add a Nickname to the List": one field of at most 30 characters in which Enter does
// nothing, "Okay" and "Cancel". Shown window-modal with open().
class AddNicknameDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxNickLength = 30;

    explicit AddNicknameDialog(QWidget* parent = nullptr);

    QLineEdit* Field() const { return field_; }
    QPushButton* OkayButton() const { return okay_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The trimmed text; "Okay" closes the dialog only when it is not blank.
    QString Nickname() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    QPushButton* okay_;
    QPushButton* cancel_;
};

} // namespace norvu
