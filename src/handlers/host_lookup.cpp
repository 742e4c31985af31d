/*
 * Resolves a host name with a "dnslookup" client socket component and passes the answered callback
 * one text: the address found, or an error text.
 */
#include "handlers/host_lookup.h"

#include "net/sock_error.h"

namespace norvu {

HostLookup::HostLookup(std::function<void(const QString& address)> answered)
    : answered_(std::move(answered)) {
    dnslookup_.setObjectName(QStringLiteral("dnslookup"));
    // The component delivers inside its own guard, on the GUI thread.
    dnslookup_.OnAsyncComplete = [this](TBasicClientSocket&, const TAsyncHostInfo& info) {
        if (answered_)
            answered_(AnswerText(info));
    };
}

void HostLookup::LookupHost(const QString& host) {
    dnslookup_.LookupHost(host);
}

void HostLookup::Cancel() {
    dnslookup_.Close();
}

// A result with neither an address nor an error code is shown as the text for kNoData.
QString HostLookup::AnswerText(const TAsyncHostInfo& info) {
    const QString address = info.HostInfoAddress();
    if (!address.isEmpty())
        return address;
    return SockErrorText(info.errorCode != 0 ? info.errorCode : kNoData);
}

} // namespace norvu
