// Desktop notices in the composition root: they hear the chats' lines through the event hub
// and the registry, and stand before the window's DCC prompts.
#include "app/client.h"

#include "app/desktop_notices.h"
#include "session/session.h"

#include <QGuiApplication>

namespace norvu {

void Client::WireNotices() {
    DesktopNotices::Hooks hooks;
    hooks.enabled = [this] { return settings_.Values().misc.desktopNotifications; };
    hooks.windowInFront = [this] {
        return windowInFront_ ? windowInFront_()
                              : QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
    notices_ = std::make_unique<DesktopNotices>(desktopNotifier_, *chats_, *picker_, *session_,
                                                dccChatPrompt_, dccFilePrompt_, std::move(hooks));
    events_.Attach([this](const ProgramEvent& event) {
        if (notices_)
            notices_->OnEvent(event);
    });
}

} // namespace norvu
