// The event sounds: the first reaction of every program event, their links read with the
// settings and written back before them.

#include "app/client.h"

namespace norvu {

void Client::WireSounds() {
    // The sound comes first: a script object's reaction must not hold it back.
    events_.Attach([this](const ProgramEvent& event) { eventSounds_.EventSound(event); });

    startup_.InsertAfter(QStringLiteral("read settings"), QStringLiteral("event sounds"), [this] {
        EventSounds::Links links;
        const SoundSettings& sound = settings_.Values().sound;
        for (std::size_t row = 0; row < links.size(); ++row)
            links[row] = {sound.eventSounds[row].on, sound.eventSounds[row].path};
        eventSounds_.SetAllLinks(links);
    });
    shutdown_.InsertBefore(QStringLiteral("write settings"), QStringLiteral("event sound links"),
                           [this] {
                               SoundSettings& sound = settings_.Values().sound;
                               const EventSounds::Links& links = eventSounds_.AllLinks();
                               for (std::size_t row = 0; row < links.size(); ++row)
                                   sound.eventSounds[row] = {links[row].on, links[row].path};
                           });
}

} // namespace norvu
