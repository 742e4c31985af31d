/*
 * ChatMenuWindow is the shared base: a body layout above a button box, where each added button
 * closes the dialog with its own result code through done(). Every close, whether by a button,
 * Escape or the title bar, emits finished. The base forwards that result once to the subclass's
 * Reply, which maps it to an answer and calls the stored callback. The four subclasses only fill
 * the body and choose their buttons, and every window deletes itself on close.
 */
#include "app/widgets/chat_menu_dialogs_windows.h"

#include "base/guard.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

namespace norvu {

namespace {

// The answers of the buttons besides "Cancel" (which answers QDialog::Rejected).
constexpr int kOkay = QDialog::Accepted;
// One above Accepted, so it differs from both Okay and Cancel. done() passes it through finished
// unchanged: "No Password Required" closes with 2, and Reply maps 2 to NoPassword.
constexpr int kNone = QDialog::Accepted + 1; // "No Password Required", "No User Limit"

constexpr int kFieldWidth = 320;

// Names from the network and theme files are shown as they are, never as markup.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ChatMenuWindow::ChatMenuWindow(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    layout->addLayout(body_);
    layout->addSpacing(6);
    buttons_ = new QDialogButtonBox(Qt::Horizontal, this);
    layout->addWidget(buttons_);
    // With a fixed size constraint, the window takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(this, &QDialog::finished, this, [this](int result) {
        Guarded([&] {
            // The flag keeps Reply to a single call even if finished is emitted again before the
            // window is deleted.
            if (answered_)
                return;
            answered_ = true;
            Reply(result);
        });
    });
}

// Matches the exact caption, so the first button whose text equals it is returned.
QPushButton* ChatMenuWindow::Button(const QString& caption) const {
    for (QAbstractButton* button : buttons_->buttons())
        if (button->text() == caption)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

QPushButton* ChatMenuWindow::AddButton(const QString& caption, int answer,
                                       QDialogButtonBox::ButtonRole role) {
    // The role only places the button within the box. The result comes from the clicked connection
    // below, not from the role.
    QPushButton* button = buttons_->addButton(caption, role);
    connect(button, &QPushButton::clicked, this,
            [this, answer] { Guarded([&] { done(answer); }); });
    return button;
}

void ChatMenuWindow::IgnoreEnterIn(QLineEdit* field) {
    // Only the most recently given field is watched for Enter.
    enterIgnored_ = field;
    field->installEventFilter(this);
}

bool ChatMenuWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == enterIgnored_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Return key and the keypad Enter are swallowed. The field never emits
        // returnPressed, and the dialog's own Enter handling never sees the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

PasswordWindow::PasswordWindow(const QString& title, Done done, QWidget* parent)
    : ChatMenuWindow(title, parent), done_(std::move(done)) {
    setObjectName(QStringLiteral("passwordwindow"));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("passwordfield"));
    field_->setMinimumWidth(kFieldWidth);
    IgnoreEnterIn(field_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Password:"), field_);
    Body()->addLayout(form);
    AddButton(QStringLiteral("Okay"), kOkay, QDialogButtonBox::AcceptRole);
    AddButton(QStringLiteral("Cancel"), kCancel, QDialogButtonBox::RejectRole);
    AddButton(QStringLiteral("No Password Required"), kNone, QDialogButtonBox::ResetRole);
}

void PasswordWindow::Reply(int answer) {
    using Answer = ChatMenuDialogs::PasswordAnswer;
    // The typed text is read only for Okay. The other two answers pass an empty string.
    if (answer == kOkay)
        done_(Answer::Okay, field_->text());
    else
        done_(answer == kNone ? Answer::NoPassword : Answer::Cancel, QString());
}

UserLimitWindow::UserLimitWindow(const QString& title, int maximum, Done done, QWidget* parent)
    : ChatMenuWindow(title, parent), done_(std::move(done)) {
    setObjectName(QStringLiteral("userlimitwindow"));
    // A limit of 0 would lock the channel or be refused, so the slider starts at 1.
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("userlimitslider"));
    // Clamped so that a maximum below 1 still gives the valid range 1 to 1. For example, a maximum
    // of 50 gives 1 to 50 with a tick every 10.
    slider_->setRange(1, std::max(1, maximum));
    slider_->setPageStep(10);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(10);
    slider_->setMinimumWidth(kFieldWidth - 60);
    value_ = new QLabel(this);
    value_->setObjectName(QStringLiteral("userlimitvalue"));
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for the maximum's digits plus 8 pixels, so the label keeps its width as the
    // value grows, e.g. from 9 to 50.
    value_->setMinimumWidth(value_->fontMetrics().horizontalAdvance(QString::number(maximum)) + 8);
    value_->setNum(slider_->value());
    // setNum is overloaded for int and double; qOverload picks the int version to match
    // valueChanged.
    connect(slider_, &QSlider::valueChanged, value_, qOverload<int>(&QLabel::setNum));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Users at most:"), this));
    row->addWidget(slider_, 1);
    row->addWidget(value_);
    Body()->addLayout(row);
    AddButton(QStringLiteral("Okay"), kOkay, QDialogButtonBox::AcceptRole);
    AddButton(QStringLiteral("Cancel"), kCancel, QDialogButtonBox::RejectRole);
    AddButton(QStringLiteral("No User Limit"), kNone, QDialogButtonBox::ResetRole);
}

