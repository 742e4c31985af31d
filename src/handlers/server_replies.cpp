#include "handlers/server_replies.h"

#include "base/protocol_text.h"
#include "base/status_history.h"
#include "handlers/error_replies.h"
#include "interfaces/channel_list_receiver.h"

namespace norvu {

namespace {

// "There are 5 users :on 1 servers" reads better without the colons.
QString WithoutColons(const QByteArray& text) {
    QByteArray plain = text;
    plain.replace(':', QByteArray());
    return DecodeProtocolText(plain);
}

} // namespace

ServerReplies::ServerReplies(StatusHistory& status,
                             std::function<void(const QString&)> addServerText,
                             ChannelListReceiver& channelList)
    : status_(status), addServerText_(std::move(addServerText)), channelList_(channelList) {}

void ServerReplies::Install(ReplyTable& table) {
    const auto serverText = [this](const ServerLine& line) {
        addServerText_(DecodeProtocolText(line.text));
    };
    for (const char* command : {"255", "265", "266"})
        table.Add(command, 3, serverText);
    table.Add("251", 3, [this](const ServerLine& line) { OnUsers(line); });
    table.Add("252", 3, [this](const ServerLine& line) { OnOperators(line); });
    table.Add("254", 3, [this](const ServerLine& line) { OnChannelCount(line); });
    table.Add("321", 3, [this](const ServerLine& line) { OnListStart(line); });
    // Every row goes on, also one of another form: the channel list counts it.
    table.Add("322", 3, [this](const ServerLine& line) { OnListRow(line); });
    table.Add("323", 3, [this](const ServerLine& line) { OnListEnd(line); });
    // "Try again later", "too many matches", "not an operator": only when they name LIST do
    // they end the list; any of them is shown, as the error fallback would have.
    for (const char* command : {"263", "416", "481"})
        table.Add(command, 3, [this](const ServerLine& line) { OnListRefusal(line); });
}

void ServerReplies::OnUsers(const ServerLine& line) {
    statisticsText_ = WithoutColons(line.text);
    addServerText_(statisticsText_);
}

void ServerReplies::OnOperators(const ServerLine& line) {
    // The last 251 text and this one only: a server repeating 252 must not grow the line.
    const QString text = WithoutColons(line.text);
    status_.AddStatus(statisticsText_ + QStringLiteral(", ") + text);
    addServerText_(text);
}

void ServerReplies::OnChannelCount(const ServerLine& line) {
    const QString text = WithoutColons(line.text);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    int count = kUnknownChannelCount;
    if (blank >= 0) {
        bool ok = false;
        count = text.left(blank).trimmed().toInt(&ok);
        if (!ok || count < 0)
            return; // not a count: the reply is ignored
    }
    channelCountHint_ = count;
    status_.AddStatus(text);
    addServerText_(text);
}

void ServerReplies::OnListStart(const ServerLine&) {
    listOpen_ = true;
    channelList_.BeginChannelList(channelCountHint_);
}

// Servers that leave out the obsolete list start still get a fill begun, and an empty list
// (an end without start) still ends one, so the page's buttons come back.
void ServerReplies::OnListRow(const ServerLine& line) {
    if (!listOpen_)
        OnListStart(line);
    channelList_.AddChannelListRow(line.text);
}

void ServerReplies::OnListRefusal(const ServerLine& line) {
    status_.AddStatus(ErrorReplies::ReadableError(line.command, line.text));
    const QList<QByteArray> words = line.Words();
    if (words.isEmpty() || words.constFirst().toUpper() != "LIST")
        return;
    listOpen_ = false;
    channelList_.ChannelListRefused();
}

void ServerReplies::OnListEnd(const ServerLine& line) {
    if (!listOpen_)
        OnListStart(line);
    listOpen_ = false;
    channelList_.EndChannelList();
}

} // namespace norvu
