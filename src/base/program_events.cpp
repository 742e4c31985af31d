#include "base/program_events.h"

#include "base/guard.h"

namespace norvu {

int ProgramEventRow(const QString& eventName) {
    for (std::size_t row = 0; row < kProgramEventNames.size(); ++row)
        if (eventName.compare(QLatin1String(kProgramEventNames[row]), Qt::CaseInsensitive) == 0)
            return static_cast<int>(row);
    return -1;
}

void ProgramEvents::RaiseEvent(const ProgramEvent& event) const {
    // A failing reaction (a missing sound file, a bad script object) must not stop the
    // handler that raised the event, nor the reactions after it.
    for (const Reaction& reaction : reactions_)
        Guarded([&] { reaction(event); });
}

void ProgramEvents::RaiseEvent(Tpickeritem* chat, const QString& event, const QByteArray& nick,
                               const QByteArray& address, const QString& subject) const {
    ProgramEvent raised;
    raised.chat = chat;
    raised.event = event;
    raised.nick = nick;
    raised.address = address;
    raised.subject = subject;
    RaiseEvent(raised);
}

} // namespace norvu
