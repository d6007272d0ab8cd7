// The refined reason of a failed end, in the order the dead field's state is asked.

#include <gtest/gtest.h>

#include "game/gameplay/score/GameEndReason.h"

namespace nestora::test {
namespace {

// One row of the table: the raw reason and field state go in; the refined reason, its text and the
// offer flag are expected out. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct ReasonCase {
    const char* name;
    const char* reason;
    DeadFieldState field;
    const char* refined;
    const char* text;
    bool offer;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReasonCase; without it a failure prints the struct's raw bytes.
void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

class RefinedReason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(RefinedReason, IsTheFirstThatHolds) {
    const ReasonCase& c = GetParam();
    const GameEndReason why = GameEndReason::refine(c.reason, c.field);
    EXPECT_EQ(why.reason, c.refined);
    EXPECT_EQ(why.text, c.text);
    EXPECT_EQ(why.offer, c.offer);
}

constexpr DeadFieldState plain{};
constexpr DeadFieldState empty{false, true, true, false};  // empty wins over every later state
// Differs from empty in the first flag alone. From here each state clears one more flag, so each
// case shows which reason wins once the earlier ones are ruled out.
constexpr DeadFieldState chained{true, true, true, false};
constexpr DeadFieldState nestlings{true, false, true, false};
constexpr DeadFieldState special{true, false, false, false};

// Only "hasNotCombinations" is refined by the field's state. The other reasons pass through as
// given, which is why two of them are paired with the chained state: it must not turn them into
// the chain reason. Reasons and texts are matched exactly, spelling included.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefinedReason,
    ::testing::Values(ReasonCase{"lostBlocks", "manyLostedBlocks", chained, "manyLostedBlocks",
                                 "Слишком много потеряли блоков", false},
                      ReasonCase{"lostNestlings", "manyLostedNestlings", plain, "manyLostedNestlings",
                                 "Слишком много потеряли птенцов", false},
                      ReasonCase{"staticOnly", "hasNotCombinations", empty, "hasHotAnyBlocks",
                                 "Поле пустое, но очков слишком мало", false},
                      ReasonCase{"chainRow", "hasNotCombinations", chained, "hasChainsDedlock",
                                 "Блоки с цепями не дают подняться", true},
                      ReasonCase{"onlyNestlings", "hasNotCombinations", nestlings, "hasOnlyNestlingsDeadlock",
                                 "На поле только птенцы", false},
                      ReasonCase{"onlySpecial", "hasNotCombinations", special, "hasOnlyCpecialBlocks",
                                 "На поле нет сокращаемых блоков", true},
                      ReasonCase{"noCombination", "hasNotCombinations", plain, "hasNotCombinations",
                                 "Нет возможных комбинаций", true},
                      ReasonCase{"quit", "userCloseWindow", chained, "userCloseWindow", "", false}),
    [](const ::testing::TestParamInfo<ReasonCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace nestora::test
