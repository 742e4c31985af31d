#include "handlers/ison_reply.h"

#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/status_history.h"
#include "handlers/inquiries.h"
#include "interfaces/notify_view.h"

namespace norvu {

IsonReply::IsonReply(StatusHistory& status, ProgramEvents& events, Inquiries& inquiries,
                     NotifyView& view)
    : status_(status), events_(events), inquiries_(inquiries), view_(view) {}

void IsonReply::Install(ReplyTable& table) {
    // An empty answer is an answer too: nobody of the list is on IRC.
    table.Add("303", 3, [this](const ServerLine& line) {
        if (questions_.empty())
            return; // nobody asked
        const QByteArray asked = questions_.front();
        questions_.pop_front();
        Apply(asked, line.text);
    });
}

void IsonReply::NoteSent(const QByteArray& line) {
    const QByteArray command = line.left(line.indexOf(' ')).toUpper();
    if (command == "ISON" && qsizetype(questions_.size()) < kMaxPendingQuestions)
        questions_.push_back(line);
}

void IsonReply::Apply(const QByteArray& asked, const QByteArray& text) {
    NotifyView& view = view_;
    // Whole names only: "bo" must not be online because "bob" is.
    const QByteArray online = ' ' + text.trimmed().toLower() + ' ';
    // The nicks of the question; a colon (a trailing parameter) is no part of any nick.
    QByteArray question = ' ' + asked.mid(asked.indexOf(' ') + 1).toLower() + ' ';
    question.replace(':', ' ');
    for (int row = 0; row < view.RowCount(); ++row) {
        const QByteArray nick = view.RowNick(row).toLower();
        // A nick another line asked about is that line's answer's business.
        if (nick.isEmpty() || !question.contains(' ' + nick + ' '))
            continue;
        const bool isOn = online.contains(' ' + nick + ' ');
        if (isOn == view.RowOnline(row))
            continue;
        view.SetRowOnline(row, isOn);
        view.ClearRowDetails(row);
        const QString shown = DecodeProtocolText(nick);
        if (!isOn) {
            status_.AddStatus(shown + QStringLiteral(" has Left IRC."));
            events_.RaiseEvent(nullptr, ProgramEventId::NotifyUserLeftIrc, nick);
            continue;
        }
        status_.AddStatus(shown + (view.FirstCheckMark() ? QStringLiteral(" is on IRC.")
                                                         : QStringLiteral(" has joined IRC.")));
        events_.RaiseEvent(nullptr, ProgramEventId::NotifyUserJoinedIrc, nick);
        inquiries_.StartRadar(nick);
    }
    view.IsonLineAnswered(asked);
    view.Refresh();
}

} // namespace norvu
