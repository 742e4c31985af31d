#pragma once

#include "handlers/chat_menu_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace norvu {

// A small window of the chat menu: a body over a row of buttons, each closing it with its
// own answer; Escape or the title bar's close answers as "Cancel". It answers once, when
// it closes, and deletes itself.
class ChatMenuWindow : public QDialog {
    Q_OBJECT
public:
    // The button with this caption, or null.
    QPushButton* Button(const QString& caption) const;

protected:
    static constexpr int kCancel = QDialog::Rejected;

    ChatMenuWindow(const QString& title, QWidget* parent);
    QVBoxLayout* Body() const { return body_; }
    // A button that closes the window with answer (kCancel for "Cancel").
    QPushButton* AddButton(const QString& caption, int answer, QDialogButtonBox::ButtonRole role);
    // Enter in field does nothing: typing a password or topic and pressing Enter out of
    // habit must not set it.
    void IgnoreEnterIn(QLineEdit* field);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The answer of the button pressed, or kCancel.
    virtual void Reply(int answer) = 0;

private:
    QVBoxLayout* body_;
    QDialogButtonBox* buttons_;
    QLineEdit* enterIgnored_ = nullptr;
    bool answered_ = false;
};

// "Enter Password for #chan": "Okay" with the text typed, "Cancel", "No Password Required".
class PasswordWindow final : public ChatMenuWindow {
    Q_OBJECT
public:
    using Done = std::function<void(ChatMenuDialogs::PasswordAnswer, const QString& text)>;

    PasswordWindow(const QString& title, Done done, QWidget* parent = nullptr);
    QLineEdit* Field() const { return field_; }

private:
    void Reply(int answer) override;

    Done done_;
    QLineEdit* field_;
};

// "Enter User Limit for #chan": a slider from 1 to maximum with its value beside it;
// "Okay", "Cancel", "No User Limit".
class UserLimitWindow final : public ChatMenuWindow {
    Q_OBJECT
public:
    using Done = std::function<void(ChatMenuDialogs::LimitAnswer, int limit)>;

    UserLimitWindow(const QString& title, int maximum, Done done, QWidget* parent = nullptr);
    QSlider* Slider() const { return slider_; }
    QLabel* ValueLabel() const { return value_; }

private:
    void Reply(int answer) override;

    Done done_;
    QSlider* slider_;
    QLabel* value_;
};

// "Enter Topic for #chan", filled with the topic: "Okay" with the text, "Cancel".
class TopicWindow final : public ChatMenuWindow {
    Q_OBJECT
public:
    using Done = std::function<void(bool okay, const QString& text)>;

    TopicWindow(const QString& title, const QString& topic, Done done, QWidget* parent = nullptr);
    QLineEdit* Field() const { return field_; }

private:
    void Reply(int answer) override;

    Done done_;
    QLineEdit* field_;
};

// "Send Theme": the theme's name, the nickname and a note that only our own kind of
// client can use it; "Send", "Cancel".
class SendThemeWindow final : public ChatMenuWindow {
    Q_OBJECT
public:
    using Done = std::function<void(bool send)>;

    SendThemeWindow(const QString& themeName, const QString& nick, Done done,
                    QWidget* parent = nullptr);

private:
    void Reply(int answer) override;

    Done done_;
};

} // namespace norvu
