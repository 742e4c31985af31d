#pragma once

namespace norvu {

// Inbound transfers at once, so that one peer (or all of them) cannot open connections and
// files without end.
inline constexpr int kMaxInboundPerNick = 5;
inline constexpr int kMaxInboundTotal = 20;

inline bool MayStartInbound(int fromThisNick, int total) {
    return fromThisNick < kMaxInboundPerNick && total < kMaxInboundTotal;
}

} // namespace norvu
