#pragma once

#include "automation/script_object_file.h"
#include "base/program_events.h"
#include "session/send_queue.h"

#include <QByteArray>
#include <QByteArrayList>
#include <functional>
#include <vector>

namespace norvu {

// How a greeting or farewell is sent: the values of an object's "sendas".
enum class ScriptSendAs {
    PrivateMessage,
    PrivateNotice,
    PrivateAction,
    ChannelMessage,
    ChannelAction
};

// One active script object, prepared once when the list is built so that raising an event
// costs little: the template has its entry codes turned into text codes already.
struct ScriptObject {
    ScriptObjectKind kind = ScriptObjectKind::Greeter;
    bool allChannels = false;
    QByteArray channel; // as typed, UTF-8
    QByteArray message; // greeter and farewell: the template after the entry codes, UTF-8
    bool sends = false; // greeter and farewell: sendto and sendas are known values
    bool onlyListed = false;
    QByteArrayList sendNicks;
    ScriptSendAs sendAs = ScriptSendAs::PrivateMessage;
    QByteArray addressList; // auto-op
};

ScriptObject MakeScriptObject(ScriptObjectKind kind, const ScriptObjectFields& fields);

// A line a script object sends, with the text to show in the channel as the user's own
// (empty: nothing shown).
struct ScriptLine {
    QByteArray line;
    SendLane lane = SendLane::Automatic;
    QByteArray shown;
};

// What the objects need to know besides the event.
struct ScriptContext {
    QByteArray ownNick;
    // Bytes of text that fit a line between head and tail (the session's TextBudget).
    std::function<int(const QByteArray& head, const QByteArray& tail)> textBudget;
};

// The lines the objects send for an event, in list order. Greetings and farewells go in
// the automatic lane, cut to fit one line; an auto-op's MODE goes in the user's lane, and
// only while we are an operator of the channel.
std::vector<ScriptLine> RunScriptObjects(const std::vector<ScriptObject>& objects,
                                         const ProgramEvent& event, const ScriptContext& context);

} // namespace norvu
