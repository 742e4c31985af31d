// The "dnslookup" component behind /dns: real lookups of names that never need a name
// server, and the texts a failed lookup shows.
#include "handlers/host_lookup.h"
#include "net/sock_error.h"
#include "support/wait_until.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::WaitUntil;

TEST(HostLookupTest, AnswersWithTheAddressOrWhyThereIsNone) {
    QStringList answers;
    HostLookup lookup([&](const QString& address) { answers.append(address); });
    lookup.LookupHost(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(WaitUntil([&] { return answers.size() == 1; }));
    lookup.LookupHost(QStringLiteral("nosuch.invalid"));
    ASSERT_TRUE(WaitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (QStringList{"127.0.0.1", "Host not found"}));
}

TEST(HostLookupTest, ACancelledLookupNeverAnswers) {
    QStringList answers;
    HostLookup lookup([&](const QString& address) { answers.append(address); });
    lookup.LookupHost(QStringLiteral("10.9.8.7"));
    lookup.Cancel();
    lookup.LookupHost(QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(WaitUntil([&] { return !answers.isEmpty(); }));
    // The first answer was already on its way when it was cancelled; had it come, it
    // would have arrived first.
    EXPECT_EQ(answers, QStringList{"127.0.0.2"});
}

TEST(HostLookupTest, FailureTexts) {
    struct Case {
        int error;
        QString text;
    };
    const Case cases[] = {
        {kHostNotFound, "Host not found"},
        {kTryAgain, "Non-Authoritative Host not found"},
        {kNoData, "Valid name, no data record of requested type"},
        {0, "Valid name, no data record of requested type"}, // found, but no IPv4 address
    };
    for (const Case& c : cases) {
        TAsyncHostInfo info;
        info.errorCode = c.error;
        EXPECT_EQ(HostLookup::AnswerText(info), c.text) << c.error;
    }
    TAsyncHostInfo found;
    found.addresses = {QHostAddress(QStringLiteral("::1")),
                       QHostAddress(QStringLiteral("192.0.2.1"))};
    EXPECT_EQ(HostLookup::AnswerText(found), "192.0.2.1");
}

} // namespace
} // namespace norvu
