#include "base/program_events.h"

#include "base/guard.h"

namespace norvu {

namespace {

constexpr bool TableFollowsEnum() {
    for (std::size_t i = 0; i < kProgramEvents.size(); ++i) {
        if (static_cast<std::size_t>(kProgramEvents[i].id) != i)
            return false;
        // The sound rows are the first kSoundRowCount entries, so an event's row is its value.
        if (kProgramEvents[i].soundRow != (i < static_cast<std::size_t>(kSoundRowCount)))
            return false;
    }
    return true;
}
static_assert(TableFollowsEnum(), "kProgramEvents must list every event in the enum's order");
static_assert(kProgramEvents.size() ==
                  static_cast<std::size_t>(ProgramEventId::ErrorSendingFile) + 1,
              "kProgramEvents must have a row for every event");

const ProgramEventName& Row(ProgramEventId id) {
    return kProgramEvents[static_cast<std::size_t>(id)];
}

} // namespace

std::optional<int> ProgramEventSoundRow(ProgramEventId id) {
    if (!Row(id).soundRow)
        return std::nullopt;
    return static_cast<int>(id);
}

QString ProgramEventText(ProgramEventId id) {
    return QString::fromLatin1(Row(id).name);
}

std::optional<ProgramEventId> FindProgramEvent(const QString& name) {
    for (const ProgramEventName& row : kProgramEvents)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.id;
    return std::nullopt;
}

void ProgramEvents::RaiseEvent(const ProgramEvent& event) const {
    // A failing reaction (a missing sound file, a bad script object) must not stop the
    // handler that raised the event, nor the reactions after it.
    for (const Reaction& reaction : reactions_)
        Guarded([&] { reaction(event); });
}

void ProgramEvents::RaiseEvent(Tpickeritem* chat, ProgramEventId event, const QByteArray& nick,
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
