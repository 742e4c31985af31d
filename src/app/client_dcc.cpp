// DCC in the composition root: chats and received files take offers through the CTCP
// handlers; chats run their time-outs in the housekeeping; both close with the session.
#include "app/client.h"

#include "app/desktop_notices.h"
#include "base/guard.h"
#include "base/protocol_text.h"
#include "chat/chat_links.h"
#include "chat/chat_registry.h"
#include "dcc/dcc_chats.h"
#include "dcc/dcc_ports.h"
#include "dcc/dcc_receives.h"
#include "dcc/dcc_sends.h"
#include "dcc/file_server.h"
#include "handlers/ctcp_requests.h"
#include "handlers/sound_requests.h"
#include "handlers/user_lines.h"
#include "session/session.h"

#include <QDir>

namespace norvu {

// The ports come first, since the chats and the sends share them. WireFileServer runs before the
// chats, which take *fileServer_. The three registrations use the values 0, 1 and 2 for chats,
// receives and sends.
void Client::WireDcc() {
    IrcSession* session = session_.get();
    dccPorts_ = std::make_unique<DccPorts>();
    WireFileServer();

    DccChats::Hooks hooks;
    hooks.chatInboundAction = [this] { return settings_.Values().dcc.chatInboundAction; };
    // Read from the session's link on every call.
    hooks.localAddress = [session] { return session->Link().LocalAddress(); };
    hooks.addIgnore = [this](const QByteArray& nick, const QByteArray& address) {
        IgnoreDccUser(nick, address);
    };
    hooks.handleUserLine = [this](const QByteArray& line) { userLines_->HandleUserLine(line); };
    // A peer names a sound file; only a wave or MIDI file of the sound folder is played.
    hooks.findSoundFile = [this](const QString& name) {
        const QString folder = settings_.Values().sound.pDefaultSoundPath;
        if (!SoundRequests::IsSoundFileName(name))
            return QString();
        const QString found = SoundRequests::FindSoundFile(folder, name);
        return found.isEmpty() ? QString() : QDir(folder).filePath(found);
    };
    dccChats_ =
        std::make_unique<DccChats>(*chats_, status_, events_, *session, *session, *dccPorts_,
                                   *notices_, soundPlayer_, *fileServer_, std::move(hooks));
    // Kept in a member declared after dccChats_, so it is destroyed before the chats it
    // registered.
    dccChatRegistration_ = ctcpRequests_->DccHandlers().Add(*dccChats_, 0);

    WireDccReceives();
    WireDccSends();

    // Each housekeeping pass checks the DCC chats for time-outs.
    session->HousekeepingSteps().Append(QStringLiteral("dcc chat timeouts"),
                                        [this] { dccChats_->CheckDccTimeouts(); });
    // Each InsertBefore puts its step just before "remove chats". At the end of a session they run
    // as added: close DCC chats, stop receives, stop sends, and only then remove chats.
    session->EndSteps().InsertBefore(QStringLiteral("remove chats"),
                                     QStringLiteral("close dcc chats"),
                                     [this] { dccChats_->EndSession(); });
    session->EndSteps().InsertBefore(QStringLiteral("remove chats"),
                                     QStringLiteral("stop dcc receives"),
                                     [this] { dccReceives_->StopAllReceives(); });
    // Shutdown makes the same three calls before "free chats" closes the chats.
    shutdown_.InsertBefore(QStringLiteral("free chats"), QStringLiteral("close dcc chats"),
                           [this] { dccChats_->EndSession(); });
    shutdown_.InsertBefore(QStringLiteral("free chats"), QStringLiteral("stop dcc receives"),
                           [this] { dccReceives_->StopAllReceives(); });
    session->EndSteps().InsertBefore(QStringLiteral("remove chats"),
                                     QStringLiteral("stop dcc sends"),
                                     [this] { dccSends_->StopAllSends(); });
    shutdown_.InsertBefore(QStringLiteral("free chats"), QStringLiteral("stop dcc sends"),
                           [this] { dccSends_->StopAllSends(); });
}

void Client::WireDccReceives() {
    IrcSession* session = session_.get();
    DccReceives::Hooks hooks;
    hooks.fileInboundAction = [this] { return settings_.Values().dcc.fileInboundAction; };
    // Settings not read yet leave the folder empty: the program folder's one then.
    hooks.receiveFolder = [this] {
        const QString& folder = settings_.Values().dcc.fileSaveFolder;
        // With the program folder "/home/u/norvu/", an empty setting gives "/home/u/norvu/Received
        // Files/".
        return folder.isEmpty() ? programFolder_ + QStringLiteral("Received Files/") : folder;
    };
    // Written into the settings, so the next receiveFolder call returns it.
    hooks.setReceiveFolder = [this](const QString& folder) {
        settings_.Values().dcc.fileSaveFolder = folder;
    };
    hooks.addIgnore = [this](const QByteArray& nick, const QByteArray& address) {
        IgnoreDccUser(nick, address);
    };
    hooks.handleUserLine = [this](const QByteArray& line) { userLines_->HandleUserLine(line); };
    dccReceives_ =
        std::make_unique<DccReceives>(events_, *session, *session, *notices_, std::move(hooks));
    dccReceiveRegistration_ = ctcpRequests_->DccHandlers().Add(*dccReceives_, 1);
}

void Client::WireDccSends() {
    IrcSession* session = session_.get();
    DccSends::Hooks hooks;
    hooks.localAddress = [session] { return session->Link().LocalAddress(); };
    // Sends share the chats' ports: no two offers advertise the same one.
    dccSends_ =
        std::make_unique<DccSends>(events_, *session, *session, *dccPorts_, std::move(hooks));
    // The sends take the third value, after chats and receives.
    dccSendRegistration_ = ctcpRequests_->DccHandlers().Add(*dccSends_, 2);
}

void Client::FileOffers::OfferFile(const QByteArray& nick, const QString& fileName,
                                   const QString& folder) {
    // A test's offerer wins. Otherwise, until WireDccSends has created dccSends_, an offer does
    // nothing; SoundRequests receives this object in WireCtcp, before the sends exist.
    if (client_.dccFileOffererOverride_)
        client_.dccFileOffererOverride_->OfferFile(nick, fileName, folder);
    else if (client_.dccSends_)
        client_.dccSends_->OfferFile(nick, fileName, folder);
}

void Client::AskDccChat(const QByteArray& nick) {
    Question question;
    question.text = DccChatQuestion(DecodeProtocolText(nick));
    question.buttons = Question::Buttons::YesNo;
    // The nick is captured by value, so the answer may come after the caller returns; the chat is
    // offered only on Yes.
    asker_.Ask(question, [this, nick](AnswerKind answer) {
        if (answer == AnswerKind::Yes)
            dccChats_->OfferDccChat(nick);
    });
}

} // namespace norvu
