#pragma once

#include <gtest/gtest.h>

namespace norvu::test {

// True under continuous integration (CI=true, set by .ci/run), where a missing test
// dependency must fail the run instead of skipping tests.
bool RunningUnderCi();

} // namespace norvu::test

// Skips the test when a program it needs is missing; under CI that is a failure, so a
// machine without it cannot pass by running none of the tests that need it.
#define NORVU_REQUIRE_TOOL(available, what)                                                        \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (::norvu::test::RunningUnderCi())                                                   \
                FAIL() << what << " is not installed, and CI requires it";                         \
            GTEST_SKIP() << what << " is not installed";                                           \
        }                                                                                          \
    } while (false)
