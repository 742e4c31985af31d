#pragma once

#include <QByteArray>
#include <QString>

namespace norvu {

// Offers a theme's file or picture to a user by DCC, marked as part of a theme so the
// receiver keeps it among its themes. DCC send provides it.
class DccThemeOfferer {
public:
    virtual void OfferThemeFile(const QByteArray& nick, const QString& fileName,
                                const QString& folder) = 0;

protected:
    ~DccThemeOfferer() = default;
};

} // namespace norvu
