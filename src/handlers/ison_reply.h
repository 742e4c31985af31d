#pragma once

#include "session/reply_table.h"

#include <QByteArrayList>
#include <deque>

namespace norvu {

class Inquiries;
class NotifyView;
class ProgramEvents;
class StatusHistory;

// The ISON answer (303) applied to the notify list: who came on IRC, who left, and the
// radar inquiries that fill the details of each arrival. Only an answer to a question we
// asked counts: an unsolicited 303 would otherwise mark the whole list as gone. Answers
// come back in the order of the questions, and each applies only to the nicks its own
// line asked about: a list too long for one line is asked in several.
class IsonReply {
public:
    // Questions awaiting their answer beyond which another is not counted.
    static constexpr int kMaxPendingQuestions = 16;

    // view: the notify list the answers apply to.
    IsonReply(StatusHistory& status, ProgramEvents& events, Inquiries& inquiries, NotifyView& view);
    // Adds the row 303.
    void Install(ReplyTable& table);
    // A line written to the server: an ISON is a question whose answer is awaited.
    void NoteSent(const QByteArray& line);
    // The session ended: no answer is awaited any more.
    void ForgetQuestions() { questions_.clear(); }
    // asked: the ISON line as written; text: the nicks of it on IRC, separated by blanks.
    void Apply(const QByteArray& asked, const QByteArray& text);

private:
    StatusHistory& status_;
    ProgramEvents& events_;
    Inquiries& inquiries_;
    NotifyView& view_;
    std::deque<QByteArray> questions_; // the ISON lines written, oldest first
};

} // namespace norvu
