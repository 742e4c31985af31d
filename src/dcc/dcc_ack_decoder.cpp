#include "dcc/dcc_ack_decoder.h"

namespace norvu {

bool DccAckDecoder::Feed(QByteArrayView bytes, quint64 written) {
    bool took = false;
    for (const char byte : bytes) {
        partial_[partialBytes_++] = static_cast<unsigned char>(byte);
        if (partialBytes_ < 4)
            continue;
        partialBytes_ = 0;
        const quint32 low = quint32(partial_[0]) << 24 | quint32(partial_[1]) << 16 |
                            quint32(partial_[2]) << 8 | quint32(partial_[3]);
        // How far past the last one this number lies, modulo 2^32.
        const quint64 full = acknowledged_ + quint32(low - quint32(acknowledged_));
        if (full > written)
            continue; // backwards (it wrapped to the far side) or more than was sent
        acknowledged_ = full;
        anyTaken_ = took = true;
    }
    return took;
}

} // namespace norvu
