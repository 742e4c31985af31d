/*
 * Builds the Messages settings page as one column of six switch-and-text pairs followed by two
 * more switches. Each widget writes straight into the settings field it is bound to. The rows
 * table pairs a caption with pointers to a text and its on flag: quit and away come from the
 * session settings, the rest from the shared message settings. The last row's switch, away, also
 * re-emits its toggles as AwaySwitched.
 */
#include "app/widgets/messages_page.h"

#include "app/settings.h"
#include "base/guard.h"
#include "ui/code_line_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace norvu {

namespace {

struct MessageRow {
    const char* caption;
    QString* text;
    bool* on;
};

// The lambda captures value by reference, so the bound bool must outlive the box, as the settings
// structs handed to the page do.
QCheckBox* BoundBox(const QString& caption, bool& value, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setChecked(value);
    QObject::connect(box, &QCheckBox::toggled, parent, [&value](bool on) { value = on; });
    return box;
}

} // namespace

MessagesPage::MessagesPage(SessionSettings& session, Settings& settings, QWidget* parent)
    : QWidget(parent) {
    MessageSettings& m = settings.messages;
    const MessageRow rows[] = {
        {"When Quitting IRC", &session.quit, &session.xquit},
        {"When leaving a Channel, Private or DCC Chat", &m.leave, &m.xleave},
        {"Reply to TIME Requests with", &m.time, &m.xtime},
        {"Reply to VERSION Requests with", &m.version, &m.xversion},
        {"Reply to PING Requests with", &m.ping, &m.xping},
        {"Away (tell Users who send you a Message)", &session.away, &session.xaway},
    };
    auto* layout = new QGridLayout(this);
    int line = 0;
    for (const MessageRow& row : rows) {
        QCheckBox* box = BoundBox(QString::fromLatin1(row.caption), *row.on, this);
        auto* field = new CodeLineEdit(this);
        field->setMaxLength(kMaxMessageLength);
        // A longer stored text is shown cut to 200 characters, but the connection is made only
        // afterwards, so the setting keeps its full text until the user edits the field.
        field->setText(row.text->left(kMaxMessageLength));
        QString* text = row.text;
        connect(field, &QLineEdit::textChanged, this,
                [text](const QString& value) { *text = value; });
        layout->addWidget(box, line++, 0);
        layout->addWidget(field, line++, 0);
        switches_ << box;
        fields_ << field;
    }
    joinOnInvite_ = BoundBox(QStringLiteral("Join a Channel when Invited"), m.joinOnInvite, this);
    ignoreAll_ = BoundBox(QStringLiteral("Ignore All Requests for Private Chat"),
                          settings.ignoreAllPrivateChat, this);
    // switches_ holds the rows in table order, so its last entry is the away switch. This
    // connection comes after BoundBox's, and Qt calls slots in connection order, which is why the
    // setting already holds the new state.
    connect(switches_.constLast(), &QCheckBox::toggled, this,
            [this](bool on) { Guarded([&] { emit AwaySwitched(on); }); });
    layout->addWidget(joinOnInvite_, line++, 0);
    layout->addWidget(ignoreAll_, line++, 0);
    layout->setRowStretch(line, 1);
}

} // namespace norvu
