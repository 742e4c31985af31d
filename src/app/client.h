#pragma once

#include "app/absent_subsystems.h"
#include "app/settings.h"
#include "automation/event_sounds.h"
#include "base/asker.h"
#include "base/filter_list.h"
#include "base/program_events.h"
#include "base/server_address.h"
#include "base/status_history.h"
#include "base/step_sequence.h"
#include "dcc/dcc_chat_prompt.h"
#include "dcc/dcc_file_prompt.h"
#include "interfaces/dcc_chat_writer.h"
#include "interfaces/dcc_file_offerer.h"
#include "interfaces/dcc_offer_handler.h"
#include "interfaces/user_ignorer.h"
#include "interfaces/user_line_gates.h"
#include "session/server_link.h"

#include <QObject>
#include <functional>
#include <memory>

namespace norvu {

class IrcSession;
class ChannelList;
class ChannelListReceiver;
class ChannelReplies;
class FavouriteChannels;
class ChatPicker;
class ChatRegistry;
class ChatThemes;
class ChatMenu;
class ChatMenuDialogs;
class ErrorReplies;
class CtcpReplies;
class CtcpRequests;
class DccChats;
class DccReceives;
class DccSends;
class DccPorts;
class FileServer;
class HostLookup;
class HostResolver;
class EntrySender;
class FloodProtection;
class IgnoreAfterWhois;
class IgnoreList;
class NotifyList;
class DccChatOfferer;
class DesktopNotices;
class Inquiries;
class InquiryReplies;
class IsonReply;
class MessageHandler;
class NicknameList;
class NotifyView;
class PosterChoice;
class UserLineHandler;
class RawData;
class SlashCommands;
class ServerList;
class ServerReplies;
class SessionServerConnector;
class SoundRequests;
class Scripts;

// What tests put in place of a subsystem or a platform service to see what the client asks
// of it; a null one is the real subsystem (or, for a platform service, a do-nothing
// stand-in).
struct LaterSubsystems {
    // Replaces the event sounds as the player of requested sounds.
    SoundPlayer* soundPlayer = nullptr;
    DccFileOfferer* dccFileOfferer = nullptr;
    DccChatWriter* dccChatWriter = nullptr;
    // Tests answer host lookups themselves instead of the resolver.
    HostResolver* hostResolver = nullptr;
    // The platform's two sound players (wave, MIDI); silent ones when null.
    SoundDevice* wavePlayer = nullptr;
    SoundDevice* midiPlayer = nullptr;
    // Tests step flood protection's clock (milliseconds).
    std::function<qint64()> floodClockMs = {};
    DccChatOfferer* dccChatOfferer = nullptr;
    // Tests step the channel list's clock (milliseconds).
    std::function<qint64()> channelListClock = {};
    // The desktop's notification service; none when null.
    DesktopNotifier* desktopNotifier = nullptr;
    // Tests say whether the window is in front (else the application's state says it).
    std::function<bool()> windowInFront = {};
    // Tests see what the ISON answers and the LIST replies do in place of the notify list
    // and the channel list.
    NotifyView* notifyView = nullptr;
    ChannelListReceiver* channelListReceiver = nullptr;
};

// The composition root: creates the subsystems, wires them through their narrow
// interfaces, runs start-up and shut-down as ordered steps and destroys the subsystems in
// the reverse order of their creation. Later subsystems add their steps by name (for
// example InsertBefore("write settings", ...)).
class Client : public QObject {
    Q_OBJECT
public:
    // programFolder ends in "/" and exists. link: the server connection; the program's
    // socket components when null (tests may pass their own).
    explicit Client(const QString& programFolder, std::unique_ptr<ServerLink> link = nullptr,
                    LaterSubsystems later = {}, QObject* parent = nullptr);
    ~Client() override;

    const QString& ProgramFolder() const { return programFolder_; }
    QString SettingsPath() const { return programFolder_ + QStringLiteral("norvu.ini"); }

