/*
 * Builds the Server Info page as two tabs over one session. One tab is a chat text view that
 * collects the server's message of the day. The other is a raw data tab built from the session's
 * raw log and input box. Session signals append to or clear the message view and enable the raw
 * input, and the raw tab is told it is active whenever it becomes current.
 */
#include "app/widgets/server_info_page.h"

#include "base/guard.h"
#include "chat/chat_theme.h"
#include "chat/widgets/tchattext.h"
#include "session/session.h"
#include "session/widgets/raw_data_tab.h"
#include "session/widgets/raw_input_box.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace norvu {

ServerInfoPage::ServerInfoPage(IrcSession& session, QWidget* parent)
    : QWidget(parent), tabs_(new QTabWidget(this)), motd_(new Tchattext(motdText_, this)),
      raw_(new RawDataTab(session.Raw(), session.RawInputBox(), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);

    motd_->setObjectName(QStringLiteral("motdview"));
    // Servers draw their message of the day for a fixed-width terminal font.
    ChatTheme theme = ChatTheme::NewTheme1();
    // Only the server origin's font changes; every other origin keeps the first built-in theme's
    // styles.
    theme.origins[kOriginServer].font = QStringLiteral("terminal");
    motd_->ApplyTheme(theme);

    tabs_->addTab(motd_, QStringLiteral("Message of the Day"));
    tabs_->addTab(raw_, QStringLiteral("Raw Data"));

    connect(&session, &IrcSession::ServerTextAdded, this,
            [this](const QString& text) { Guarded([&] { motd_->addline(kOriginServer, text); }); });
    connect(&session, &IrcSession::ServerTextCleared, this,
            [this] { Guarded([this] { motd_->clear(); }); });
    connect(&session, &IrcSession::RawInputEnabledChanged, this,
            [this](bool on) { Guarded([&] { raw_->Input()->setEnabled(on); }); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        Guarded([&] {
            if (tabs_->widget(index) == raw_)
                raw_->Activated();
        });
    });
}

// Switching tabs fires currentChanged, which calls Activated. When the raw tab is already current
// no signal comes, so Activated is called directly, and either way it runs once.
void ServerInfoPage::ShowRawTab() {
    if (tabs_->currentWidget() == raw_)
        raw_->Activated();
    else
        tabs_->setCurrentWidget(raw_);
}

} // namespace norvu
