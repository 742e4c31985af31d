#include "app/client.h"

#include "app/guard.h"
#include "app/version.h"
#include "irc/raw_data.h"
#include "irc/session.h"
#include "irc/socket_link.h"

#include <cstdio>

namespace norvu {

Client::Client(const QString& programFolder, std::unique_ptr<ServerLink> link, QObject* parent)
    : QObject(parent), programFolder_(programFolder) {
    if (!link)
        link = std::make_unique<SocketLink>();
    session_ = std::make_unique<IrcSession>(status_, events_, std::move(link));

    connect(session_.get(), &IrcSession::LoginComplete, this, [this] {
        Guarded([this] {
            if (joinAfterLogin_.isEmpty())
                return;
            const QByteArray channel = std::exchange(joinAfterLogin_, {});
            session_->SendServerLine(QByteArray("JOIN ") + channel);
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

    BuildStartup();
    BuildShutdown();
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
    startup_.Append(QStringLiteral("read settings"), [this] {
        settings_.Load(SettingsPath(), programFolder_);
        session_->SetSettings(settings_.Values().session);
        settingsRead_ = true;
    });
}

void Client::BuildShutdown() {
    shutdown_.Append(QStringLiteral("shutting down"),
                     [this] { status_.AddStatus(QStringLiteral("Shutting Down...")); });
    shutdown_.Append(QStringLiteral("end raw logging"), [this] { Raw().EndLoggingByShutdown(); });
    // The quit line, then the connection closed without the disconnect handling.
    shutdown_.Append(QStringLiteral("quit"), [this] { session_->Shutdown(); });
    shutdown_.Append(QStringLiteral("write settings"), [this] { WriteSettings(); });
}

void Client::WriteSettings() {
    // Settings that were never read must not overwrite the file with defaults.
    if (!settingsRead_)
        return;
    settings_.Values().session = session_->Settings();
    if (!settings_.Save(SettingsPath()))
        std::fprintf(stderr, "Unable to write to %s\n", qPrintable(SettingsPath()));
}

void Client::Startup() {
    if (startedUp_ || shutDown_)
        return;
    startup_.Run();
    startedUp_ = true;
}

void Client::Shutdown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    shutdown_.Run();
}

void Client::ConnectTo(const QString& host, quint16 port, const QByteArray& channelAfterLogin) {
    session_->ConnectRecent(host, port, host);
    // Set after the attempt started: starting it ends any earlier session, which would
    // forget the channel again.
    joinAfterLogin_ = channelAfterLogin;
}

} // namespace norvu
