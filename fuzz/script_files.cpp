// Script files and object files may be damaged, hand-edited or made by someone else. The
// input is loaded as a script file and as an object file: loading must never crash or hang
// (a huge count key must not drive a loop), a row loaded must name an object file inside
// the objects folder, and what is written back must read back the same and be written the
// same again. The input's object, switched on, then meets joins and parts of hostile nicks
// and channels (placeholders in names, separators, Latin-1 bytes, the object's own
// channel and listed nick): each line it sends must be one well-formed line to the nick
// or the channel of the event, within the line limit, and a MODE only as operator.
#include "automation/scripts.h"
#include "base/asker.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "chat/tpickeritem.h"
#include "fuzz_support.h"
#include "session/message_split.h"
#include "session/session_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace norvu;

[[noreturn]] void Fail(const char* what, const QByteArray& detail = {}) {
    std::fprintf(stderr, "==script files== %s: %s\n", what, detail.toPercentEncoding().constData());
    std::abort();
}

bool SameRows(const std::vector<ScriptRow>& a, const std::vector<ScriptRow>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const ScriptRow& x, const ScriptRow& y) { return x.on == y.on && x.name == y.name; });
}

bool SameFields(const ScriptObjectFields& a, const ScriptObjectFields& b) {
    return a.type == b.type && a.channel == b.channel && a.message == b.message &&
           a.sendTo == b.sendTo && a.sendNickList == b.sendNickList && a.sendAs == b.sendAs &&
           a.addressList == b.addressList;
}

// The rows written back read the same, and writing them again changes nothing.
void CheckScriptRoundTrip(const QByteArray& bytes) {
    IniFile script;
    script.Parse(bytes);
    const std::vector<ScriptRow> rows = ReadScriptRows(script);
    WriteScriptRows(script, rows);
    const QByteArray written = script.ToBytes();
    IniFile back;
    back.Parse(written);
    const std::vector<ScriptRow> again = ReadScriptRows(back);
    if (!SameRows(rows, again))
        Fail("script rows read back otherwise", written);
    WriteScriptRows(back, again);
    if (back.ToBytes() != written)
        Fail("a script written twice differs", written);
}

// The same for an object of a known type: the fields written back read the same.
void CheckObjectRoundTrip(const QByteArray& bytes) {
    IniFile object;
    object.Parse(bytes);
    const ScriptObjectFields fields = ReadObjectFields(object);
    const auto kind = KindOfType(fields.type);
    if (!kind)
        return;
    WriteObjectFields(object, *kind, fields, true);
    const QByteArray written = object.ToBytes();
    IniFile back;
    back.Parse(written);
    const ScriptObjectFields again = ReadObjectFields(back);
    if (!SameFields(fields, again))
        Fail("object fields read back otherwise", written);
    WriteObjectFields(back, *kind, again, false);
    if (back.ToBytes() != written)
        Fail("an object written twice differs", written);
}

class SilentAsker final : public Asker {
public:
    void Ask(const Question&, std::function<void(AnswerKind)> callback) override {
        if (callback)
            callback(AnswerKind::Ok);
    }
};

// Checks every line as it is sent, against the event being raised.
class CheckingServerSide final : public ServerLineSender, public OwnNickSource {
public:
    void SendServerLine(const QByteArray& sent, SendLane lane) override {
        // The session drops NUL on the way to the wire (a file may hold one); a line break
        // would have to come from the objects themselves.
        const auto wire = [](QByteArray bytes) { return bytes.replace('\0', QByteArray()); };
        const QByteArray line = wire(sent);
        const QByteArray nick = wire(this->nick);
        const QByteArray channel = wire(this->channel);
        if (line.size() > 510)
            Fail("a line longer than the limit", line);
        if (line.contains('\r') || line.contains('\n'))
            Fail("a line break inside a line", line);
        if (line.contains(" :\x01"
                          "ACTION ") &&
            !line.endsWith('\x01'))
            Fail("an action without its closing delimiter", line);
        if (line.startsWith("MODE ")) {
            if (!joining || !operatorHere || lane != SendLane::User ||
                line != "MODE " + channel + " +o " + nick)
                Fail("an unexpected MODE", line);
            return;
        }
        if (lane != SendLane::Automatic)
            Fail("a greeting outside the automatic lane", line);
        const qsizetype blank = line.indexOf(' ');
        const QByteArray command = line.left(blank);
        const QByteArray target = line.mid(blank + 1, line.indexOf(' ', blank + 1) - blank - 1);
        if ((command != "PRIVMSG" && command != "NOTICE") ||
            (target != nick && target != channel) || !line.contains(" :"))
            Fail("a malformed greeting", line);
    }
    QByteArray OwnNick() const override { return "Me"; }

    QByteArray nick;
    QByteArray channel;
    bool joining = false;
    bool operatorHere = false;
};

