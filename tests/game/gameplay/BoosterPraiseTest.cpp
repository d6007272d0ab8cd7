// A booster's praise word comes when it is applied, before its blocks go: the count word of its
// own removal finds the popup taken, with or without the booster's effect clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/gui/text/IngamePopupCreater.h"
#include "game/gui/text/PopupText.h"
#include "game/utils/LangData.h"
#include "tests/game/gameplay/BoosterFixture.h"

namespace nestora::test {
namespace {

struct PraiseCase {
    std::string booster;
    std::set<std::string> hidden;  // effect layouts left out: the booster acts at once
    int32_t cell;                  // aimed at, in the window
    std::string word;
};

void PrintTo(const PraiseCase& c, std::ostream* os) {
    *os << c.booster << (c.hidden.empty() ? " with its clip" : " without its clip");
}

class BoosterPraise : public BoosterTest, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(BoosterPraise, TheBoostersWordHoldsThePopupThroughItsOwnRemoval) {
    const PraiseCase& c = GetParam();
    hiddenLayouts = c.hidden;
    auto field = boosterField(noPairs());
    arm(c.booster);
    BoosterManager::applyBoosterAction(field->begin() + c.cell);
    auto popup = std::dynamic_pointer_cast<PopupText>(stage->getChildByName(IngamePopupCreater::NAME));
    ASSERT_TRUE(popup) << "the word comes as the booster is applied";
    EXPECT_EQ(popup->text(), LangData::get(c.word));
    // The removal (a column of 9 for the petard, a ring for the spring) comes now or at the clip's cue.
    for (int i = 0; i < 20; ++i) {
        frame();
        auto now = std::dynamic_pointer_cast<PopupText>(stage->getChildByName(IngamePopupCreater::NAME));
        ASSERT_TRUE(now);
        EXPECT_EQ(now->text(), LangData::get(c.word));
    }
    playOut();
    int64_t largest = 0;
    for (const auto& report : points) largest = std::max<int64_t>(largest, report.value("blocksCount", 0));
    EXPECT_GE(largest, 6) << "the removal was large enough for a word of its own";
}

INSTANTIATE_TEST_SUITE_P(Cases, BoosterPraise,
                         ::testing::Values(PraiseCase{"petard", {"TUCHA_FX_V", "TUCHA_FX_H"}, 4, "MARVELOUS"},
                                           PraiseCase{"petard", {}, 4, "MARVELOUS"},
                                           PraiseCase{"spring", {}, 9 * 4 + 4, "INGENIOUS"}));

}  // namespace
}  // namespace nestora::test
