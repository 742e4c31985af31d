/*
 * Asks the user about an incoming DCC chat offer in a question box that does not block the caller.
 * The answer reaches done once the box finishes.
 */
#include "dcc/widgets/dcc_chat_prompt_box.h"

#include "base/guard.h"
#include "base/protocol_text.h"
#include "ui/unasked_dialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace norvu {

void DccChatPromptBox::AskDccChat(const QByteArray& nick, std::function<void(DccChatAnswer)> done) {
    auto* box =
        new QMessageBox(QMessageBox::Question, QStringLiteral("DCC Chat Request"),
                        DecodeProtocolText(nick) + QStringLiteral(" has requested a DCC Chat"),
                        QMessageBox::NoButton, window_);
    // The nick comes from the network; markup in it stays text.
    box->setTextFormat(Qt::PlainText);
    box->setObjectName(QStringLiteral("dccchatrequest"));
    QPushButton* accept = box->addButton(QStringLiteral("Accept"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Reject"), QMessageBox::RejectRole);
    QPushButton* ignore =
        box->addButton(QStringLiteral("Ignore this User"), QMessageBox::ActionRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // With no parent window there is nothing to be window-modal over, so the box blocks the whole
    // application instead.
    box->setWindowModality(window_ ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, box, [box, accept, ignore, done](int) {
        Guarded([&] {
            const QAbstractButton* clicked = box->clickedButton();
            // Any finish that did not click Accept or Ignore counts as Reject: the Reject button,
            // Esc or the title bar's close.
            done(clicked == accept   ? DccChatAnswer::Accept
                 : clicked == ignore ? DccChatAnswer::IgnoreUser
                                     : DccChatAnswer::Reject);
        });
    });
    // open() returns at once, so AskDccChat returns before the user has answered.
    box->open();
    KeepTypingOut(*box);
}

} // namespace norvu
