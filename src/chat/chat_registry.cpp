/*
 * Keeps the picker's ordered entries: the group headers built at construction, then each chat
 * inserted behind its group, and owns every chat's record, text model and window. CreateChat
 * places, themes and (with a factory set) builds the window of a new chat; the Open methods then
 * start auto-logging and emit ChatAdded and PickerChanged. Lookups scan the entries in picker
 * order, matching names and nicks ignoring case. Lines reach a chat through WriteChatLine, which
 * also logs them, sets the new-text flag and bounds scrollback across all chats. Chats leave
 * through RemoveChat, which signals first, ends the log, takes the entry out and destroys the
 * window before the record.
 */
#include "chat/chat_registry.h"
#include "chat/scrollback_budget.h"
#include "session/line_builders.h"

#include "base/case_folding.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/status_history.h"

namespace norvu {

namespace {

// key is what Header() looks up and becomes the entry's key; image is also what InsertPosition
// uses to find where a group ends.
struct GroupHeader {
    const char* key;
    const char* caption;
    int image;
};

// The order here is the order of the groups in the picker, since each header is appended in turn.
constexpr GroupHeader kHeaders[] = {
    {"Settings", "Settings", kSettingsImage},
    {"Public Chat", "Public Chat", kPublicChatImage},
    {"Private Chat", "Private Chat", kPrivateChatImage},
    {"DCC Chat", "DCC Chat", kDccChatImage},
    {"Filest", "Files", kFilesImage},
};

} // namespace

ChatRegistry::ChatRegistry(StatusHistory& status, ProgramEvents& events,
                           const QString& programFolder, ServerLineSender& sender,
                           const OwnNickSource& ownNick, Hooks hooks, ChatThemeSource* themes,
                           QObject* parent)
    : QObject(parent), sender_(sender), ownNick_(ownNick), status_(status), events_(events),
      log_(status, programFolder), newChats_(status), hooks_(std::move(hooks)), themes_(themes) {
    for (const GroupHeader& header : kHeaders)
        AddHeader(QString::fromLatin1(header.key), QString::fromLatin1(header.caption),
                  header.image);
}

ChatRegistry::~ChatRegistry() {
    // Logs are closed properly even when nobody ran the shut-down.
    for (Entry& entry : entries_)
        log_.EndLog(*entry.item);
}

// Headers never get a window. A null factory stops window building for later chats but leaves
// existing windows in place.
void ChatRegistry::SetWindowFactory(ChatWindowFactory* factory) {
    factory_ = factory;
    if (!factory_)
        return;
    for (Entry& entry : entries_) {
        Tpickeritem& record = *entry.item;
        // Only records without a window get one, so calling this twice with a factory builds no
        // duplicates.
        if (!record.IsHeader() && !record.views)
            record.views = factory_->CreateWindow(record);
    }
}

void ChatRegistry::AddHeader(const QString& key, const QString& caption, int image) {
    auto item = std::make_unique<Tpickeritem>();
    item->imageIndex = image;
    item->caption = caption;
    item->kind = kHeaderKind;
    entries_.push_back({key, std::move(item)});
}

// Identity is by pointer. -1 means the record is not owned here, which Contains and RemoveChat
// rely on.
int ChatRegistry::IndexOf(const Tpickeritem* record) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].item.get() == record)
            return int(i);
    }
    return -1;
}

Tpickeritem* ChatRegistry::Header(const QString& key) const {
    for (const Entry& entry : entries_) {
        if (entry.item->IsHeader() && entry.key == key)
            return entry.item.get();
    }
    return nullptr;
}

// The new chat goes after the last entry carrying its header's image or its chat image. Example:
// Settings(0), Public Chat(1), #a(2), Private Chat(3): for a channel last is 2, so it returns 3
// and the chat lands before the Private Chat header.
int ChatRegistry::InsertPosition(int headerImage, int chatImage) const {
    int last = -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const int image = entries_[i].item->imageIndex;
        if (image == headerImage || image == chatImage)
            last = int(i);
    }
    // Without its header (after CloseAllChats) a chat goes to the end.
    return last < 0 ? Count() : last + 1;
}

QByteArray ChatRegistry::OwnNick() const {
    return ownNick_.OwnNick();
}

