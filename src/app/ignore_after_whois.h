#pragma once

#include "handlers/inquiries.h"
#include "interfaces/user_ignorer.h"

namespace norvu {

// The chat menu's ignore commands: the address comes with a whois, and its answer adds the
// entry (the inquiries' ignore purposes).
class IgnoreAfterWhois final : public UserIgnorer {
public:
    explicit IgnoreAfterWhois(Inquiries& inquiries) : inquiries_(inquiries) {}
    void IgnoreUser(const QByteArray& nick, IgnoreLength length) override {
        static const char* const purposes[] = {"ignore5", "ignore10", "ignore30", "ignore60",
                                               "ignorep"};
        inquiries_.AskWhois(nick, QString::fromLatin1(purposes[int(length)]), nullptr);
    }

private:
    Inquiries& inquiries_;
};

} // namespace norvu
