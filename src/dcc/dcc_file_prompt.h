#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace norvu {

enum class DccFileAnswer { Accept, Resume, Ignore, Reject };

// What the "Receiving File" question shows.
struct DccFileQuestion {
    QByteArray nick;
    QString fileName; // the name it would be saved under
    quint64 size = 0;
    bool themeFile = false; // shows the note that theme files belong in the themes folder
    QString folder;         // the received-files folder the chooser starts in
};

// Asks whether to take an offered file; answers later through done with the folder the
// user chose. The core never waits.
class DccFilePrompt {
public:
    using Done = std::function<void(DccFileAnswer, const QString& folder)>;
    virtual void AskDccFile(const DccFileQuestion& question, Done done) = 0;

protected:
    ~DccFilePrompt() = default;
};

// Hands the question on to the window's prompt once there is one; without one an offer
// counts as rejected, so nothing waits for ever.
class DccFilePromptRelay final : public DccFilePrompt {
public:
    void SetTarget(DccFilePrompt* target) { target_ = target; }
    void AskDccFile(const DccFileQuestion& question, Done done) override {
        if (target_)
            target_->AskDccFile(question, std::move(done));
        else if (done)
            done(DccFileAnswer::Reject, question.folder);
    }

private:
    DccFilePrompt* target_ = nullptr;
};

} // namespace norvu
