/*
 * Builds the program's parts around one IrcSession and runs them through two ordered step lists.
 * Startup reads the program folder and settings, then loads nicknames, recent servers, the poster
 * and the server list. Shutdown notes the shutdown, ends raw logging, quits, saves the server list
 * and writes the settings. The constructor binds each later subsystem to its override when one is
 * given, otherwise to a member that does nothing or to eventSounds_, and then wires the subsystems
 * in a fixed order. Startup and Shutdown each run at most once, and startup never runs after
 * shutdown. ConnectTo and OpenUrl start connections and keep a channel to join once login
 * completes.
 */
#include "app/client.h"

#include "app/desktop_notices.h"
#include "app/ignore_after_whois.h"
#include "app/nickname_list.h"
#include "app/posters.h"
#include "app/version.h"
#include "automation/flood_protection.h"
#include "automation/ignore_list.h"
#include "automation/notify_list.h"
#include "automation/scripts.h"
#include "base/guard.h"
#include "base/log_categories.h"
#include "channels/channel_list.h"
#include "channels/favourite_channels.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/chat_themes.h"
#include "dcc/dcc_chats.h"
#include "dcc/dcc_ports.h"
#include "dcc/dcc_receives.h"
#include "dcc/dcc_sends.h"
#include "dcc/file_server.h"
#include "handlers/channel_replies.h"
#include "handlers/chat_menu.h"
#include "handlers/ctcp_replies.h"
#include "handlers/ctcp_requests.h"
#include "handlers/entry_sender.h"
#include "handlers/error_replies.h"
#include "handlers/host_lookup.h"
#include "handlers/inquiries.h"
#include "handlers/inquiry_replies.h"
#include "handlers/ison_reply.h"
#include "handlers/messages.h"
#include "handlers/server_replies.h"
#include "handlers/slash_commands.h"
#include "handlers/sound_requests.h"
#include "handlers/user_lines.h"
#include "interfaces/dcc_chat_offerer.h"
#include "servers/server_list.h"
#include "servers/session_server_connector.h"
#include "session/raw_data.h"
#include "session/session.h"
#include "session/socket_link.h"

