#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace norvu {

// The windows the chat menu's items open. Each answers later through its callback (the
// core never waits); a window closed any other way answers as its "Cancel". The program
// window provides them; tests answer at once or whenever they like.
class ChatMenuDialogs {
public:
    enum class PasswordAnswer { Okay, Cancel, NoPassword };
    enum class LimitAnswer { Okay, Cancel, NoLimit };

    virtual ~ChatMenuDialogs() = default;

    // "Enter Password for #chan": "Okay" (with the text typed), "Cancel",
    // "No Password Required".
    virtual void AskPassword(const QString& title,
                             std::function<void(PasswordAnswer, const QString& text)> done) = 0;
    // "Enter User Limit for #chan": a slider from 1 to maximum, its value shown beside it.
    virtual void AskUserLimit(const QString& title, int maximum,
                              std::function<void(LimitAnswer, int limit)> done) = 0;
    // "Enter Topic for #chan", filled with the current topic: okay false for "Cancel".
    virtual void AskTopic(const QString& title, const QString& topic,
                          std::function<void(bool okay, const QString& text)> done) = 0;
    // The "Send Theme" window naming the theme and the nickname: send false for "Cancel".
    virtual void AskSendTheme(const QString& themeName, const QString& nick,
                              std::function<void(bool send)> done) = 0;
    // A sound file chosen in folder (the file dialog titled title); an empty path when
    // cancelled.
    virtual void AskSoundFile(const QString& title, const QString& folder,
                              std::function<void(const QString& path)> done) = 0;
    // The "Select Files for DCC Send" dialog for nick; the files chosen there are offered
    // as the dialog's own button does.
    virtual void ChooseFilesToSend(const QByteArray& nick) = 0;
};

} // namespace norvu
