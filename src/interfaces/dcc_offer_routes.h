#pragma once

#include <QByteArray>
#include <functional>

namespace norvu {

// Where the CTCP handling hands the four DCC requests it recognises. The DCC subsystems
// fill these in; while a route is empty its requests are dropped without a trace.
// body: the CTCP body without the delimiters; line: the line as received.
struct DccOfferRoutes {
    // "DCC SEND file address port size": a file offered to us.
    std::function<void(const QByteArray& nick, const QByteArray& address, const QByteArray& body,
                       const QByteArray& line)>
        handleDccSendOffer;
    // "DCC ACCEPT file port position": the sender agrees to resume a receive.
    std::function<void(const QByteArray& nick, const QByteArray& body)> handleDccAccept;
    // "DCC CHAT chat address port": a direct chat offered to us.
    std::function<void(const QByteArray& nick, const QByteArray& address, const QByteArray& body,
                       const QByteArray& line)>
        handleDccChatOffer;
    // "DCC RESUME file port position": a receiver asks one of our sends to resume.
    std::function<void(const QByteArray& nick, const QByteArray& address, const QByteArray& body)>
        handleDccResume;
};

} // namespace norvu
