// The channel list and the favourite channels in the composition root: the LIST replies
// go to the channel list, the favourites join through the chat registry and live in the
// CHANNELS section of norvu.ini.
#include "app/client.h"

#include "base/guard.h"
#include "base/monotonic_clock.h"
#include "channels/channel_list.h"
#include "channels/favourite_channels.h"
#include "chat/chat_registry.h"
#include "session/session.h"

namespace norvu {

void Client::WireChannels() {
    IrcSession* session = session_.get();
    ChatRegistry* chats = chats_.get();
    favourites_ = std::make_unique<FavouriteChannels>(
        status_, *session, [chats](const QByteArray& channel) { chats->JoinChannel(channel); });

    ChannelList::Hooks hooks;
    hooks.serverPrefix = [session] { return session->ServerPrefix(); };
    hooks.traits = [session]() -> const ServerTraits& { return session->Traits(); };
    hooks.nowMs = channelListClock_ ? channelListClock_ : std::function<qint64()>(MonotonicMs);
    channelList_ =
        std::make_unique<ChannelList>(status_, *session, asker_, *favourites_, std::move(hooks));
    ChannelList* list = channelList_.get();
    connect(session, &IrcSession::LoginComplete, this,
            [list] { Guarded([&] { list->LoginCompleted(); }); });
    connect(session, &IrcSession::SessionEnded, this,
            [list] { Guarded([&] { list->SessionEnded(); }); });

    startup_.InsertAfter(QStringLiteral("notify list"), QStringLiteral("favourite channels"),
                         [this] { favourites_->Load(settings_.Values().favourites); });
    shutdown_.InsertAfter(QStringLiteral("save notify list"),
                          QStringLiteral("save favourite channels"),
                          [this] { settings_.Values().favourites = favourites_->Items(); });
}

} // namespace norvu
