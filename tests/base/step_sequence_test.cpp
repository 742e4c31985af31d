#include "base/step_sequence.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace norvu {
namespace {

TEST(StepSequenceTest, StepsRunInPlaceAndAFailureStopsOnlyItsStep) {
    StepSequence steps;
    QStringList ran;
    steps.Append("a", [&] { ran << "a"; });
    steps.Append("c", [&] { ran << "c"; });
    EXPECT_TRUE(steps.InsertBefore("c", "b", [&] {
        ran << "b";
        throw std::runtime_error("disk full");
    }));
    EXPECT_TRUE(steps.InsertAfter("c", "d", [&] { ran << "d"; }));
    EXPECT_FALSE(steps.InsertAfter("missing", "x", [&] { ran << "x"; }));

    EXPECT_EQ(steps.Names(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(steps.Run(), QStringList({"b"}));
    EXPECT_EQ(ran, QStringList({"a", "b", "c", "d"}));
}

} // namespace
} // namespace norvu
