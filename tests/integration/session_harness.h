#pragma once

#include "base/program_events.h"
#include "base/status_history.h"
#include "session/session.h"
#include "session/socket_link.h"
#include "support/wait_until.h"

#include <QByteArrayList>
#include <QTemporaryDir>
#include <memory>

namespace norvu::test {

// The real session over real sockets, with what it shows recorded for the checks.
struct SessionHarness {
    SessionHarness() {
        auto owned = std::make_unique<SocketLink>(asker, pinFolder.filePath("tlspins.txt"));
        link = owned.get();
        session = std::make_unique<IrcSession>(status, events, std::move(owned));
        SessionSettings s;
        s.nicks = {"norvutest", "norvutest2"};
        s.currentNick = "norvutest";
        s.name = "Norvu Test";
        s.email = "tester@example.org";
        s.identPort = 0; // no privileges needed
        session->SetSettings(s);
        QObject::connect(session.get(), &IrcSession::LineSent,
                         [this](const QByteArray& line) { sent.append(line); });
        QObject::connect(session.get(), &IrcSession::ServerTextAdded,
                         [this](const QString& text) { serverText.append(text); });
    }

    bool StatusHas(const QString& line) const { return status.Lines().contains(line); }
    bool WaitForStatus(const QString& line, int timeoutMs = 5000) {
        return WaitUntil([&] { return StatusHas(line); }, timeoutMs);
    }
    bool WaitForSent(const QByteArray& line, int timeoutMs = 5000) {
        return WaitUntil([&] { return sent.contains(line); }, timeoutMs);
    }

    QTemporaryDir pinFolder;
    // Answers nothing until a test gives it a target: a question counts as No (Cancel).
    AskerRelay asker;
    StatusHistory status;
    ProgramEvents events;
    SocketLink* link = nullptr;
    std::unique_ptr<IrcSession> session;
    QByteArrayList sent;
    QStringList serverText;
};

} // namespace norvu::test