void UserLimitWindow::Reply(int answer) {
    using Answer = ChatMenuDialogs::LimitAnswer;
    // The slider's value is passed with every answer; the callback decides what it means for
    // Cancel and No User Limit.
    done_(answer == kOkay   ? Answer::Okay
          : answer == kNone ? Answer::NoLimit
                            : Answer::Cancel,
          slider_->value());
}

TopicWindow::TopicWindow(const QString& title, const QString& topic, Done done, QWidget* parent)
    : ChatMenuWindow(title, parent), done_(std::move(done)) {
    setObjectName(QStringLiteral("topicwindow"));
    field_ = new QLineEdit(topic, this);
    field_->setObjectName(QStringLiteral("topicfield"));
    field_->setMinimumWidth(kFieldWidth + 120);
    IgnoreEnterIn(field_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Topic:"), field_);
    Body()->addLayout(form);
    AddButton(QStringLiteral("Okay"), kOkay, QDialogButtonBox::AcceptRole);
    AddButton(QStringLiteral("Cancel"), kCancel, QDialogButtonBox::RejectRole);
}

void TopicWindow::Reply(int answer) {
    // Cancel and any other close give false with an empty text.
    done_(answer == kOkay, answer == kOkay ? field_->text() : QString());
}

SendThemeWindow::SendThemeWindow(const QString& themeName, const QString& nick, Done done,
                                 QWidget* parent)
    : ChatMenuWindow(QStringLiteral("Send Theme"), parent), done_(std::move(done)) {
    setObjectName(QStringLiteral("sendthemewindow"));
    auto* note = new QLabel(
        QStringLiteral("You are about to send this Theme to the Nickname listed below.  "
                       "NorvuIRC Themes can only be used by other NorvuIRC v2.00+ users."),
        this);
    note->setObjectName(QStringLiteral("sendthemenote"));
    note->setWordWrap(true);
    note->setMinimumWidth(kFieldWidth);
    auto* icon = new QLabel(this);
    // The style's standard information icon at message-box icon size, so the window reads like a
    // message box.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(note, 1);
    Body()->addLayout(row);
    Body()->addSpacing(6);
    QLabel* name = PlainLabel(QStringLiteral("Theme Name: ") + themeName, this);
    name->setObjectName(QStringLiteral("sendthemename"));
    QLabel* to = PlainLabel(QStringLiteral("Sending to: ") + nick, this);
    to->setObjectName(QStringLiteral("sendthemenick"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    to->setFont(bold);
    Body()->addWidget(name);
    Body()->addWidget(to);
    AddButton(QStringLiteral("Send"), kOkay, QDialogButtonBox::AcceptRole);
    AddButton(QStringLiteral("Cancel"), kCancel, QDialogButtonBox::RejectRole);
}

void SendThemeWindow::Reply(int answer) {
    // Send maps to true; Cancel, Escape and the title bar's close all give false.
    done_(answer == kOkay);
}

} // namespace norvu