    StatusHistory& Status() { return status_; }
    ProgramEvents& Events() { return events_; }
    SettingsStore& SettingsFile() { return settings_; }
    IrcSession& Session() { return *session_; }
    RawData& Raw();
    ServerList& Servers() { return *servers_; }
    NicknameList& Nicknames() { return *nicknames_; }
    ChatRegistry& Chats() { return *chats_; }
    // The themes chats open with; the theme editor reads and edits them too.
    ChatThemes& Themes() { return *chatThemes_; }
    ChatPicker& Picker() { return *picker_; }
    MessageHandler& Messages() { return *messages_; }
    ChannelReplies& ChannelReplyHandler() { return *channelReplies_; }
    // Pending whois, version, ping, ... questions and what their answers are used for.
    Inquiries& Inquiry() { return *inquiries_; }
    // The greeting statistics and the LIST exchange (ChannelCountHint).
    ServerReplies& ServerReplyHandler() { return *serverReplies_; }
    // The "Channel List" page's rows, filter and fill; the "Favorite Channels" list.
    ChannelList& Channels() { return *channelList_; }
    FavouriteChannels& Favourites() { return *favourites_; }
    // The ISON answer, applied to the notify list.
    IsonReply& IsonHandler() { return *isonReply_; }
    // CTCP requests; the DCC subsystems register their handlers into DccHandlers().
    CtcpRequests& CtcpRequestHandler() { return *ctcpRequests_; }
    CtcpReplies& CtcpReplyHandler() { return *ctcpReplies_; }
    // CTCP SOUND and "!nick file"; playing and sending by DCC are hooks of their own.
    SoundRequests& SoundRequestHandler() { return *soundRequests_; }
    // The sounds linked to the program events, and the player of every other sound.
    EventSounds& Sounds() { return eventSounds_; }
    // DCC chats: offers made and taken, and their lines.
    DccChats& DccChatList() { return *dccChats_; }
    // The window's "DCC Chat Request" box; null when the window goes (offers are then
    // rejected).
    void SetDccChatPrompt(DccChatPrompt* prompt) { dccChatPrompt_.SetTarget(prompt); }
    // The file server: its settings page's values, the trigger, the file-server chats.
    FileServer& FileService() { return *fileServer_; }
    // Files offered to us: the transfers and the rows of the "Receiving" page.
    DccReceives& DccReceiveList() { return *dccReceives_; }
    // Files we offer: the transfers and the rows of the "Sending" page.
    DccSends& DccSendList() { return *dccSends_; }
    // The window's "Receiving File" question; null when the window goes (offers are then
    // rejected).
    void SetDccFilePrompt(DccFilePrompt* prompt) { dccFilePrompt_.SetTarget(prompt); }
    // A nick link's DCC chat: asks whether to offer one, and offers it on yes.
    void AskDccChat(const QByteArray& nick);
    // The ignore list and flood protection, the first two gates of users' messages.
    IgnoreList& Ignore() { return *ignore_; }
    FloodProtection& Flood() { return *flood_; }
    // The chat menu's ignore commands: a whois first, then the entry with the address.
    UserIgnorer& IgnoreRequests();
    // The watched nicks, asked about with ISON; the ISON answer's view.
    NotifyList& Notify() { return *notify_; }
    // When the desktop hears of a message or an offer; a click asks for the window.
    DesktopNotices& Notices() { return *notices_; }
    // What the entries' "/" lines do.
    SlashCommands& Slash() { return *slash_; }
    // The menu of the chats' "Control" button and the nick lists.
    ChatMenu& Menu();
    // The window's dialogs of the chat menu; null when the window goes (every dialog then
    // answers as its "Cancel").
    void SetChatMenuDialogs(ChatMenuDialogs* dialogs);

    // The poster behind the picker and the "Don't use a Poster" switch.
    PosterChoice& Posters() { return *posters_; }
    // The current script and its active objects (greeters, farewells, auto-op lists).
    Scripts& ScriptObjects() { return *scripts_; }

    // What Enter in a chat's entry sends, and the away switch.
    EntrySender& Entry() { return *entry_; }

    // Lines from users (JOIN, MODE, PRIVMSG, ...): membership, modes, then messages.
    UserLineHandler& UserLines() { return *userLines_; }
    QString ServerListPath() const { return programFolder_ + QStringLiteral("nrvsrvs.txt"); }
    // The window's asker for the core's questions (the server list's warnings and
    // confirmations); null when the window goes.
    void SetAsker(Asker* asker) { asker_.SetTarget(asker); }

    StepSequence& StartupSteps() { return startup_; }
    StepSequence& ShutdownSteps() { return shutdown_; }
    // Each runs once; a second call does nothing.
    void Startup();
    void Shutdown();
    bool StartedUp() const { return startedUp_; }
    bool ShutDown() const { return shutDown_; }

    // The command line's URL: connects at once and, after login, joins the channel.
    void ConnectTo(const QString& host, IrcPort port, const QByteArray& channelAfterLogin = {});
    // An irc:// or ircs:// URL from the command line or a later start: connects as
    // ConnectTo, but while connected to another server asks first through the asker; the
    // same server only joins the channel.
    void OpenUrl(const QString& host, IrcPort port, const QByteArray& channel);

signals:
    // OpenUrl is about to connect there (the server field shows it); port as a port list
    // writes it ("6667", "+6697").
    void UrlConnecting(const QString& host, const QString& port);

private:
    void BuildStartup();
    void BuildShutdown();
    void WriteSettings();
    void WireServerList();
    void WireChats();
    void WireUserLines();
    void WireIgnore();
    void WireNotify();
    void WireChannels();
    void WireInquiries();
    void WireReplies();
    void WireCtcp();
    void WireEntry();
    void WireSlashCommands();
    // The DCC chats, or the writer a test put in their place.
    DccChatWriter& DccWriter();
    void WirePosters();
    void WireDcc();
    void WireDccReceives();
    void WireDccSends();
    void WireFileServer();
    // A message that may be the file server's keyword: offers its chat to the sender.
    void OfferFileServer(const QByteArray& nick, const QByteArray& text);
    void IgnoreDccUser(const QByteArray& nick, const QByteArray& address);
    void WireSounds();
    void WireScripts();
    void WireChatMenu();
    void WireNotices();

