#pragma once

// A real Scripts over a temporary program folder, a chat registry and a recording server
// side, for the script file and Scripts page tests.
#include "automation/scripts.h"
#include "base/asker.h"
#include "base/ini_file.h"
#include "base/program_events.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "support/fake_server_side.h"
#include "support/temp_program_folder.h"

#include <QStringList>

namespace norvu::test {

// Records what would be shown in message boxes, and answers Ok.
class RecordingAsker final : public Asker {
public:
    void Ask(const Question& question, std::function<void(AnswerKind)> callback) override {
        told << question.text;
        if (callback)
            callback(AnswerKind::Ok);
    }
    QStringList told;
};

struct ScriptsWorld {
    IniFile Ini(const QString& relative) const {
        IniFile ini;
        ini.Load(folder.FilePath(relative));
        return ini;
    }

    TempProgramFolder folder;
    StatusHistory status;
    ProgramEvents events;
    QByteArrayList sent;
    QString ownNick = "Me";
    FakeServerSide server{sent, ownNick};
    ChatRegistry registry{status, events, folder.Path() + "/", server, server};
    RecordingAsker asker;
    Scripts scripts{folder.Path() + "/",
                    server,
                    server,
                    registry,
                    asker,
                    [](const QByteArray&, const QByteArray&) { return 400; }};
};

} // namespace norvu::test
