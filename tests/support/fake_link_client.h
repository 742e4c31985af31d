#pragma once

#include "app/client.h"
#include "session/session.h"
#include "support/fake_link.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>
#include <memory>

namespace norvu::test {

// The whole core over a FakeLink in a throw-away program folder, the user "Me" on
// irc.test. The framing never yields, so a fed line is handled before Feed returns.
class FakeLinkClient {
public:
    explicit FakeLinkClient(LaterSubsystems later = {}) {
        auto owned = std::make_unique<FakeLink>();
        link = owned.get();
        client = std::make_unique<Client>(folder.Path() + "/", std::move(owned), later);
        client->Session().SetFramingSlice(60000);
        SessionSettings settings;
        settings.nicks = {"Me"};
        settings.currentNick = "Me";
        settings.identPort = 0;
        client->Session().SetSettings(settings);
    }

    IrcSession& Session() { return client->Session(); }

    // Connected and through the end of the message of the day; the login lines are taken.
    void LogIn() {
        ASSERT_TRUE(Session().Connect("irc.test", "6667", "Test - irc").isEmpty());
        link->events.lookupDone(0, "127.0.0.1");
        link->Connect();
        link->Feed(":irc.test 001 Me :Welcome\r\n:irc.test 376 Me :End of MOTD\r\n");
        link->TakeLines();
    }

    TempProgramFolder folder;
    FakeLink* link = nullptr;
    std::unique_ptr<Client> client;
};

} // namespace norvu::test
