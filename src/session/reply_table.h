#pragma once

#include <QByteArray>
#include <QHash>
#include <functional>

namespace norvu {

// One line from the server: ":" prefix " " command " " target [" " text], the text with one
// leading ":" removed. Words are the blank-separated words of the text, for handlers that
// take fields from it.
struct ServerLine {
    QByteArray raw;
    QByteArray prefix; // with its ":"
    QByteArray command;
    QByteArray target;
    QByteArray text;
    QList<QByteArray> Words() const;
    // prefix, command and target count as three fields, then each word of the text.
    qsizetype FieldCount() const;

    // False when the line lacks a prefix, a command or a target.
    static bool Parse(const QByteArray& line, ServerLine& out);
};

// The table of server replies the program understands: command (NOTICE or a number, written
// as received, e.g. "001") to handler, each with the fields it needs at least. Lines with
// fewer fields, and commands without a row, are ignored.
//
// Each command has one owner: a second Add for the same command is a wiring mistake and
// throws, so two subsystems never silently replace each other's row. A handler that must
// see a command another one owns says so with Chain.
class ReplyTable {
public:
    using Handler = std::function<void(const ServerLine&)>;

    // Numbers may be given as "1" or "001": rows are keyed by the numeric value. Throws
    // std::logic_error when the command has a row already.
    void Add(const QByteArray& command, int minFields, Handler handler);
    // One more handler for the command, run after those already there; each keeps its own
    // field minimum.
    void Chain(const QByteArray& command, int minFields, Handler handler);
    // Numbers from first to last that have no row of their own go to this handler, whether
    // their rows were added before or after it. Throws when a fallback is set already.
    void SetFallback(int first, int last, int minFields, Handler handler);

    // True when a handler took the line.
    bool Dispatch(const ServerLine& line) const;
    bool Has(const QByteArray& command) const;

private:
    static QByteArray Key(const QByteArray& command);
    struct Row {
        int minFields;
        Handler handler;
    };
    static bool Run(const Row& row, const ServerLine& line);
    QHash<QByteArray, QList<Row>> rows_;
    struct Fallback {
        int first = 0;
        int last = -1;
        Row row;
    };
    Fallback fallback_;
};

} // namespace norvu
