#pragma once

#include <QByteArray>
#include <QString>

namespace norvu {

// Offers a file to a user by DCC, for a request that user made ("!nick file"). DCC send
// provides it; until it exists nothing is offered.
class DccFileOfferer {
public:
    virtual void OfferFile(const QByteArray& nick, const QString& fileName,
                           const QString& folder) = 0;

protected:
    ~DccFileOfferer() = default;
};

} // namespace norvu