namespace norvu {

// Each reference member is bound here either to the supplied override or to a fallback member, so
// these references are always bound to something.
Client::Client(const QString& programFolder, std::unique_ptr<ServerLink> link,
               LaterSubsystems later, QObject* parent)
    : QObject(parent), programFolder_(programFolder),
      eventSounds_(later.wavePlayer ? *later.wavePlayer : silentWavePlayer_,
                   later.midiPlayer ? *later.midiPlayer : silentMidiPlayer_),
      soundPlayer_(later.soundPlayer ? *later.soundPlayer : eventSounds_),
      dccFileOffererOverride_(later.dccFileOfferer), dccChatWriterOverride_(later.dccChatWriter),
      dccChatOffererOverride_(later.dccChatOfferer), hostResolverOverride_(later.hostResolver),
      floodClock_(std::move(later.floodClockMs)),
      channelListClock_(std::move(later.channelListClock)),
      desktopNotifier_(later.desktopNotifier ? *later.desktopNotifier : noDesktopNotifier_),
      windowInFront_(std::move(later.windowInFront)), notifyViewOverride_(later.notifyView),
      channelListReceiverOverride_(later.channelListReceiver) {
    // Without a supplied link, a SocketLink is built that asks the user through asker_ and is
    // given the tlspins.txt path in the program folder.
    if (!link)
        link = std::make_unique<SocketLink>(asker_, programFolder_ + QStringLiteral("tlspins.txt"));
    // The session exists before any Build or Wire call, because Raw() and most Wire methods reach
    // through session_.
    session_ = std::make_unique<IrcSession>(status_, events_, std::move(link));

    connect(session_.get(), &IrcSession::LoginComplete, this, [this] {
        Guarded([this] {
            // std::exchange empties joinAfterLogin_ before the join, so a later login on the same
            // client does not join the channel a second time.
            if (joinAfterLogin_.isEmpty())
                return;
            // As the user's own join: its chat comes up when it opens.
            chats_->JoinChannel(std::exchange(joinAfterLogin_, {}));
        });
    });
    // A channel from the command line belongs to that one connection attempt: once the
    // connect button is back (the attempt failed or the session ended) it is forgotten.
    connect(session_.get(), &IrcSession::ConnectEnabledChanged, this, [this](bool enabled) {
        Guarded([&] {
            if (enabled)
                joinAfterLogin_.clear();
        });
    });

    // The Build steps must run before the Wire methods, because wiring inserts its own steps
    // relative to the named steps "read settings" and "write settings", which must already exist.
    BuildStartup();
    BuildShutdown();
    WireSounds();
    WireServerList();
    WireChats();
    WireNotices();
    WireDcc();
    WireNotify();
    WireChannels();
    WireReplies(); // after the notify list and the channel list, which it feeds
    WireEntry();
    WirePosters();
    WireScripts();
    WireChatMenu();
}

Client::~Client() = default;

RawData& Client::Raw() {
    return session_->Raw();
}

void Client::BuildStartup() {
    startup_.Append(QStringLiteral("program folder"), [this] {
        Raw().SetProgramFolder(programFolder_);
        Raw().SetVersionText(QString::fromLatin1(kVersionText));
    });
    startup_.Append(QStringLiteral("welcome"),
                    [this] { status_.AddStatus(QStringLiteral("Welcome to NorvuIRC!")); });
    // settingsRead_ turns true only after Load returns, so if startup never reached this step,
    // WriteSettings leaves the file untouched.
    startup_.Append(QStringLiteral("read settings"), [this] {
        settings_.Load(SettingsPath(), programFolder_);
        session_->SetSettings(settings_.Values().session);
        settingsRead_ = true;
    });
}

void Client::BuildShutdown() {
    shutdown_.Append(QStringLiteral("shutting down"),
                     [this] { status_.AddStatus(QStringLiteral("Shutting Down...")); });
    // Raw logging ends before the quit step, so the closing of the connection is not written to
    // the raw log.
    shutdown_.Append(QStringLiteral("end raw logging"), [this] { Raw().EndLoggingByShutdown(); });
    // The quit line, then the connection closed without the disconnect handling.
    shutdown_.Append(QStringLiteral("quit"), [this] { session_->Shutdown(); });
    shutdown_.Append(QStringLiteral("write settings"), [this] { WriteSettings(); });
}

void Client::WireServerList() {
    connector_ = std::make_unique<SessionServerConnector>(*session_);
    servers_ = std::make_unique<ServerList>(asker_, *connector_);
    IrcSession* session = session_.get();
    nicknames_ = std::make_unique<NicknameList>(
        session->Settings(), *session, *session,
        NicknameList::Hooks{[session] { return session->IsConnected(); },
                            [this](const QString& text) { status_.AddStatus(text); }});

    // This step is hooked right after the session's login step named "ready", so a server joins
    // the recent list only when a login reaches that step.
    session->LoginSteps().InsertAfter(
        QStringLiteral("ready"), QStringLiteral("record recent server"), [this, session] {
            servers_->Recent().Add(session->ServerLabel(), session->ServerHost(),
                                   session->ChosenPort());
        });
    connect(session, &IrcSession::ConnectEnabledChanged, this,
            [this](bool on) { Guarded([&] { servers_->SetConnectEnabled(on); }); });
    connect(session, &IrcSession::DisconnectEnabledChanged, this,
            [this](bool on) { Guarded([&] { servers_->SetDisconnectEnabled(on); }); });
    // The server named us; a nickname we had asked for joins the list.
    connect(session, &IrcSession::NicknamePanelChanged, this,
            [this] { Guarded([&] { nicknames_->ShowCurrentNick(); }); });
    connect(session, &IrcSession::RequestedNickGranted, this,
            [this](const QString& nick) { Guarded([&] { nicknames_->Add(nick); }); });

    // It must come after "read settings", because both the nickname list and the recent slots take
    // their values from the loaded settings.
    startup_.InsertAfter(QStringLiteral("read settings"),
                         QStringLiteral("nicknames and recent servers"), [this] {
                             nicknames_->Refresh();
                             servers_->Recent().SetSlots(settings_.Values().servers.recentServers);
                         });
    startup_.Append(QStringLiteral("load server list"), [this] {
        servers_->Load(ServerListPath(), settings_.Values().servers.serverListBookmark);
    });
    // Each file is written on its own: a failure with one never costs the other.
    shutdown_.InsertBefore(QStringLiteral("write settings"), QStringLiteral("save server list"),
                           [this] {
                               // A failed save is only logged. The bookmark and the recent slots
                               // are still copied into the settings, so the "write settings" step
                               // after this one stores them anyway.
                               if (!servers_->Save(ServerListPath()))
                                   qCWarning(LogApp) << "Unable to write to" << ServerListPath();
                               Settings& values = settings_.Values();
                               values.servers.serverListBookmark = servers_->Bookmark();
                               values.servers.recentServers = servers_->Recent().Slots();
                           });
}

void Client::WirePosters() {
    posters_ = std::make_unique<PosterChoice>(programFolder_ + QStringLiteral("posters/"), status_,
                                              settings_.Values().misc);
    startup_.InsertAfter(QStringLiteral("read settings"), QStringLiteral("load poster"),
                         [this] { posters_->Start(); });
}

void Client::WriteSettings() {
    // Settings that were never read must not overwrite the file with defaults.
    if (!settingsRead_)
        return;
    // The session's settings are copied in at write time, so changes made during the session reach
    // the file.
    settings_.Values().session = session_->Settings();
    if (!settings_.Save(SettingsPath()))
        qCWarning(LogApp) << "Unable to write to" << SettingsPath();
}

void Client::Startup() {
    // Once shutdown has begun, Startup does nothing. A second call after a completed startup also
    // returns at once.
    if (startedUp_ || shutDown_)
        return;
    startup_.Run();
    startedUp_ = true;
}

void Client::Shutdown() {
    if (shutDown_)
        return;
    // shutDown_ is set before the steps run, so a Shutdown call made from inside a step returns
    // immediately instead of running the list again.
    shutDown_ = true;
    shutdown_.Run();
}

void Client::ConnectTo(const QString& host, IrcPort port, const QByteArray& channelAfterLogin) {
    // The host is passed both as the address and as the label under which the server is recorded.
    session_->ConnectRecent(host, port, host);
    // Set after the attempt started: starting it ends any earlier session, which would
    // forget the channel again.
    joinAfterLogin_ = channelAfterLogin;
}

void Client::OpenUrl(const QString& host, IrcPort port, const QByteArray& channel) {
    const auto connectThere = [this, host, port, channel] {
        emit UrlConnecting(host, port.Text());
        ConnectTo(host, port, channel);
    };
    // There are three cases. When not connected, the client connects at once. When connected to
    // the same host and port, only the channel is joined. When connected elsewhere, the user is
    // asked first.
    if (!session_->IsConnected()) {
        connectThere();
        return;
    }
    // The host comparison ignores case, so "IRC.Test" on port 6667 matches a session on
    // irc.test:6667. On a match, an empty channel does nothing; otherwise the channel is joined
    // now if login has finished, or queued for the login handler.
    if (host.compare(session_->ServerHost(), Qt::CaseInsensitive) == 0 &&
        port == session_->ChosenPort()) {
        if (channel.isEmpty())
            return;
        if (session_->LoginCompleted())
            chats_->JoinChannel(channel);
        else
            joinAfterLogin_ = channel;
        return;
    }
    // A link clicked elsewhere must not end a conversation unasked.
    Question question;
    question.buttons = Question::Buttons::YesNo;
    question.text = QStringLiteral("You are connected to %1. Disconnect and connect to %2:%3?")
                        .arg(session_->ServerHost(), host, port.Text());
    // The answer arrives later, possibly after this call returns. connectThere holds copies of
    // host, port and channel, so it remains valid until then. Any answer other than Yes leaves the
    // current session as it is.
    asker_.Ask(question, [connectThere](AnswerKind answer) {
        if (answer == AnswerKind::Yes)
            connectThere();
    });
}

} // namespace norvu
