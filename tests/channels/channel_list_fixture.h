#pragma once

// A channel list over a recording server side, an asker whose answers the test gives, a
// clock the test moves and the favourites it adds to.
#include "base/asker.h"
#include "base/status_history.h"
#include "channels/channel_list.h"
#include "channels/favourite_channels.h"
#include "session/server_traits.h"
#include "support/fake_server_side.h"

#include <QByteArrayList>
#include <QStringList>
#include <functional>
#include <vector>

namespace norvu::test {

// Keeps each question and its callback; the test answers when it likes.
class HeldAsker final : public Asker {
public:
    void Ask(const Question& question, std::function<void(AnswerKind)> callback) override {
        questions << question.text;
        callbacks.push_back(std::move(callback));
    }
    void Answer(AnswerKind answer) {
        auto callback = std::move(callbacks.back());
        callbacks.pop_back();
        callback(answer);
    }
    QStringList questions;
    std::vector<std::function<void(AnswerKind)>> callbacks;
};

struct ChannelListWorld {
    ChannelListWorld() {
        ChannelList::Hooks hooks;
        hooks.serverPrefix = [this] { return serverPrefix; };
        hooks.traits = [this]() -> const ServerTraits& { return traits; };
        hooks.nowMs = [this] { return nowMs; };
        list = std::make_unique<ChannelList>(status, server, asker, favourites, std::move(hooks));
    }

    // The shown rows' channel names, in list order.
    QByteArrayList ShownNames() const {
        QByteArrayList names;
        for (qsizetype i = 0; i < list->ShownCount(); ++i)
            names << list->ShownRow(i).left(list->ShownRow(i).indexOf(' '));
        return names;
    }
    void Fill(const QByteArrayList& rows, int hint = 0) {
        list->BeginChannelList(hint);
        for (const QByteArray& row : rows)
            list->AddChannelListRow(row);
        list->EndChannelList();
    }

    StatusHistory status;
    QByteArrayList sent;
    QString ownNick = "me";
    FakeServerSide server{sent, ownNick};
    HeldAsker asker;
    ServerTraits traits;
    QByteArray serverPrefix = ":irc.example.net";
    qint64 nowMs = 1000;
    QByteArrayList joined;
    FavouriteChannels favourites{status, server,
                                 [this](const QByteArray& channel) { joined << channel; }};
    std::unique_ptr<ChannelList> list;
};

} // namespace norvu::test
