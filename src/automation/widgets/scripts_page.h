#pragma once

#include <QWidget>
#include <map>

class QAbstractButton;
class QLabel;
class QListWidget;
class QToolButton;

namespace norvu {

class Scripts;

// The "Scripts" settings page: the current script's name, its objects as a check list (a
// tick switches an object on) and the buttons that load, save and edit the script. Every
// dialog opens window-modal with open() and acts when it closes.
class ScriptsPage : public QWidget {
    Q_OBJECT
public:
    explicit ScriptsPage(Scripts& scripts, QWidget* parent = nullptr);

    QLabel* CaptionLabel() const { return caption_; }
    QListWidget* Objects() const { return list_; }
    // A tool button by its text ("Disable", "Edit Object", ...), or null.
    QToolButton* Button(const QString& text) const;

private:
    QToolButton* AddButton(const QString& text, void (ScriptsPage::*action)());
    void Refill();
    int SelectedRow() const;
    bool StillNamed(int row, const QString& name) const;
    void LoadScript();
    void SaveScript();
    void AddObject();
    void EditObject();
    void RenameObject();
    void DeleteObject();
    void MoveDown();
    void MoveUp();
    void Move(int delta);

    Scripts& scripts_;
    QLabel* caption_;
    QListWidget* list_;
    std::map<QString, QToolButton*> buttons_;
    bool filling_ = false;
};

} // namespace norvu
