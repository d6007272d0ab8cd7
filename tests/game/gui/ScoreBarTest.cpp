// The in-level score bar: its fill over the star thresholds, the stars and the score text.

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Stone.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/gui/dialogs/elements/NumberAnimated.h"
#include "game/gui/dialogs/elements/ScoreBar.h"
#include "tests/game/gui/ScreenFixture.h"
#include "vexel/display/ColorQuad.h"

namespace nestora::test {
namespace {

// The three pieces of a bar as its layout leaves them: part containers holding a picture.
std::shared_ptr<vexel::DisplayGroup> barPieces() {
    // The order of the children counts: widthOf and the fill test reach the left, centre and right
    // piece as 0, 1 and 2.
    auto bar = std::make_shared<vexel::DisplayGroup>();
    for (const char* name : {"BAR_LEFT", "BAR_CENTER", "BAR_RIGHT"}) {
        auto part = std::make_shared<PartContainer>(name);
        // The pieces start at the bar's left end, 75 px left of its middle, which is why the fill
        // test adds 75 to a position.
        part->setX(-75);
        part->addChild(std::make_shared<vexel::ColorQuad>(40, 20, 0x2F7FD0));
        bar->addChild(part);
    }
    return bar;
}

double widthOf(const vexel::DisplayGroup& bar, int index) {
    // Measures the picture inside the part, since that is what the fill resizes. The cast is
    // unchecked, so the child at this index must be a group with at least one child.
    return std::static_pointer_cast<vexel::DisplayGroup>(bar.getChildAt(index))->getChildAt(0)->width();
}

struct FillCase {
    const char* name;
    // Points handed over one after another; a negative number is an undo.
    std::vector<double> additions;
    // The whole filled length, the widths of the three pictures, and the right piece's distance
    // from the bar's left end, in pixels.
    double filled, left, centre, right, rightX;
};

class FillTest : public ScreenFixture, public ::testing::WithParamInterface<FillCase> {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A field that still holds a countable block: the bar does not complete at the last star.
        auto field = Field::create();
        // The bar is not given the field but finds it by itself, so the field has to be filled
        // before a bar gets points.
        field->setAGameField({std::make_shared<Stone>(nlohmann::json{{"type", "stone"}, {"color", "RED"}})});
    }
};

// Thresholds 1000, 2000, 3000 on a 150 px bar: 60, 45, 30 and 15 px segments.
TEST_P(FillTest, PiecesFollowTheScoreWhateverTheAdditions) {
    const auto& c = GetParam();
    auto bar = barPieces();
    NumberAnimated fill(bar, "INGAME_PANEL_YELLOW_SHADOW", NumberAnimated::CBLUE, 3000, 2000, 1000);
    // Despite its name setScore adds to the score: 400, 900, 700 and 500 must end exactly where a
    // single 2500 does.
    for (double points : c.additions) fill.setScore(points);
    // 2500 points fill 60 + 45 + 15 = 120 px, and taking 200 back costs a fifth of the 30 px
    // segment, which leaves 114. Points beyond the full bar are remembered: 2000 + 5000 - 1000 is
    // 6000, so the bar stays at 150.
    EXPECT_DOUBLE_EQ(fill.summ_width(), c.filled);
    EXPECT_DOUBLE_EQ(widthOf(*bar, 0), c.left);
    EXPECT_DOUBLE_EQ(widthOf(*bar, 1), c.centre);
    EXPECT_DOUBLE_EQ(widthOf(*bar, 2), c.right);
    EXPECT_DOUBLE_EQ(bar->getChildAt(2)->x() + 75, c.rightX);
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Scores, FillTest,
    ::testing::Values(
        FillCase{"half_the_first_star", {500}, 30, 10.75, 14, 11, 4},
        FillCase{"two_stars_and_a_half_at_once", {2500}, 120, 22, 104, 22.25, 82.75},
        FillCase{"two_stars_and_a_half_in_steps", {400, 900, 700, 500}, 120, 22, 104, 22.25, 82.75},
        FillCase{"an_undo_shrinks_at_the_segments_rate", {2500, -200}, 114, 21.25, 98, 21.5, 77.5},
        FillCase{"full_at_a_tenth_over_the_last_star", {3300}, 150, 25.75, 134, 26, 109},
        FillCase{"never_over_full", {2000, 5000, -1000}, 150, 25.75, 134, 26, 109}),
    [](const auto& p) { return std::string(p.param.name); });

// By the segments alone 3001 points would give just over 60 + 45 + 30 = 135 px. With empty cells
// and no block left to count, the bar jumps to its full 150 and takes no more points.
TEST_F(ScreenFixture, TheBarCompletesAtTheLastStarWhenNoCountableBlockIsLeft) {
    auto field = Field::create();
    field->setAGameField({nullptr, nullptr});
    auto bar = barPieces();
    NumberAnimated fill(bar, "INGAME_PANEL_YELLOW_SHADOW", NumberAnimated::CBLUE, 3000, 2000, 1000);
    fill.setScore(3001);
    EXPECT_DOUBLE_EQ(fill.summ_width(), 150);
    EXPECT_TRUE(fill.stopAddScore);
}

// A bar whose group lacks the pieces stops at once and stays at 0, while one built with no group
// at all goes on computing its length.
TEST_F(ScreenFixture, ABarWithoutItsPiecesStaysInert) {
    auto bar = std::make_shared<vexel::DisplayGroup>();
    NumberAnimated fill(bar, "INGAME_PANEL_YELLOW_SHADOW", NumberAnimated::CPINK, 3000, 2000, 1000);
    fill.setScore(500);
    EXPECT_TRUE(fill.stopAddScore);
    EXPECT_EQ(fill.summ_width(), 0);
    // Position only: lengths without pieces, and never capped.
    NumberAnimated photo(nullptr, "PHOTO_POSITION", NumberAnimated::CPINK, 100);
    photo.setScore(250);
    EXPECT_DOUBLE_EQ(photo.summ_width(), 410);
}

// Shorter scores are filled up with zeros to six places. A seventh digit switches to the first
// four, so 1234567 reads 1234.
TEST(ScoreText, IsSixCharactersOrTheFirstFourDigits) {
    EXPECT_EQ(ScoreBar::scoreText(0), "000000");
    EXPECT_EQ(ScoreBar::scoreText(12345), "012345");
    EXPECT_EQ(ScoreBar::scoreText(123456), "123456");
    EXPECT_EQ(ScoreBar::scoreText(1234567), "1234");
}

// Runs the whole score bar against a level and records the star and width events it sends out.
class ScoreBarTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        for (const char* name : {"BAR_LEFT", "BAR_CENTER", "BAR_RIGHT"}) pictures[name] = "gui";
        addLayout("INGAME_SCORE_BAR_V",
                  layoutOf(2, same(2, {at("BAR_LEFT", -75), at("BAR_CENTER", -75), at("BAR_RIGHT", -75)}),
                           {{"finish", 2}}));
        auto field = Field::create();
        // The remaining stone keeps the bar from completing at the last star, so the widths follow
        // the thresholds.
        field->setAGameField({std::make_shared<Stone>(nlohmann::json{{"type", "stone"}, {"color", "RED"}})});
        field->setLevelInfo(LevelInfo::create(
            {{"type", "pink"}, {"height", 9}, {"eggsCount", 3}, {"starPoints", {3000, 2000, 1000}}}));
        // Taken back from the field, so the tests change the same level that the bar reads.
        level = field->levelInfo();
        auto& bus = VexelGlobalEventDispatcher::instance();
        // Notes each star event as its number and a sign: "2+" for the second star lit, "2-" for
        // it put out. The order of the list is the order of the events.
        subs.push_back(bus.addEventListener(EngineEvents::COMPLITE_TARGET, [this](const GameEvent& e) {
            stars.push_back(std::to_string(e.data.data["count"].get<int>()) +
                            (e.data.data["value"].get<bool>() ? "+" : "-"));
        }));
        subs.push_back(bus.addEventListener(EngineEvents::ADD_IN_BAR, [this](const GameEvent& e) {
            widths.push_back(e.data.data["width"].get<double>());
        }));
    }
    std::shared_ptr<ScoreBar> shownBar() {
        auto bar = onStage(std::make_shared<ScoreBar>());
        frame(3);
        return bar;
    }
    // Stands for one move. The level's totals change before the event goes out, because the bar
    // works out its stars and score from the level while it handles the event.
    void points(int32_t p) {
        level->pointNOTnestling += p;
        level->realPoints += p;
        VexelGlobalEventDispatcher::instance().dispatchEventWith(
            EngineEvents::ADD_POINTS_TO_USER_SHARE, false, vexel::Payload(nlohmann::json{{"point", p}}));
    }
    std::shared_ptr<LevelInfo> level;
    // Keeps the listeners registered for the length of the test.
    std::vector<vexel::Subscription> subs;
    std::vector<std::string> stars;
    std::vector<double> widths;
};

