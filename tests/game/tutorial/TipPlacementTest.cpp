// Where a tutorial tip stands: clear of the cells and the hand a lesson frames, and off the
// play area where the screen has room for it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/gui/tutorial/TipPlacement.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace nestora::test {
namespace {

using vexel::Rect;

Rect boxOf(const TipPlacement::Spot& spot, const Rect& tip) {
    const double w = tip.width * spot.scale, h = tip.height * spot.scale;
    return {spot.centre.x - w / 2, spot.centre.y - h / 2, w, h};
}

bool within(const Rect& box, const Rect& screen) {
    return box.x >= screen.x - 0.5 && box.y >= screen.y - 0.5 && box.right() <= screen.right() + 0.5 &&
           box.bottom() <= screen.bottom() + 0.5;
}

TEST(TipPlacement, TheTipLeavesTheFramedCellsAndWhereThereIsRoomThePlayArea) {
    struct Case {
        const char* what;
        Rect screen;
        Rect tip;
        std::vector<Rect> needed;
        std::vector<Rect> inView;
        bool offThePlayArea;
        std::optional<Rect> room = {};  // where the tip must stand
    };
    // The level screen at 768 x 1024: score panel, field window, booster strip; the lesson's
    // two bottom rows and the hand under them. The tip as the script puts it covers the top rows.
    const Rect score{16, 0, 736, 146}, window{160, 290, 450, 446}, strip{200, 915, 370, 65};
    const std::vector<Rect> bottomRows{{160, 636, 350, 100}}, hand{{300, 700, 180, 200}};
    std::vector<Rect> needed = bottomRows;
    needed.insert(needed.end(), hand.begin(), hand.end());
    // Landscape 1024 x 768: the unscaled field fills the height; no place holds a readable tip.
    const Rect landField{360, 64, 645, 645}, landScore{100, 36, 258, 390}, landStrip{0, 155, 95, 530};
    const std::vector<Rect> landNeeded{{580, 560, 146, 150}, {860, 70, 73, 76}, {650, 690, 150, 78}};
    // 1920 x 1080 with a field as tall as the window and a tall score panel: the only readable
    // place off them is the 465 px right of the field. The script puts the tip over the field.
    const Rect wide{0, 0, 1920, 1080}, tip{1308, 326, 612, 191};
    const std::vector<Rect> panels{{810, 0, 645, 1080}, {248, 127, 366, 900}, {29, 399, 111, 552}};
    auto with = [&](Rect more) {
        auto out = panels;
        out.push_back(more);
        return out;
    };
    // Level 1 at 1280 x 720: the field, the score panel, the strip, the hand on the bottom rows.
    const std::vector<Rect> level1{
        {490, 40, 638, 640}, {165.625, 31.875, 243.75, 375}, {-1, 121.5, 111, 552}};
    const std::vector<Rect> level1Hand{{619, 483, 244, 244}};
    for (const Case& c : {
             Case{"portrait, over the top rows",
                  {0, 0, 768, 1024},
                  {96, 210, 576, 180},
                  needed,
                  {score, window, strip},
                  true},
             Case{"portrait, already clear", {0, 0, 768, 1024}, {96, 140, 576, 150}, needed, {window}, true},
             Case{"landscape, no room off the field",
                  {0, 0, 1024, 768},
                  {20, 210, 576, 180},
                  landNeeded,
                  {landField, landScore, landStrip},
                  false},
             Case{"landscape, over the framed cells",
                  {0, 0, 1024, 768},
                  {400, 540, 576, 180},
                  landNeeded,
                  {landField, landScore, landStrip},
                  false},
             Case{"1920x1080, right of the field", wide, tip, {}, panels, true, Rect{1455, 0, 465, 1080}},
             Case{"1920x1080, the column blocked far below the tip",
                  wide,
                  tip,
                  {},
                  with({1700, 980, 100, 100}),
                  true,
                  Rect{1455, 0, 465, 980}},
             Case{"1920x1080, the column blocked far above the tip",
                  wide,
                  tip,
                  {{1500, 0, 300, 120}},
                  panels,
                  true,
                  Rect{1455, 120, 465, 960}},
             Case{"1280x720, under the score panel between the strip and the field",
                  {0, 0, 1280, 720},
                  {12, 197.625, 540, 168.75},
                  level1Hand,
                  level1,
                  true,
                  Rect{110, 406.875, 380, 313.125}},
         }) {
        SCOPED_TRACE(c.what);
        const TipPlacement::Spot spot = TipPlacement::place(c.screen, c.tip, c.needed, c.inView);
        const Rect box = boxOf(spot, c.tip);
        EXPECT_TRUE(within(box, c.screen)) << box.x << "," << box.y << " " << box.width << "x" << box.height;
        for (const Rect& r : c.needed) EXPECT_FALSE(TipPlacement::overlaps(box, r)) << r.x << "," << r.y;
        if (c.room) {
            EXPECT_TRUE(within(box, *c.room))
                << box.x << "," << box.y << " " << box.width << "x" << box.height;
        }
        if (c.offThePlayArea) {
            for (const Rect& r : c.inView) EXPECT_FALSE(TipPlacement::overlaps(box, r)) << r.x << "," << r.y;
            EXPECT_GE(spot.scale, TipPlacement::SMALLEST_SCALE);
        }
        EXPECT_LE(spot.scale, 1);
        EXPECT_GT(spot.scale, 0);
    }
}

TEST(TipPlacement, InPortraitTheBandBetweenThePanelsKeepsTheTipWhereItStood) {
    // The level screen at 768 x 1024 (score panel, field window, booster strip, the lesson's rows
    // and hand): the band between the score panel and the field holds the tip at 144 / 180; it
    // stands in the band's middle, under the script's place.
    const Rect tip{96, 210, 576, 180};
    const std::vector<Rect> needed{{160, 636, 350, 100}, {300, 700, 180, 200}};
    struct Case {
        const char* what;
        std::vector<Rect> inView;
    };
    for (const Case& c :
         {Case{"score panel, field, strip", {{16, 0, 736, 146}, {160, 290, 450, 446}, {200, 915, 370, 65}}},
          // A column free from the panel to the strip beside the field holds it smaller.
          Case{"and a narrow column right of the field",
               {{16, 0, 736, 146}, {160, 290, 300, 446}, {200, 915, 370, 65}}}}) {
        SCOPED_TRACE(c.what);
        const auto spot = TipPlacement::place({0, 0, 768, 1024}, tip, needed, c.inView);
        EXPECT_DOUBLE_EQ(spot.scale, 0.8);
        EXPECT_DOUBLE_EQ(spot.centre.x, 384);
        EXPECT_DOUBLE_EQ(spot.centre.y, 218);
    }
}

TEST(TipPlacement, AClearTipStaysWhereTheScriptPutIt) {
    const Rect tip{96, 140, 576, 150};
    const auto spot =
        TipPlacement::place({0, 0, 768, 1024}, tip, {{160, 636, 350, 100}}, {{160, 290, 450, 446}});
    EXPECT_DOUBLE_EQ(spot.centre.x, 384);
    EXPECT_DOUBLE_EQ(spot.centre.y, 215);
    EXPECT_DOUBLE_EQ(spot.scale, 1);
}

class TipOnTheStageTest : public TutorialTest {
protected:
    /// The tip's box on the stage as the overlay has placed it.
    Rect tipBox(const TutorialBase& overlay) const {
        auto tip = std::dynamic_pointer_cast<MenuTips>(overlay.getChildByName("tutorDialog"));
        if (!tip || !tip->dialog()) return {};
        const auto& inner = tip->dialog();
        const vexel::Point c = inner->localToGlobal({0, 0});
        const double s = inner->transformationMatrixTo(stage.get()).a;
        const double w = MenuTips::BODY_WIDTH * s, h = MenuTips::BODY_HEIGHT * s;
        return {c.x - w / 2, c.y - h / 2, w, h};
    }
};

TEST_F(TipOnTheStageTest, InPortraitAndLandscapeTheTipHidesNoFramedCellNorTheHand) {
    struct Case {
        const char* what;
        int width, height;
        int32_t level;
        std::vector<std::string> rows;
        const char* type;
    };
    auto first = noPairs(9);
    first[6] = "BRBYBYBRY";
    first[7] = "RGGGGGGGB";
    first[8] = "YGGGGGGGR";
    // Three nestlings on the top row and a green group of four at the bottom, over stones with
    // no pair and no green.
    std::vector<std::string> nestlings;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) row += "BYRP"[(c + 2 * r) % 4];
        nestlings.push_back(row);
    }
    for (int c : {0, 4, 8}) nestlings[0][c] = 'n';
    nestlings[8].replace(0, 4, "GGGG");
    for (const Case& c : {Case{"portrait, first level", 768, 1024, 1, first, "green"},
                          Case{"landscape, first level", 1024, 768, 1, first, "green"},
                          Case{"portrait, nestlings", 768, 1024, 3, nestlings, "pink"},
                          Case{"landscape, nestlings", 1024, 768, 3, nestlings, "pink"}}) {
        SCOPED_TRACE(c.what);
        Config::isPortrait = c.width < c.height;
        Config::stageWidth = c.width;
        Config::stageHeight = c.height;
        stage->setStageSize(c.width, c.height);
        Config::iam->setLevel(c.level);
        auto f = field(c.rows, c.type);
        // The window's place in landscape: the field beside the panels, its rows on the screen.
        if (!Config::isPortrait) f->container()->setPosition(330, 64 - f->currentBeginRow() * 70.0);
        auto overlay = ask(c.level, 2);
        ASSERT_TRUE(overlay);
        frame(2);
        const Rect box = tipBox(*overlay);
        ASSERT_GT(box.width, 0) << "the tip is shown";
        EXPECT_GE(box.x, -0.5);
        EXPECT_GE(box.y, -0.5);
        EXPECT_LE(box.right(), c.width + 0.5);
        EXPECT_LE(box.bottom(), c.height + 0.5);
        ASSERT_FALSE(overlay->pointBlock().empty());
        for (const auto& block : overlay->pointBlock())
            EXPECT_FALSE(TipPlacement::overlaps(box, block->getBounds(stage.get())))
                << "cell " << block->index();
        for (const Rect& hole : overlay->holes()) EXPECT_FALSE(TipPlacement::overlaps(box, hole));
        TutorialBase::abortAny();
        stage->removeChildren(0, -1, true);
        restart();
    }
}

}  // namespace
}  // namespace nestora::test
