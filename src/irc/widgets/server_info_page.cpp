/*
 * Builds the page and wires it to the session. The session's server-text signals fill the
 * message-of-the-day view, and its raw-input signal enables the raw tab's input box. Every slot
 * body runs inside Guarded. Choosing the Raw Data tab, by a click or by ShowRawTab, calls its
 * Activated.
 */
#include "irc/widgets/server_info_page.h"

#include "app/guard.h"
#include "irc/session.h"
#include "irc/widgets/raw_data_tab.h"
#include "irc/widgets/raw_input_box.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace norvu {

ServerInfoPage::ServerInfoPage(IrcSession& session, QWidget* parent)
    : QWidget(parent), tabs_(new QTabWidget(this)), motd_(new QPlainTextEdit(this)),
      raw_(new RawDataTab(session.Raw(), session.RawInputBox(), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);

    motd_->setObjectName(QStringLiteral("motdview"));
    motd_->setReadOnly(true);
    // Wrapping would break the fixed-width drawings line by line.
    motd_->setLineWrapMode(QPlainTextEdit::NoWrap);
    motd_->setUndoRedoEnabled(false);
    // Servers draw their message of the day for a fixed-width terminal font.
    QFont terminal(QStringLiteral("terminal"));
    terminal.setStyleHint(QFont::TypeWriter);
    motd_->setFont(terminal);

    tabs_->addTab(motd_, QStringLiteral("Message of the Day"));
    tabs_->addTab(raw_, QStringLiteral("Raw Data"));

    connect(&session, &IrcSession::ServerTextAdded, this,
            [this](const QString& text) { Guarded([&] { motd_->appendPlainText(text); }); });
    connect(&session, &IrcSession::ServerTextCleared, this,
            [this] { Guarded([this] { motd_->clear(); }); });
    connect(&session, &IrcSession::RawInputEnabledChanged, this,
            [this](bool on) { Guarded([&] { raw_->Input()->setEnabled(on); }); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        Guarded([&] {
            // Only the raw tab reacts to being selected; switching to the message view does
            // nothing.
            if (tabs_->widget(index) == raw_)
                raw_->Activated();
        });
    });
}

void ServerInfoPage::ShowRawTab() {
    // Selecting the tab that is already current emits no currentChanged, so Activated is called
    // directly here.
    if (tabs_->currentWidget() == raw_)
        raw_->Activated();
    else
        tabs_->setCurrentWidget(raw_);
}

} // namespace norvu