// The position is computed before the new item exists, so the item cannot match its own image. The
// caption is the decoded bytes while logName keeps the raw bytes. newText starts true, so a new
// chat shows bold until shown.
Tpickeritem* ChatRegistry::CreateChat(ChatKind kind, const QByteArray& caption) {
    const ChatKindInfo& info = *KindInfo(kind);
    const int position = InsertPosition(info.headerImage, info.chatImage);
    auto item = std::make_unique<Tpickeritem>();
    item->imageIndex = info.chatImage;
    item->caption = DecodeProtocolText(caption);
    item->displayState = 0;
    item->newText = true;
    item->kind = kind;
    item->logName = caption;
    const std::shared_ptr<const ChatTheme> theme =
        themes_ ? themes_->ThemeForChat(kind, item->caption) : nullptr;
    // With no theme source, or none returned for this chat, the text opens with NewTheme1 and no
    // error lines are written.
    item->chatText = std::make_unique<ChatTextModel>(theme ? *theme : ChatTheme::NewTheme1());
    Tpickeritem* record = item.get();
    // The window is built before the entry is inserted, so a factory that searches the registry
    // does not find this chat yet.
    if (factory_)
        record->views = factory_->CreateWindow(*record);
    // A chat opened with a theme it could not fully use says so in its first lines.
    if (theme) {
        // These lines go straight into the text model, so they skip the log, the new-text flag and
        // the scrollback budget.
        for (const QString& error : theme->ErrorLines())
            record->chatText->addline(kOriginServer, error);
    }
    // The entry's key is the decoded caption, the same text RenamePartner later keeps in step.
    entries_.insert(entries_.begin() + position, Entry{record->caption, std::move(item)});
    return record;
}

Tpickeritem* ChatRegistry::OpenChannelChat(const QByteArray& channel) {
    Tpickeritem* record = CreateChat(kChannelKind, channel);
    record->name = channel;
    if (hooks_.autoLog && hooks_.autoLog())
        log_.StartLog(*record);
    emit ChatAdded(record);
    emit PickerChanged();
    // Only a channel the user asked for through JoinChannel comes up; a join the server forced
    // leaves the chat hidden. ChatRequested follows ChatAdded, so listeners already know the chat.
    if (awaitedJoins_.removeAll(FoldCase(channel)) > 0)
        emit ChatRequested(record);
    return record;
}

Tpickeritem* ChatRegistry::OpenPrivateChat(const QByteArray& nick, const QByteArray& address) {
    Tpickeritem* record = CreateChat(kPrivateKind, nick);
    record->nick = nick;
    record->address = address;
    if (hooks_.autoLog && hooks_.autoLog())
        log_.StartLog(*record);
    emit ChatAdded(record);
    emit PickerChanged();
    return record;
}

Tpickeritem* ChatRegistry::OpenDccChatOut(const QByteArray& nick, const QByteArray& address,
                                          QTcpSocket* connectingSocket) {
    Tpickeritem* record = CreateChat(kDccKind, nick);
    record->nick = nick;
    record->address = address;
    record->dcc.connectingSocket = connectingSocket;
    if (hooks_.autoLog && hooks_.autoLog())
        log_.StartLog(*record);
    emit ChatAdded(record);
    emit PickerChanged();
    return record;
}

Tpickeritem* ChatRegistry::OpenDccChatIn(const QByteArray& nick, QTcpSocket* acceptedConnection,
                                         QTcpServer* listeningSocket) {
    Tpickeritem* record = CreateChat(kDccKind, nick);
    record->nick = nick;
    record->dcc.acceptedConnection = acceptedConnection;
    record->dcc.listeningSocket = listeningSocket;
    if (hooks_.autoLog && hooks_.autoLog())
        log_.StartLog(*record);
    emit ChatAdded(record);
    emit PickerChanged();
    return record;
}

// The first match in picker order wins.
Tpickeritem* ChatRegistry::FindChannelChat(const QByteArray& channel) const {
    for (const Entry& entry : entries_) {
        if (entry.item->IsChannel() && SameIgnoringCase(entry.item->name, channel))
            return entry.item.get();
    }
    return nullptr;
}

