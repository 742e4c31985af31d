#pragma once

#include <QByteArray>
#include <QList>
#include <functional>

namespace norvu {

// Lets the user pick which of a channel's ban masks to remove. The ban list window
// registers one into Inquiries::BanListChoosers() while it can be shown; with none
// registered a ban list answer shows nothing and removes nothing.
class BanListChooser {
public:
    using Done = std::function<void(const QList<QByteArray>& remove)>;

    // Shows masks of channel without a nested event loop and calls done once, with the
    // masks the user chose to remove (none when the user closed it).
    virtual void ChooseBansToRemove(const QByteArray& channel, const QList<QByteArray>& masks,
                                    Done done) = 0;

protected:
    ~BanListChooser() = default;
};

} // namespace norvu
