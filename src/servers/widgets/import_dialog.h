#pragma once

#include "servers/settings_import.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace norvu {

// "Import": reads another client's settings from a folder the user picks and hands a
// successful read to apply, which puts it into the program.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    using Apply = std::function<void(ImportedSettings settings)>;

    explicit ImportDialog(Apply apply, QWidget* parent = nullptr);

    QListWidget* Clients() const { return clients_; }
    QComboBox* Places() const { return places_; }
    QTreeView* Folders() const { return folders_; }
    QLabel* FolderLabel() const { return folderLabel_; }
    QProgressBar* Progress() const { return progress_; }
    QPushButton* ImportNowButton() const { return importNow_; }
    QPushButton* CloseButton() const { return close_; }

    QString Folder() const { return folder_; }
    void ChooseFolder(const QString& path);
    // "Import Now".
    void ImportNow();

private:
    void ShowPlace(int index);

    const Apply apply_;
    QListWidget* clients_;
    QComboBox* places_;
    QFileSystemModel* model_;
    QTreeView* folders_;
    QLabel* folderLabel_;
    QProgressBar* progress_;
    QPushButton* importNow_;
    QPushButton* close_;
    QString folder_;
};

} // namespace norvu