Tpickeritem* ChatRegistry::FindPrivateChat(const QByteArray& nick) const {
    for (const Entry& entry : entries_) {
        if (entry.item->IsPrivate() && SameIgnoringCase(entry.item->nick, nick))
            return entry.item.get();
    }
    return nullptr;
}

// Two DCC chats with one partner are possible; this returns the earlier one, so the later is
// reached only through its view, its page or CloseThisDccChat.
Tpickeritem* ChatRegistry::FindDccChat(const QByteArray& nick) const {
    for (const Entry& entry : entries_) {
        if (entry.item->IsDcc() && SameIgnoringCase(entry.item->nick, nick))
            return entry.item.get();
    }
    return nullptr;
}

// A null view matches nothing, not even chats that have no window.
Tpickeritem* ChatRegistry::FindChatByView(const QObject* textView) const {
    for (const Entry& entry : entries_) {
        if (entry.item->views && textView && entry.item->views->TextView() == textView)
            return entry.item.get();
    }
    return nullptr;
}

Tpickeritem* ChatRegistry::FindChatByPage(const QObject* page) const {
    for (const Entry& entry : entries_) {
        if (entry.item->views && page && entry.item->views->Page() == page)
            return entry.item.get();
    }
    return nullptr;
}

// A null record or one without a text model is ignored. The model decodes the bytes as UTF-8, or
// as Latin-1 when that fails, while the log gets the raw bytes. PickerChanged fires only when the
// flag turns on, so a burst into a hidden chat repaints once.
void ChatRegistry::WriteChatLine(Tpickeritem* record, const QByteArray& text, LineOrigin origin) {
    if (!record || !record->chatText)
        return;
    record->chatText->AddLineBytes(origin, text);
    KeepScrollbackBudget();
    if (record->logging)
        log_.WriteLine(*record, text);
    if (!record->shown && !record->newText) {
        record->newText = true;
        emit PickerChanged();
    }
}

// Same steps as the byte version, with the log getting the text as UTF-8.
void ChatRegistry::WriteChatLine(Tpickeritem* record, const QString& text, LineOrigin origin) {
    if (!record || !record->chatText)
        return;
    record->chatText->addline(origin, text);
    KeepScrollbackBudget();
    if (record->logging)
        log_.WriteLine(*record, text.toUtf8());
    if (!record->shown && !record->newText) {
        record->newText = true;
        emit PickerChanged();
    }
}

// Sums the line counts of every text model, headers contributing nothing.
qsizetype ChatRegistry::TotalLines() const {
    qsizetype total = 0;
    for (const Entry& entry : entries_)
        if (entry.item->chatText)
            total += entry.item->chatText->LineCount();
    return total;
}

// Logs keep everything; only what the windows can scroll back to is bounded.
void ChatRegistry::KeepScrollbackBudget() {
    // The counter rises on every write. With the default limit of 1,000,000 the budget runs every
    // 1000th write; a limit of 500 gives max(1, 0), so every write checks.
    if (++linesSinceBudgetCheck_ < std::max<qsizetype>(1, totalLineLimit_ / 1000))
        return;
    linesSinceBudgetCheck_ = 0;
    // All chats are trimmed together so the total, not each chat, is held to the limit.
    std::vector<ChatTextModel*> texts;
    texts.reserve(entries_.size());
    for (const Entry& entry : entries_)
        if (entry.item->chatText)
            texts.push_back(entry.item->chatText.get());
    TrimScrollback(texts, totalLineLimit_);
}

// Matches by the theme name stored in each text model, ignoring case, so a chat with a differently
// named theme keeps its own.
int ChatRegistry::ApplyThemeToChats(const ChatTheme& theme) {
    int changed = 0;
    for (Entry& entry : entries_) {
        ChatTextModel* text = entry.item->chatText.get();
        if (text && text->Theme().name.compare(theme.name, Qt::CaseInsensitive) == 0) {
            text->ApplyTheme(theme);
            ++changed;
        }
    }
    return changed;
}

// The text is kept on the record even without a window; headers are ignored.
void ChatRegistry::ShowTopic(Tpickeritem* record, const QString& text) {
    if (!record || record->IsHeader())
        return;
    record->topStrip = text;
    if (record->views)
        record->views->SetTopStrip(text);
}

