#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace norvu {

class AddNicknameDialog;
class NicknameList;
struct SessionSettings;

// The "You" settings page: the nickname list ("Add Nickname", "Delete Nickname", a double
// click changes to that nickname), the full name, e-mail and ident user id, and the
// "Invisible." option.
class YouPage : public QWidget {
    Q_OBJECT
public:
    YouPage(NicknameList& nicks, SessionSettings& session, QWidget* parent = nullptr);

    QListWidget* Nicknames() const { return list_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* DeleteButton() const { return delete_; }
    QLabel* NickLabel() const { return nickLabel_; }
    QLineEdit* NameField() const { return name_; }
    QLineEdit* EmailField() const { return email_; }
    QLineEdit* IdentField() const { return ident_; }
    QCheckBox* InvisibleBox() const { return invisible_; }
    // The open "Add Nickname" dialog, if any.
    AddNicknameDialog* AddDialog() const;

private:
    void ShowNicknames();
    void SelectRow(int row);
    void OpenAddDialog();
    void DeleteSelected();

    NicknameList& nicks_;
    QListWidget* list_;
    QPushButton* add_;
    QPushButton* delete_;
    QLabel* nickLabel_;
    QLineEdit* name_;
    QLineEdit* email_;
    QLineEdit* ident_;
    QCheckBox* invisible_;
};

} // namespace norvu