// 2500 points pass 1000 and 2000 in one update. Both stars are reported, the lower one first, but
// the width is sent once.
TEST_F(ScoreBarTest, OneMoveOverTwoThresholdsLightsTwoStarsInOrder) {
    auto bar = shownBar();
    ASSERT_TRUE(bar->fill());
    points(2500);
    EXPECT_EQ(stars, (std::vector<std::string>{"1+", "2+"}));
    EXPECT_EQ(bar->maskstar(), 2u);
    EXPECT_EQ(widths, (std::vector<double>{120}));
    EXPECT_EQ(bar->getScore(), "002500");
}

// 2500 - 2000 leaves 500, below both thresholds, yet one update puts out one star. The second goes
// out with the next update, which brings no points of its own.
TEST_F(ScoreBarTest, AnUndoPutsOutOneStarPerUpdateHighestFirst) {
    auto bar = shownBar();
    points(2500);
    stars.clear();
    points(-2000);
    EXPECT_EQ(stars, (std::vector<std::string>{"2-"})) << "only the highest lit star goes out";
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::EGG_END_RUN, false, vexel::Payload(nlohmann::json{{"update", true}}));
    EXPECT_EQ(stars, (std::vector<std::string>{"2-", "1-"})) << "the nestling update that follows";
    EXPECT_EQ(bar->maskstar(), 0u);
}

TEST_F(ScoreBarTest, AFreedNestlingCountsAThousandAndABarBuiltLateStartsFromTheScore) {
    // Set before the bar exists, so the bar has to catch up from the level and not from events.
    level->pointNOTnestling = level->realPoints = 1500;
    auto bar = shownBar();
    EXPECT_EQ(stars, (std::vector<std::string>{"1+"})) << "stars already earned light at the show";
    // 1500 points are the whole first segment of 60 px and half of the second, 22.5 of 45.
    EXPECT_DOUBLE_EQ(bar->fill()->summ_width(), 60 + 22.5);
    // One saved egg adds 1000 to the 1500 points, which passes the second threshold. The cast to a
    // reference throws if the level has no eggs to save.
    dynamic_cast<ISaveEgg&>(*level).setEggsSaveCount(1);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::EGG_END_RUN, false,
        vexel::Payload(nlohmann::json{{"name", "OWL"}, {"X", 0}, {"Y", 0}}));
    EXPECT_EQ(stars, (std::vector<std::string>{"1+", "2+"}));
    EXPECT_EQ(bar->getScore(), "002500");
}

}  // namespace
}  // namespace nestora::test