// The uniqueness check covers private chats only, so a DCC chat may take a nick another chat
// holds. Renaming a chat to the nick it already has passes, since then holder equals record.
bool ChatRegistry::RenamePartner(Tpickeritem* record, const QByteArray& nick) {
    // One private chat per nick: a chat that already has the new nick keeps it.
    if (record && record->IsPrivate()) {
        const Tpickeritem* holder = FindPrivateChat(nick);
        if (holder && holder != record)
            return false;
    }
    for (Entry& entry : entries_) {
        // The loop finds the owned entry for record, so an unowned record, a header or a channel
        // returns false without change.
        if (entry.item.get() != record || record->IsHeader() || record->IsChannel())
            continue;
        record->nick = nick;
        record->caption = DecodeProtocolText(nick);
        entry.key = record->caption;
        emit PickerChanged();
        return true;
    }
    return false;
}

// Unowned records are ignored. Hiding leaves the flag as it is; the next write into the hidden
// chat sets it.
void ChatRegistry::SetShown(Tpickeritem* record, bool shown) {
    if (!record || !Contains(record))
        return;
    record->shown = shown;
    if (shown && record->newText) {
        record->newText = false;
        emit PickerChanged();
    }
}

// Surrounding spaces are trimmed and an empty name does nothing. The lookup and the status text
// use the whole trimmed string.
void ChatRegistry::JoinChannel(const QByteArray& name) {
    const QByteArray channel = name.trimmed();
    if (channel.isEmpty())
        return;
    const QString shown = DecodeProtocolText(channel);
    if (Tpickeritem* open = FindChannelChat(channel)) {
        status_.AddStatus(QStringLiteral("You are already on ") + shown + QStringLiteral("."));
        // Asked for again: it comes up, as a newly joined one would.
        emit ChatRequested(open);
        return;
    }
    // The JOIN is sent on the user lane before the names are recorded; the server's confirmation
    // arrives through OpenChannelChat.
    sender_.SendServerLine(lines::Join(channel), SendLane::User);
    status_.AddStatus(QStringLiteral("Trying to Join ") + shown + QStringLiteral("."));
    // "#a,#b key": every channel of the list before the keys.
    for (const QByteArray& one : channel.split(' ').constFirst().split(',')) {
        // Empty pieces, as in "#a,,#b", are skipped. At kMaxAwaitedJoins the oldest name is
        // dropped, so the list never grows past the cap.
        if (one.isEmpty())
            continue;
        if (awaitedJoins_.size() >= kMaxAwaitedJoins)
            awaitedJoins_.removeFirst();
        awaitedJoins_.append(FoldCase(one));
    }
}

// An empty nick or the user's own nick, ignoring case, is ignored. A chat opened here has an empty
// address, so it is never counted among the chats sharing an address in InboundPrivateMessage.
void ChatRegistry::RequestPrivateChat(const QByteArray& nick) {
    if (nick.isEmpty() || SameIgnoringCase(nick, OwnNick()))
        return;
    if (Tpickeritem* open = FindPrivateChat(nick)) {
        status_.AddStatus(QStringLiteral("Already in a Private Chat with ") +
                          DecodeProtocolText(nick));
        emit ChatRequested(open);
        return;
    }
    emit ChatRequested(OpenPrivateChat(nick, QByteArray()));
}

