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
    steps.InsertBefore("c", "b", [&] {
        ran << "b";
        throw std::runtime_error("disk full");
    });
    steps.InsertAfter("c", "d", [&] { ran << "d"; });

    EXPECT_EQ(steps.Names(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(steps.Run(), QStringList({"b"}));
    EXPECT_EQ(ran, QStringList({"a", "b", "c", "d"}));
}

// A step placed next to a step that is not there, or a name used twice, is a wiring mistake
// that must show at once rather than leave the step out.
TEST(StepSequenceTest, AMissingAnchorOrATakenNameIsAnError) {
    StepSequence steps;
    steps.Append("a", [] {});
    EXPECT_THROW(steps.InsertAfter("missing", "x", [] {}), std::logic_error);
    EXPECT_THROW(steps.InsertBefore("missing", "x", [] {}), std::logic_error);
    EXPECT_THROW(steps.InsertAfter("a", "a", [] {}), std::logic_error);
    EXPECT_THROW(steps.Append("a", [] {}), std::logic_error);
    EXPECT_EQ(steps.Names(), QStringList({"a"}));
}

} // namespace
} // namespace norvu
