// The session's own steps of login completion and of the end of a session. Other
// subsystems place their steps next to these by name; housekeeping has none of its own.
#include "base/entry_codes.h"
#include "base/program_events.h"
#include "base/status_history.h"
#include "session/ident_responder.h"
#include "session/line_builders.h"
#include "session/port_choice.h"
#include "session/session.h"

namespace norvu {

void IrcSession::BuildSteps() {
    loginSteps_.Append(QStringLiteral("connecting event"), [this] {
        events_.RaiseEvent(nullptr, ProgramEventId::YouConnectingToServer);
    });
    loginSteps_.Append(QStringLiteral("ready"), [this] {
        connected_ = true;
        if (loginTarget_ != OwnNick() && loginTarget_.toLower() != "auth")
            SendServerLine(lines::Nick(OwnNick())); // ask again
        status_.AddStatus(QStringLiteral("Ready."));
    });
    loginSteps_.Append(QStringLiteral("start housekeeping"), [this] {
        housekeepingTicks_ = 0;
        housekeeping_.start();
    });
    loginSteps_.Append(QStringLiteral("confirm port"), [this] { serverPort_.confirmed = true; });
    loginSteps_.Append(QStringLiteral("user mode and away"), [this] {
        SendServerLine(lines::Mode(OwnNick(), settings_.invisible ? "+i" : "-i"));
        const QString away = EscapeEntryCodes(settings_.away);
        if (!settings_.xaway)
            SendServerLine(lines::AwayBack());
        else if (!away.trimmed().isEmpty()) // an empty text would read as coming back
            SendServerLine(lines::Away(away.toUtf8()));
    });
    // The server asked its ident query before it let us in.
    loginSteps_.Append(QStringLiteral("stop ident"), [this] { ident_->Stop(); });

    endSteps_.Append(QStringLiteral("disconnecting event"), [this] {
        events_.RaiseEvent(nullptr, ProgramEventId::YouDisconnectingFromServer);
    });
    endSteps_.Append(QStringLiteral("stop reading"), [this] {
        serverPrefix_.clear();
        traits_.Reset();
        nickTaken_ = false;
        framingActive_ = false;
        readPaused_ = false;
        endPending_.reset();
        ++generation_; // stops a pending framing continuation
        framer_.Clear();
        housekeeping_.stop();
    });
    endSteps_.Append(QStringLiteral("remember first nick"),
                     [this] { firstTriedNick_ = settings_.currentNick; });
    endSteps_.Append(QStringLiteral("close connection"), [this] {
        SetButtons(true);
        status_.AddStatus(QStringLiteral("Disconnected."));
        link_->Close();
        socketOpen_ = false;
        connected_ = false;
        sendQueue_.Clear();
        sendTimer_.stop();
    });
    endSteps_.Append(QStringLiteral("clear server text"), [this] { emit ServerTextCleared(); });
    endSteps_.Append(QStringLiteral("end raw logging"), [this] { raw_.EndLoggingByShutdown(); });
    endSteps_.Append(QStringLiteral("stop ident"), [this] { ident_->Stop(); });
}

} // namespace norvu
