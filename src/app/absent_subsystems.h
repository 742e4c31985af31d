#pragma once

#include "interfaces/dcc_chat_writer.h"
#include "interfaces/dcc_file_offerer.h"
#include "interfaces/sound_player.h"

namespace norvu {

// Stand-ins the client owns for subsystems still to come, each doing nothing, as the
// program did before the subsystem existed. A subsystem's arrival replaces its stand-in.
class SilentSoundPlayer final : public SoundPlayer {
public:
    bool AllSoundsDisabled() const override { return false; }
    void PlaySound(const QString&) override {}
};

class NoDccChats final : public DccChatWriter {
public:
    void WriteDccChat(Tpickeritem&, const QByteArray&) override {}
};

class NoDccFileOffers final : public DccFileOfferer {
public:
    void OfferFile(const QByteArray&, const QString&, const QString&) override {}
};

} // namespace norvu
