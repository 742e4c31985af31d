#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;

namespace norvu {

class FileServer;

// The "File Server" settings page: on or off, the two limits, the root folder (with a line
// saying which folder that serves), the keyword and the greet file. It edits the file
// server's settings in place; they are not stored.
class FileServerPage : public QWidget {
    Q_OBJECT
public:
    explicit FileServerPage(FileServer& server, QWidget* parent = nullptr);

    QRadioButton* OnButton() const { return on_; }
    QRadioButton* OffButton() const { return off_; }
    QSlider* UsersSlider() const { return users_; }
    QLabel* UsersValue() const { return usersValue_; }
    QSlider* GetsSlider() const { return gets_; }
    QLabel* GetsValue() const { return getsValue_; }
    QLineEdit* RootField() const { return root_; }
    QPushButton* BrowseButton() const { return browse_; }
    QLabel* ServedLine() const { return served_; }
    QLineEdit* KeywordField() const { return keyword_; }
    QListWidget* GreetList() const { return greet_; }

    // The greet folder's files again (the user may have added some).
    void RefreshGreetFiles();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSlider* AddLimit(QGridLayout& grid, const QString& caption, int& value, QLabel*& shown);
    void ShowServedFolder();
    void Browse();

    FileServer& server_;
    QRadioButton* on_;
    QRadioButton* off_;
    QSlider* users_;
    QLabel* usersValue_;
    QSlider* gets_;
    QLabel* getsValue_;
    QLineEdit* root_;
    QPushButton* browse_;
    QLabel* served_;
    QLineEdit* keyword_;
    QListWidget* greet_;
};

} // namespace norvu
