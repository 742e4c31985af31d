#pragma once

#include <QString>

namespace norvu {

// Looks up a host name for the "dns" inquiries. The answer goes back to the inquiries
// (Inquiries::HostLookedUp) through whoever created the resolver.
class HostResolver {
public:
    virtual ~HostResolver() = default;
    virtual void LookupHost(const QString& host) = 0;
    // Drops the running lookup: its answer, should it still come, is not delivered.
    virtual void Cancel() = 0;
};

} // namespace norvu
