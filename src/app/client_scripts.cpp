// Script objects in the composition root: the current script is loaded at start-up and
// remembered at shut-down, and the objects react to the raised events.
#include "app/client.h"

#include "automation/scripts.h"
#include "session/session.h"

namespace norvu {

void Client::WireScripts() {
    IrcSession* session = session_.get();
    scripts_ = std::make_unique<Scripts>(programFolder_, *session, *session, *chats_, asker_,
                                         [session](const QByteArray& head, const QByteArray& tail) {
                                             return session->TextBudget(head, tail);
                                         });
    // After the event sounds: a disabled script never silences a sound.
    events_.Attach([this](const ProgramEvent& event) { scripts_->OnEvent(event); });

    startup_.InsertAfter(QStringLiteral("read settings"), QStringLiteral("load script"), [this] {
        const ScriptSettings& stored = settings_.Values().scripts;
        const bool found = scripts_->LoadScript(stored.last + QStringLiteral(".sct"));
        scripts_->SetDisabled(!found || stored.scriptDisabled);
    });
    shutdown_.InsertBefore(QStringLiteral("write settings"), QStringLiteral("remember script"),
                           [this] {
                               ScriptSettings& stored = settings_.Values().scripts;
                               stored.last = scripts_->CurrentScriptName();
                               stored.scriptDisabled = scripts_->Disabled();
                           });
}

} // namespace norvu
