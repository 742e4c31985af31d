/*
 * Forwards both kinds of connect request to IrcSession, passing the label last and returning the
 * session's refusal text for tree servers.
 */
#pragma once

#include "servers/server_connector.h"
#include "session/session.h"

namespace norvu {

// Connects the server list to the IRC session.
class SessionServerConnector : public ServerConnector {
public:
    // Holds only a reference, so the session must outlive this connector.
    explicit SessionServerConnector(IrcSession& session) : session_(session) {}
    QString ConnectToServer(const QString& label, const QString& host,
                            const QString& portList) override {
        // The session's order differs: host, port list, then label.
        return session_.Connect(host, portList, label);
    }
    void ConnectToRecent(const QString& label, const QString& host, IrcPort port) override {
        session_.ConnectRecent(host, port, label);
    }

private:
    IrcSession& session_;
};

} // namespace norvu