void ChatRegistry::InboundPrivateMessage(const QByteArray& nick, const QByteArray& address,
                                         const QByteArray& text) {
    // For an open chat the address is refreshed to the sender's current one before the line is
    // written.
    if (Tpickeritem* chat = FindPrivateChat(nick)) {
        chat->address = address;
        WriteChatLine(chat, text, kOriginOther);
        events_.RaiseEvent(chat, ProgramEventId::InboundMessage, nick, address);
        emit PrivateMessageShown(chat, text);
        return;
    }
    const QByteArray lower = FoldCase(nick);
    // Compares the folded nick exactly against the two service names, so only those two bypass the
    // ignore switch and the gate.
    const bool service = lower == "chanserv" || lower == "nickserv";
    if (!service && hooks_.ignoreAllPrivateChat && hooks_.ignoreAllPrivateChat())
        return;
    // Services get through a crowd of strangers: what they say matters at login.
    if (!service && !newChats_.Admit(lower))
        return;
    // Anyone can use the same user@host, so a chat follows its partner only through NICK
    // lines; a message from the address under another nick is another partner. The chats
    // from that address say so once, when the new one opens.
    std::vector<Tpickeritem*> sameAddress;
    // Collected before the new chat opens, so the new chat is never among those told.
    for (Entry& entry : entries_) {
        Tpickeritem* chat = entry.item.get();
        // An empty address (a chat the user opened) matches nobody.
        if (chat->IsPrivate() && !address.isEmpty() && SameIgnoringCase(chat->address, address))
            sameAddress.push_back(chat);
    }
    // The new chat exists before the notices go out, and its own message follows them. The event
    // carries a null record here, unlike the one for an open chat.
    Tpickeritem* chat = OpenPrivateChat(nick, address);
    for (Tpickeritem* other : sameAddress)
        WriteChatLine(
            other, "*** A message from this address came from " + nick + ", in a chat of its own.",
            kOriginServer);
    WriteChatLine(chat, text, kOriginOther);
    events_.RaiseEvent(nullptr, ProgramEventId::UserRequestingPrivateChat, nick, address);
    emit PrivateMessageShown(chat, text);
}

// Without a changeNick hook the request is dropped.
void ChatRegistry::ChangeNick(const QString& nick) {
    if (hooks_.changeNick)
        hooks_.changeNick(nick);
}

void ChatRegistry::CloseChannelChat(const QByteArray& channel) {
    if (Tpickeritem* record = FindChannelChat(channel))
        RemoveChat(record, false);
}

void ChatRegistry::ClosePrivateChat(const QByteArray& nick) {
    if (Tpickeritem* record = FindPrivateChat(nick))
        RemoveChat(record, false);
}

// The hook runs only while the chat still has its own socket; the chat is removed either way.
void ChatRegistry::CloseThisDccChat(Tpickeritem& record) {
    if (hooks_.closeDccConnection && record.dcc.HasOwnSocket())
        hooks_.closeDccConnection(record);
    RemoveChat(&record, false);
}

// Only a DCC chat that still has its own socket qualifies, and only the first in picker order is
// closed; a matching chat without a socket stays open.
void ChatRegistry::CloseDccChat(const QByteArray& nick) {
    for (Entry& entry : entries_) {
        Tpickeritem* chat = entry.item.get();
        if (chat->IsDcc() && SameIgnoringCase(chat->nick, nick) && chat->dcc.HasOwnSocket()) {
            if (hooks_.closeDccConnection)
                hooks_.closeDccConnection(*chat);
            RemoveChat(chat, false);
            return;
        }
    }
}

// Unowned records and headers are ignored. ChatRemoving is emitted while the record is still
// listed and whole, so handlers can read it.
void ChatRegistry::RemoveChat(Tpickeritem* record, bool atShutdown) {
    const int index = IndexOf(record);
    if (index < 0 || record->IsHeader())
        return;
    emit ChatRemoving(record, atShutdown);
    // The log ends before the record is destroyed.
    log_.EndLog(*record);
    // Take the entry out first, so nothing finds the chat while its window goes.
    std::unique_ptr<Tpickeritem> owned = std::move(entries_[size_t(index)].item);
    entries_.erase(entries_.begin() + index);
    // The window before the text it shows.
    owned->views.reset();
    owned.reset();
    emit PickerChanged();
}

// Walks from the end so erasing an entry leaves lower indices valid; the bound check skips indices
// left past the end if handlers of ChatRemoving removed entries.
void ChatRegistry::RemoveAllChats() {
    // Joins asked for in this session do not come back in the next.
    awaitedJoins_.clear();
    for (int i = Count() - 1; i >= 0; --i) {
        if (i < Count() && !At(i).IsHeader())
            RemoveChat(&At(i), true);
    }
}

// Headers are erased directly without ChatRemoving, chats through RemoveChat, walking from the end
// for the same reason as RemoveAllChats.
void ChatRegistry::CloseAllChats() {
    for (int i = Count() - 1; i >= 0; --i) {
        if (i >= Count())
            continue;
        if (At(i).IsHeader()) {
            entries_.erase(entries_.begin() + i);
            emit PickerChanged();
        } else {
            RemoveChat(&At(i), true);
        }
    }
}

} // namespace norvu