struct World {
    World() {
        settings.nicks = QStringList{QStringLiteral("Me")};
        settings.currentNick = QStringLiteral("Me");
    }
    // A clean scripts folder for every input: nothing of the last one is found.
    void ClearFolders() {
        QDir(ScriptsFolder(path)).removeRecursively();
        QDir().mkpath(ObjectsFolder(path));
    }

    QTemporaryDir folder;
    QString path = folder.path() + "/";
    StatusHistory status;
    ProgramEvents events;
    CheckingServerSide server;
    SilentAsker asker;
    SessionSettings settings;
    ChatRegistry registry{status, events, path, server, server};
    Scripts scripts{path,
                    server,
                    server,
                    registry,
                    asker,
                    [this](const QByteArray& head, const QByteArray& tail) {
                        return TextBudget(server.OwnNick(), UserNameFor(settings), head, tail);
                    }};
};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The nick of a mask "nick!user@host" and an address it could match, so an auto-op list
// from the input meets a joiner it may op.
std::pair<QByteArray, QByteArray> JoinerOfMask(const QByteArray& mask) {
    const qsizetype bang = mask.indexOf('!');
    QByteArray nick = bang < 0 ? mask : mask.left(bang);
    QByteArray address = bang < 0 ? QByteArray("u@h") : mask.mid(bang + 1);
    nick.replace('*', "x").replace('?', "y");
    address.replace('*', "x").replace('?', "y");
    return {nick, address};
}

void RaiseEvents(World& world, const ScriptObjectFields& fields) {
    struct Joiner {
        QByteArray nick;
        QByteArray address;
        QByteArray channel;
    };
    std::vector<Joiner> joiners = {
        {"guest", "g@home.example.com", "#c"},
        {"<nick>", "x@<channel>", "#<channel>"},
        {"<channel><yournick>", "u@h", "#\xe9t\xe9"},
        {"a,b", "u@h", "#c"},
        {"n m", "u@h", "#a,#b"},
        {":x", "u@h", "#c"},
        {"\xc3", "\xc3@\xc3", "#\xc3"},
    };
    const QStringList listed = SplitTerminatedList(fields.sendNickList);
    const QStringList masks = SplitTerminatedList(fields.addressList);
    const QByteArray ownChannel = fields.channel.toUtf8();
    joiners.push_back({listed.isEmpty() ? "guest" : listed.first().toUtf8(), "u@h", ownChannel});
    if (!masks.isEmpty()) {
        const auto [nick, address] = JoinerOfMask(masks.first().toUtf8());
        joiners.push_back({nick, address, ownChannel});
    }

    for (const Joiner& joiner : joiners) {
        for (const bool op : {false, true}) {
            Tpickeritem chat;
            chat.kind = kChannelKind;
            chat.name = joiner.channel;
            chat.channel.ownRank = op ? QStringLiteral("op") : QStringLiteral("slime");
            for (const ProgramEventId id :
                 {ProgramEventId::UserJoiningChannel, ProgramEventId::UserLeavingChannel}) {
                world.server.nick = joiner.nick;
                world.server.channel = joiner.channel;
                world.server.joining = id == ProgramEventId::UserJoiningChannel;
                world.server.operatorHere = op;
                ProgramEvent event;
                event.chat = &chat;
                event.event = id;
                event.nick = joiner.nick;
                event.address = joiner.address;
                event.subject = QString::fromLatin1(joiner.channel);
                event.subjectBytes = joiner.channel;
                world.scripts.OnEvent(event);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    norvu::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckScriptRoundTrip(bytes);
    CheckObjectRoundTrip(bytes);

    static World* world = new World;
    world->ClearFolders();
    WriteFile(ScriptsFolder(world->path) + "fuzz.sct", bytes);
    WriteFile(ObjectFilePath(world->path, QStringLiteral("o")), bytes);
    Scripts& scripts = world->scripts;
    scripts.SetDisabled(false);
    scripts.LoadScript(QStringLiteral("fuzz.sct"));
    for (const ScriptRow& row : scripts.Rows())
        if (!IsPlainFileName(row.name) ||
            !QFileInfo(ObjectFilePath(world->path, row.name)).isFile() ||
            QFileInfo(ObjectFilePath(world->path, row.name)).absolutePath() !=
                QFileInfo(ObjectFilePath(world->path, QStringLiteral("o"))).absolutePath())
            Fail("a row naming no object file of the objects folder", row.name.toUtf8());

    // The input as an object, switched on with every other row.
    scripts.AddObject(QStringLiteral("o.obj"));
    for (int row = 0; row < int(scripts.Rows().size()); ++row)
        scripts.SetRowOn(row, true);
    IniFile object;
    object.Parse(bytes);
    RaiseEvents(*world, ReadObjectFields(object));

    // Saved and loaded again, the script has the same rows.
    const std::vector<ScriptRow> rows = scripts.Rows();
    if (!scripts.SaveScript(ScriptsFolder(world->path) + "back.sct"))
        Fail("a script could not be saved");
    scripts.LoadScript(QStringLiteral("back.sct"));
    if (!SameRows(rows, scripts.Rows()))
        Fail("a saved script loads other rows");
    return 0;
}
