/*
 * Checks the asynchronous host lookup of TBasicClientSocket. LookupHost returns at once, and the
 * answer arrives later through OnAsyncComplete while the event loop runs. LookupProbe keeps every
 * answer so the tests can count them. A newer LookupHost or a Close drops the pending answer, and
 * deleting the component before the answer arrives must deliver nothing.
 */
#include "net/client_socket.h"
#include "net_test_support.h"

#include <gtest/gtest.h>

using namespace norvu;
using norvu::test::WaitFor;

namespace {

struct LookupProbe {
    TBasicClientSocket lookup;
    std::vector<TAsyncHostInfo> answers;
    LookupProbe() {
        lookup.OnAsyncComplete = [this](TBasicClientSocket&, const TAsyncHostInfo& info) {
            answers.push_back(info);
        };
    }
};

TEST(LookupHost, AnswersFromTheEventLoop) {
    struct Case {
        QString name;
        bool found;
    };
    const Case cases[] = {
        {"localhost", true},
        {"127.0.0.1", true},
        {"no-such-host.invalid", false},
        {"", false},
    };
    for (const Case& c : cases) {
        LookupProbe probe;
        probe.lookup.LookupHost(c.name);
        // The answer must never be delivered from inside LookupHost itself, not even for a numeric
        // address or an empty name.
        EXPECT_TRUE(probe.answers.empty()) << "answered inside the call: " << c.name.toStdString();
        ASSERT_TRUE(WaitFor([&] { return !probe.answers.empty(); })) << c.name.toStdString();
        const TAsyncHostInfo& info = probe.answers.front();
        // The answer echoes the requested name exactly, including the empty one.
        EXPECT_EQ(info.name, c.name);
        if (c.found) {
            EXPECT_EQ(info.errorCode, 0) << c.name.toStdString();
            // Both names that resolve are expected to give 127.0.0.1.
            EXPECT_EQ(info.HostInfoAddress(), "127.0.0.1");
        } else {
            EXPECT_NE(info.errorCode, 0) << c.name.toStdString();
            EXPECT_TRUE(info.addresses.isEmpty());
            EXPECT_TRUE(info.HostInfoAddress().isEmpty());
        }
    }
}

TEST(LookupHost, NewerLookupOrCloseDropsTheOlderAnswer) {
    LookupProbe probe;
    probe.lookup.LookupHost("localhost");
    probe.lookup.LookupHost("127.0.0.1");
    ASSERT_TRUE(WaitFor([&] { return !probe.answers.empty(); }));
    // The extra wait gives the dropped first answer time to show up late, so the count of one
    // means something.
    QTest::qWait(100);
    ASSERT_EQ(probe.answers.size(), 1u);
    EXPECT_EQ(probe.answers.front().name, "127.0.0.1");

    probe.answers.clear();
    probe.lookup.LookupHost("localhost");
    // Calling Close right after LookupHost must cancel the delivery of that answer.
    probe.lookup.Close();
    QTest::qWait(200);
    EXPECT_TRUE(probe.answers.empty());
}

TEST(LookupHost, DeletingTheComponentWithALookupInFlightIsSafe) {
    int answers = 0;
    for (const char* name : {"localhost", "127.0.0.1"}) {
        auto* lookup = new TBasicClientSocket;
        lookup->OnAsyncComplete = [&answers](TBasicClientSocket&, const TAsyncHostInfo&) {
            ++answers;
        };
        lookup->LookupHost(name);
        // The component is deleted while its lookup is still pending. The counter is captured by
        // reference and outlives every component, so any late delivery would raise it above zero.
        delete lookup;
    }
    QTest::qWait(200);
    EXPECT_EQ(answers, 0);
}

} // namespace
