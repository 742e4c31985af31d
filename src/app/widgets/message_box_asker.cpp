/*
 * Turns a core Question into a QMessageBox that opens without blocking and reports the answer
 * through the callback once the box finishes. Yes/No questions get Yes and No buttons, with their
 * labels replaced when the question supplies them. Other questions get a single Ok button with a
 * warning or information icon. The box deletes itself on close and is parented to the window when
 * one is alive.
 */
#include "app/widgets/message_box_asker.h"

#include "app/version.h"
#include "base/guard.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace norvu {

void MessageBoxAsker::Ask(const Question& question, std::function<void(AnswerKind)> callback) {
    const bool yesNo = question.buttons == Question::Buttons::YesNo;
    auto* box = new QMessageBox(
        yesNo ? QMessageBox::Question
              : (question.warning ? QMessageBox::Warning : QMessageBox::Information),
        QString::fromLatin1(kApplicationTitle), question.text,
        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, window_);
    // Questions carry nicks and file names from the network; markup in them stays text.
    box->setTextFormat(Qt::PlainText);
    if (yesNo && !question.yesText.isEmpty())
        box->button(QMessageBox::Yes)->setText(question.yesText);
    if (yesNo && !question.noText.isEmpty())
        box->button(QMessageBox::No)->setText(question.noText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // window_ is a QPointer, so a destroyed window reads as null here; the box then has no parent
    // and blocks the whole application instead of one window.
    box->setWindowModality(window_ != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(
        box, &QMessageBox::finished, box, [box, yesNo, callback = std::move(callback)](int) {
            Guarded([&] {
                AnswerKind answer = AnswerKind::Ok;
                // Ok-only boxes always answer Ok; in a Yes/No box anything but a click on Yes,
                // such as closing the box, answers No.
                if (yesNo)
                    answer = box->clickedButton() == box->button(QMessageBox::Yes) ? AnswerKind::Yes
                                                                                   : AnswerKind::No;
                // An empty callback is allowed, as the informing calls that pass {} rely on.
                if (callback)
                    callback(answer);
            });
        });
    box->open();
}

} // namespace norvu
