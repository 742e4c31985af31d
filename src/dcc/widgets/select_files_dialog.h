#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace norvu {

// What the user chose to send: to whom, from which folder (ending in "/"), and the file
// names of that folder in the order the list shows them.
struct FilesToSend {
    QString nick;
    QString folder;
    QStringList files;
};

// The nickname and folder of the last "Send", offered again at the next opening. Kept by
// the caller for the program's run only, never written to the settings file.
struct LastFilesToSend {
    QString nick;
    QString folder;
};

// The "Select Files for DCC Send" dialog: a nickname, a place and folder, a type filter
// and a multi-select list of the folder's regular files. "Send" with a nickname answers
// with the choice and remembers nickname and folder; "Cancel", closing, or an empty
// nickname answers nothing.
class SelectFilesDialog : public QDialog {
    Q_OBJECT
public:
    using Send = std::function<void(const FilesToSend&)>;

    // The type filter's captions and patterns, in the order offered.
    struct FileType {
        const char* caption;
        const char* pattern;
    };
    static const QList<FileType>& FileTypes();

    SelectFilesDialog(LastFilesToSend& last, Send send, QWidget* parent = nullptr);

    QLineEdit* NickField() const { return nick_; }
    QComboBox* PlaceChoice() const { return places_; }
    QLineEdit* FolderField() const { return folderField_; }
    QListWidget* FolderList() const { return folders_; }
    QComboBox* TypeChoice() const { return types_; }
    QListWidget* FileList() const { return files_; }
    QLabel* CountLine() const { return count_; }
    QPushButton* SendButton() const { return send_; }
    QPushButton* CancelButton() const { return cancel_; }

    // The folder shown, absolute and ending in "/".
    QString Folder() const { return folder_; }
    // Shows folder (made absolute and clean); false, changing nothing, when it is not a
    // readable folder.
    bool OpenFolder(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListFolder();
    void ListFiles();
    void UpdateCount();
    void ChoosePlaceOf(const QString& folder);
    void SendChosen();

    LastFilesToSend& last_;
    Send onSend_;
    QString folder_;
    QLineEdit* nick_;
    QComboBox* places_;
    QLineEdit* folderField_;
    QListWidget* folders_;
    QComboBox* types_;
    QListWidget* files_;
    QLabel* count_;
    QPushButton* send_;
    QPushButton* cancel_;
};

// Opens the dialog window-modal over window (application-modal without one); send is
// called once on "Send" with a nickname. The dialog deletes itself when it closes.
SelectFilesDialog* AskFilesToSend(QWidget* window, LastFilesToSend& last,
                                  SelectFilesDialog::Send send);

} // namespace norvu
