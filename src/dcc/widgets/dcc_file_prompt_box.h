#pragma once

#include "dcc/dcc_file_prompt.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace norvu {

// The "Receiving File" dialog of one offer: who sends what, the folder to save it in, and
// "Accept", "Resume", "Ignore" and "Reject". Resume is offered only while the chosen
// folder holds a shorter file of that name.
class DccFilePromptDialog : public QDialog {
    Q_OBJECT
public:
    DccFilePromptDialog(const DccFileQuestion& question, DccFilePrompt::Done done,
                        QWidget* parent = nullptr);

    QLineEdit* FolderField() const { return folder_; }
    QPushButton* ResumeButton() const { return resume_; }
    QPushButton* AcceptButton() const { return accept_; }
    QPushButton* IgnoreButton() const { return ignore_; }
    QPushButton* RejectButton() const { return reject_; }
    QLabel* ThemeNote() const { return themeNote_; }

private:
    void UpdateResume();
    void Answer(DccFileAnswer answer);

    DccFileQuestion question_;
    DccFilePrompt::Done done_;
    QLineEdit* folder_;
    QLabel* themeNote_;
    QPushButton* accept_;
    QPushButton* resume_;
    QPushButton* ignore_;
    QPushButton* reject_;
};

// Opens a window-modal dialog per question over window; it answers when it closes.
class DccFilePromptBox final : public DccFilePrompt {
public:
    explicit DccFilePromptBox(QWidget* window) : window_(window) {}
    void AskDccFile(const DccFileQuestion& question, Done done) override;

private:
    QWidget* window_;
};

} // namespace norvu
