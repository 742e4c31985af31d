#pragma once

#include "handlers/chat_menu_dialogs.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace norvu::test {

// The chat menu's windows, answering as the test says: at once, or held until the test
// calls held(). Every question asked is recorded as a line.
class FakeChatMenuDialogs final : public ChatMenuDialogs {
public:
    QStringList asked;
    bool hold = false;
    std::function<void()> held;

    PasswordAnswer password = PasswordAnswer::Cancel;
    QString passwordText;
    LimitAnswer limit = LimitAnswer::Cancel;
    int limitValue = 0;
    std::optional<QString> topic; // "Okay" with this text; "Cancel" when empty
    QString soundPath;            // empty: cancelled
    bool sendTheme = false;

    void AskPassword(const QString& title,
                     std::function<void(PasswordAnswer, const QString&)> done) override {
        asked.append("password: " + title);
        Answer([=, this] { done(password, passwordText); });
    }
    void AskUserLimit(const QString& title, int maximum,
                      std::function<void(LimitAnswer, int)> done) override {
        asked.append("limit: " + title + " up to " + QString::number(maximum));
        Answer([=, this] { done(limit, limitValue); });
    }
    void AskTopic(const QString& title, const QString& current,
                  std::function<void(bool, const QString&)> done) override {
        asked.append("topic: " + title + " [" + current + "]");
        Answer([=, this] { done(topic.has_value(), topic.value_or(QString())); });
    }
    void AskSendTheme(const QString& themeName, const QString& nick,
                      std::function<void(bool)> done) override {
        asked.append("send theme: " + themeName + " to " + nick);
        Answer([=, this] { done(sendTheme); });
    }
    void AskSoundFile(const QString& title, const QString& folder,
                      std::function<void(const QString&)> done) override {
        asked.append("sound: " + title + " in " + folder);
        Answer([=, this] { done(soundPath); });
    }
    void ChooseFilesToSend(const QByteArray& nick) override {
        asked.append("send files to " + QString::fromUtf8(nick));
    }

private:
    // The values as they are when the answer is given.
    void Answer(std::function<void()> answer) {
        if (hold)
            held = std::move(answer);
        else
            answer();
    }
};

} // namespace norvu::test
