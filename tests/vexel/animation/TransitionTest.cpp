/*
 * Checks the easing function, which maps a share of elapsed time to a share of progress. A table
 * of cases pins single points of the curves, run as one named test per row, and a separate loop
 * checks the ends of the curves. Results may leave the range 0 to 1 between the ends, as the back
 * and elastic rows show.
 */
#include "vexel/animation/Transition.h"

#include <gtest/gtest.h>

#include <string>

namespace vexel {
namespace {

// The name is also used as the suffix of the generated test, so it must be unique and hold only
// letters and digits.
struct EaseCase {
    const char* name;
    Transition transition;
    double t;
    double expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheCurve) {
    const auto& c = GetParam();
    EXPECT_NEAR(ease(c.transition, c.t), c.expected, 1e-7) << c.name << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    ::testing::Values(EaseCase{"Linear", Transition::Linear, 0.5, 0.5},
                      EaseCase{"InQuadHalf", Transition::EaseInQuad, 0.5, 0.25},
                      EaseCase{"InQuadQuarter", Transition::EaseInQuad, 0.25, 0.0625},
                      EaseCase{"OutQuad", Transition::EaseOutQuad, 0.5, 0.75},
                      EaseCase{"InOutQuadQuarter", Transition::EaseInOutQuad, 0.25, 0.125},
                      EaseCase{"InOutQuadThreeQuarters", Transition::EaseInOutQuad, 0.75, 0.875},
                      EaseCase{"InCubic", Transition::EaseInCubic, 0.5, 0.125},
                      EaseCase{"OutCubic", Transition::EaseOutCubic, 0.5, 0.875},
                      EaseCase{"InOutCubicQuarter", Transition::EaseInOutCubic, 0.25, 0.0625},
                      EaseCase{"InOutCubicHalf", Transition::EaseInOutCubic, 0.5, 0.5},
                      EaseCase{"InBackDipsBelowZero", Transition::EaseInBack, 0.5, -0.0876975},
                      EaseCase{"OutBackOvershoots", Transition::EaseOutBack, 0.5, 1.0876975},
                      EaseCase{"InOutBackQuarter", Transition::EaseInOutBack, 0.25, -0.04384875},
                      EaseCase{"OutElastic", Transition::EaseOutElastic, 0.5, 1.015625},
                      EaseCase{"InElastic", Transition::EaseInElastic, 0.5, -0.015625},
                      EaseCase{"InOutElasticQuarter", Transition::EaseInOutElastic, 0.25, -0.0078125},
                      EaseCase{"OutBounceHalf", Transition::EaseOutBounce, 0.5, 0.765625},
                      EaseCase{"OutBounceQuarter", Transition::EaseOutBounce, 0.25, 0.47265625},
                      EaseCase{"InBounce", Transition::EaseInBounce, 0.5, 0.234375},
                      EaseCase{"InOutBounceQuarter", Transition::EaseInOutBounce, 0.25, 0.1171875},
                      EaseCase{"OutExpoHalf", Transition::EaseOutExpo, 0.5, 0.96875}),
    [](const ::testing::TestParamInfo<EaseCase>& param) { return std::string(param.param.name); });

TEST(EaseEnds, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // The loop goes by the numeric values of the enum and relies on EaseOutExpo being the last; a
    // curve added after it would not be reached.
    for (int i = 0; i <= static_cast<int>(Transition::EaseOutExpo); ++i) {
        auto t = static_cast<Transition>(i);
        EXPECT_EQ(ease(t, 0), 0.0) << i;
        // The comparison is exact on purpose. A plain 1 - 2^(-10t) gives 0.9990234375 at t = 1,
        // which would leave a tween just short of its goal.
        EXPECT_EQ(ease(t, 1), 1.0) << i;
        // Times outside 0 to 1 are held to the nearer end.
        EXPECT_EQ(ease(t, -0.5), 0.0) << i;
        EXPECT_EQ(ease(t, 1.5), 1.0) << i;
    }
}

}  // namespace
}  // namespace vexel
