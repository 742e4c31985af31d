// The file server in the composition root: the trigger word in messages offers its chat,
// the DCC chats hand it their file-server lines, and it switches off with the session.
#include "app/client.h"

#include "dcc/dcc_chats.h"
#include "dcc/file_server.h"
#include "session/session.h"

namespace norvu {

void Client::WireFileServer() {
    fileServer_ =
        std::make_unique<FileServer>(*chats_, status_, *session_, dccFileOfferer_, programFolder_);
    session_->EndSteps().InsertBefore(QStringLiteral("remove chats"),
                                      QStringLiteral("file server off"),
                                      [this] { fileServer_->SetOn(false); });
}

void Client::OfferFileServer(const QByteArray& nick, const QByteArray& text) {
    if (fileServer_->IsTrigger(text))
        dccChats_->OfferDccChat(nick, true);
}

} // namespace norvu
