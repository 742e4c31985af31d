#pragma once

#include "base/program_events.h"
#include "base/status_history.h"
#include "session/session.h"
#include "support/fake_link.h"

#include <gtest/gtest.h>
#include <memory>

namespace norvu::test {

// A session over a FakeLink with a hand-driven send clock, nicknames a, b, c and the user
// on b, and the ident responder on a free port.
class SessionTest : public ::testing::Test {
protected:
    SessionTest() {
        auto owned = std::make_unique<FakeLink>();
        link = owned.get();
        session = std::make_unique<IrcSession>(status, events, std::move(owned));
        session->SetClock([this] { return nowMs; });
        // Every fed line is handled before Feed returns, however loaded the machine; the
        // tests of time slicing set their own.
        session->SetFramingSlice(60000);
        SessionSettings settings;
        settings.nicks = {"a", "b", "c"};
        settings.currentNick = "b";
        settings.name = "  Full Name ";
        settings.email = "me@example.org";
        settings.identPort = 0;
        session->SetSettings(settings);
        events.Attach([this](const ProgramEvent& e) { raised.append(ProgramEventText(e.event)); });
    }

    // Lookup answered and TCP connected: NICK and USER are out.
    void ConnectAndLogIn() {
        ASSERT_TRUE(session->Connect("irc.example", "6667", "Folder - Example").isEmpty());
        link->events.lookupDone(0, "127.0.0.1");
        link->Connect();
        link->TakeLines();
    }
    void Receive(const QByteArray& lines) { link->Feed(lines); }
    QStringList StatusSince(qsizetype from) const { return status.Lines().mid(from); }

    StatusHistory status;
    ProgramEvents events;
    QStringList raised;
    FakeLink* link = nullptr;
    qint64 nowMs = 0;
    std::unique_ptr<IrcSession> session;
};

} // namespace norvu::test
