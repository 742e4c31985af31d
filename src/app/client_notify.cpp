// The notify list in the composition root: it asks ISON at login and on housekeeping in the
// background lane, is the view the ISON answer applies to, starts the radar through the
// inquiries, and keeps its nicks and column toggles in norvu.ini.
#include "app/client.h"

#include "automation/notify_list.h"
#include "chat/chat_registry.h"
#include "dcc/dcc_chats.h"
#include "handlers/inquiries.h"
#include "interfaces/dcc_chat_offerer.h"
#include "session/session.h"

namespace norvu {

namespace {

// The notify page's "Request DCC Chat" offers a chat as the DCC Chat page's "Do" does.
class OfferThroughDccChats final : public DccChatOfferer {
public:
    explicit OfferThroughDccChats(DccChats& chats) : chats_(chats) {}
    void OfferDccChat(const QByteArray& nick, bool fileServer) override {
        chats_.OfferDccChat(nick, fileServer);
    }

private:
    DccChats& chats_;
};

} // namespace

void Client::WireNotify() {
    IrcSession* session = session_.get();
    NotifyList::Hooks hooks;
    hooks.startRadar = [this](const QByteArray& nick) { inquiries_->StartRadar(nick); };
    hooks.requestPrivateChat = [this](const QByteArray& nick) { chats_->RequestPrivateChat(nick); };
    dccChatOffers_ = std::make_unique<OfferThroughDccChats>(*dccChats_);
    DccChatOfferer& offerer = dccChatOffererOverride_ ? *dccChatOffererOverride_ : *dccChatOffers_;
    notify_ = std::make_unique<NotifyList>(status_, *session, asker_, offerer, std::move(hooks));
    NotifyList* notify = notify_.get();

    session->LoginSteps().InsertBefore(QStringLiteral("start housekeeping"),
                                       QStringLiteral("notify check"),
                                       [notify] { notify->NotifyCheck(); });
    session->HousekeepingSteps().InsertBefore(QStringLiteral("expire inquiries"),
                                              QStringLiteral("notify check"),
                                              [notify] { notify->NotifyCheck(); });
    session->EndSteps().InsertAfter(QStringLiteral("close connection"),
                                    QStringLiteral("reset notify entries"),
                                    [notify] { notify->ResetNotifyEntries(); });

    startup_.InsertAfter(QStringLiteral("ignore list"), QStringLiteral("notify list"), [this] {
        const NotifySettings& values = settings_.Values().notify;
        notify_->Load(values.notifies, values.shownColumns);
    });
    shutdown_.InsertBefore(QStringLiteral("write settings"), QStringLiteral("save notify list"),
                           [this] {
                               NotifySettings& values = settings_.Values().notify;
                               values.notifies = notify_->Nicks();
                               values.shownColumns = notify_->ShownToggles();
                           });
}

} // namespace norvu
