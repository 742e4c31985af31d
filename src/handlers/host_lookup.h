#pragma once

#include "interfaces/host_resolver.h"
#include "net/client_socket.h"

#include <QString>
#include <functional>

namespace norvu {

// The "/dns" host lookup: one "dnslookup" client socket component that only resolves
// names. One lookup runs at a time; a new one or Cancel drops the answer of the last.
class HostLookup : public HostResolver {
public:
    // answered gets the first address found, or the component's text for a failed lookup.
    explicit HostLookup(std::function<void(const QString& address)> answered);

    void LookupHost(const QString& host) override;
    void Cancel() override;

    // What a lookup answer shows: the first IPv4 address, else why there is none.
    static QString AnswerText(const TAsyncHostInfo& info);

private:
    TBasicClientSocket dnslookup_;
    std::function<void(const QString&)> answered_;
};

} // namespace norvu
