#pragma once

#include <QByteArray>

namespace norvu {

// Where the CTCP handling hands the four DCC requests it recognises. Each DCC subsystem
// registers its handler into CtcpRequests::DccHandlers(); a request is offered to them in
// order until one takes it (returns true), and one that nobody takes is dropped.
// body: the CTCP body without the delimiters; line: the line as received.
class DccOfferHandler {
public:
    virtual ~DccOfferHandler() = default;
    // "DCC SEND file address port size": a file offered to us.
    virtual bool HandleDccSendOffer(const QByteArray& /*nick*/, const QByteArray& /*address*/,
                                    const QByteArray& /*body*/, const QByteArray& /*line*/) {
        return false;
    }
    // "DCC ACCEPT file port position": the sender agrees to resume a receive.
    virtual bool HandleDccAccept(const QByteArray& /*nick*/, const QByteArray& /*body*/) {
        return false;
    }
    // "DCC CHAT chat address port": a direct chat offered to us.
    virtual bool HandleDccChatOffer(const QByteArray& /*nick*/, const QByteArray& /*address*/,
                                    const QByteArray& /*body*/, const QByteArray& /*line*/) {
        return false;
    }
    // "DCC RESUME file port position": a receiver asks one of our sends to resume.
    virtual bool HandleDccResume(const QByteArray& /*nick*/, const QByteArray& /*address*/,
                                 const QByteArray& /*body*/) {
        return false;
    }
};

} // namespace norvu
