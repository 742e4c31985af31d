#pragma once

#include "output_budget.h"
#include "session/own_nick_source.h"
#include "session/server_line_sender.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <iterator>

namespace norvu::fuzz {

// The chat text models measure with fonts: one GUI application, offscreen, for the whole run.
inline void StartGuiApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// The session's side without a session: counts the bytes sent, against a budget when given
// one; the own nick is a text.
class CountingServerSide final : public ServerLineSender, public OwnNickSource {
public:
    explicit CountingServerSide(const QString& ownNick, OutputBudget* budget = nullptr)
        : ownNick_(ownNick), budget_(budget) {}
    void SendServerLine(const QByteArray& line, SendLane) override {
        sent += line.size();
        if (budget_)
            budget_->Sent(line.size());
    }
    QByteArray OwnNick() const override { return ownNick_.toUtf8(); }
    qsizetype sent = 0;

private:
    const QString& ownNick_;
    OutputBudget* budget_;
};

// A user line from its prefix, a command picked by `pick` and a target by the first byte of
// `fields`, the rest of which are the command's fields: every user-line handler is reached
// with whatever fields the fuzzer makes, without it having to find the syntax first. One
// pick in eleven leaves `fields` to name its own command.
inline QByteArray ComposeUserLine(const QByteArray& prefix, unsigned pick,
                                  const QByteArray& fields) {
    static const char* const kCommands[] = {"PRIVMSG", "NOTICE", "JOIN",  "PART",   "QUIT", "NICK",
                                            "KICK",    "MODE",   "TOPIC", "INVITE", nullptr};
    static const char* const kTargets[] = {"#c", "Me", "me", "Joe", "#new", "#C", "@#c"};
    const char* command = kCommands[pick % std::size(kCommands)];
    if (!command || fields.isEmpty())
        return prefix + fields;
    const auto aim = static_cast<unsigned char>(fields.at(0));
    return prefix + command + " " + kTargets[aim % std::size(kTargets)] + " " + fields.mid(1);
}

// An entry of a table, chosen by an input byte.
template <class T, size_t N> const T& Pick(const T (&table)[N], unsigned char byte) {
    return table[byte % N];
}

// The world an input runs in, renewed every `every` inputs: chats and the status history
// only grow.
template <typename World> World& RenewedWorld(int every = 2000) {
    static World* world = new World;
    static int runs = 0;
    if (++runs % every == 0) {
        delete world;
        world = new World;
    }
    return *world;
}

} // namespace norvu::fuzz
