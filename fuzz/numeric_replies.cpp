// Server replies of any shape through the whole client while inquiries of every kind are
// pending, with a notify list and a channel list attached: nothing a server sends may crash
// a reply handler. Each input line gets the server's prefix, so the fuzzer works on the
// numbers and their fields rather than on finding the prefix. A 005 line reaches the
// session's server traits, which the names replies after it read.
#include "chat/chat_registry.h"
#include "fuzz_client.h"
#include "handlers/inquiries.h"
#include "handlers/ison_reply.h"
#include "handlers/server_replies.h"
#include "interfaces/ban_list_chooser.h"
#include "interfaces/channel_list_receiver.h"
#include "interfaces/notify_view.h"

#include <cstddef>
#include <cstdint>

namespace {

class Notify : public norvu::NotifyView {
public:
    QByteArray nicks[3] = {"a", "B", ""};
    bool online[3] = {};
    bool firstCheck = true;
    int RowCount() const override { return 3; }
    QByteArray RowNick(int row) const override { return nicks[row]; }
    bool RowOnline(int row) const override { return online[row]; }
    void SetRowOnline(int row, bool on) override { online[row] = on; }
    void ClearRowDetails(int) override {}
    bool FirstCheckMark() const override { return firstCheck; }
    void IsonLineAnswered(const QByteArray&) override { firstCheck = false; }
    void Refresh() override {}
};

class List : public norvu::ChannelListReceiver {
public:
    void BeginChannelList(int) override { rows = 0; }
    void AddChannelListRow(const QByteArray&) override { ++rows; }
    void EndChannelList() override {}
    void ChannelListRefused() override {}
    int rows = 0;
};

// What the ISON answers and the LIST replies reach; a base of World, so that they exist
// before the client that is given them.
struct Receivers {
    Notify notify;
    List list;
    norvu::LaterSubsystems Later() {
        norvu::LaterSubsystems later;
        later.notifyView = &notify;
        later.channelListReceiver = &list;
        return later;
    }
};

// A client logged in as "me" on "irc.test" with the chat #c; renewed now and then, because the
// status history and the chat only grow.
struct World : Receivers, norvu::fuzz::ClientWorld {
    World() : ClientWorld(Later()) {
        banWindowShown = client->Inquiry().BanListChoosers().Add(banWindow);
        LogIn();
        // Replies only come from the server, so nothing in the input can close the chat.
        chat = client->Chats().OpenChannelChat("#c");
    }
    // Stands in for the ban list window: removes every mask at once.
    struct RemoveAllBans : norvu::BanListChooser {
        void ChooseBansToRemove(const QByteArray&, const QList<QByteArray>& masks,
                                Done done) override {
            done(masks);
        }
    };
    RemoveAllBans banWindow;
    norvu::FilterList<norvu::BanListChooser>::Registration banWindowShown;
    norvu::Tpickeritem* chat = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    norvu::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = norvu::fuzz::RenewedWorld<World>(5000);
    norvu::Client& client = *w.client;
    norvu::IrcSession& session = client.Session();
    norvu::Inquiries& inquiries = client.Inquiry();
    norvu::Tpickeritem* chat = w.chat;
    for (const char* nick : {"a", "B"}) {
        inquiries.AskWhois(nick, QStringLiteral("display"), chat);
        inquiries.AskWhois(nick, QStringLiteral("radar"), nullptr);
        inquiries.AskUserHost(nick, QStringLiteral("display"), chat);
    }
    inquiries.AskNames("#a", QStringLiteral("display"), chat);
    inquiries.StartInquiry(QStringLiteral("banlist"), QStringLiteral("getbanlist"), "#a", {},
                           nullptr);
    inquiries.StartInquiry(QStringLiteral("whois"), QStringLiteral("kickban"), "a", "#a", nullptr);

    QByteArray lines;
    for (const QByteArray& line :
         QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n'))
        lines += ":irc.test " + line + '\n';
    session.ReceiveBytes(lines);
    for (int i = 0; i < 1000 && session.FramingActive(); ++i)
        QCoreApplication::processEvents();
    inquiries.DiscardAll();
    return 0;
}