    QString programFolder_;
    SilentSoundDevice silentWavePlayer_;
    SilentSoundDevice silentMidiPlayer_;
    EventSounds eventSounds_;
    // Offers files others ask for: the DCC sends, or what a test put in their place.
    class FileOffers final : public DccFileOfferer {
    public:
        explicit FileOffers(Client& client) : client_(client) {}
        void OfferFile(const QByteArray& nick, const QString& fileName,
                       const QString& folder) override;

    private:
        Client& client_;
    };
    SoundPlayer& soundPlayer_;
    DccFileOfferer* dccFileOffererOverride_; // null: dccSends_ offers
    FileOffers dccFileOfferer_{*this};
    DccChatWriter* dccChatWriterOverride_;     // null: dccChats_ writes
    DccChatOfferer* dccChatOffererOverride_;   // null: dccChats_ offers
    HostResolver* hostResolverOverride_;       // null: dnsLookup_ resolves
    std::function<qint64()> floodClock_;       // null: a monotonic clock
    std::function<qint64()> channelListClock_; // null: a monotonic clock
    NoDesktopNotifier noDesktopNotifier_;
    DesktopNotifier& desktopNotifier_;
    std::function<bool()> windowInFront_;              // null: the application's state
    NotifyView* notifyViewOverride_;                   // null: notify_ is the view
    ChannelListReceiver* channelListReceiverOverride_; // null: channelList_ receives
    // Creation order; members are destroyed in the reverse order.
    StatusHistory status_;
    ProgramEvents events_;
    SettingsStore settings_;
    std::unique_ptr<IrcSession> session_;
    AskerRelay asker_;
    DccChatPromptRelay dccChatPrompt_;
    DccFilePromptRelay dccFilePrompt_;
    std::unique_ptr<SessionServerConnector> connector_;
    std::unique_ptr<ServerList> servers_;
    std::unique_ptr<NicknameList> nicknames_;
    std::unique_ptr<ChatThemes> chatThemes_; // before the chats, which ask it
    std::unique_ptr<ChatRegistry> chats_;
    std::unique_ptr<ChatPicker> picker_;
    std::unique_ptr<DesktopNotices> notices_; // before the DCC chats and receives it prompts for
    std::unique_ptr<Inquiries> inquiries_;
    std::unique_ptr<HostLookup> dnsLookup_; // answers into inquiries_
    std::unique_ptr<SlashCommands> slash_;
    std::unique_ptr<MessageHandler> messages_;
    std::unique_ptr<SoundRequests> soundRequests_;
    std::unique_ptr<CtcpRequests> ctcpRequests_;
    std::unique_ptr<CtcpReplies> ctcpReplies_;
    std::unique_ptr<ChannelReplies> channelReplies_;
    std::unique_ptr<UserLineHandler> userLines_;
    std::unique_ptr<IgnoreList> ignore_;
    std::unique_ptr<FloodProtection> flood_;
    std::unique_ptr<IgnoreAfterWhois> ignoreAfterWhois_;
    FilterList<UserLineGates>::Registration ignoreGate_;
    FilterList<UserLineGates>::Registration floodGate_;
    std::unique_ptr<DccChatOfferer> dccChatOffers_; // the notify page's, through dccChats_
    std::unique_ptr<NotifyList> notify_;
    std::unique_ptr<FavouriteChannels> favourites_;
    std::unique_ptr<ChannelList> channelList_;
    std::unique_ptr<ServerReplies> serverReplies_; // after the channel list it feeds
    std::unique_ptr<InquiryReplies> inquiryReplies_;
    std::unique_ptr<IsonReply> isonReply_; // after the notify list it applies answers to
    std::unique_ptr<ErrorReplies> errorReplies_;
    std::unique_ptr<DccPorts> dccPorts_;
    std::unique_ptr<FileServer> fileServer_; // before the DCC chats, which hand it their lines
    std::unique_ptr<DccChats> dccChats_;
    FilterList<DccOfferHandler>::Registration dccChatRegistration_;
    std::unique_ptr<DccReceives> dccReceives_;
    FilterList<DccOfferHandler>::Registration dccReceiveRegistration_;
    std::unique_ptr<DccSends> dccSends_;
    FilterList<DccOfferHandler>::Registration dccSendRegistration_;
    std::unique_ptr<EntrySender> entry_;
    std::unique_ptr<PosterChoice> posters_;
    std::unique_ptr<Scripts> scripts_;
    std::unique_ptr<ChatMenu> chatMenu_;

    StepSequence startup_;
    StepSequence shutdown_;
    bool startedUp_ = false;
    bool shutDown_ = false;
    bool settingsRead_ = false;
    QByteArray joinAfterLogin_;
};

} // namespace norvu
