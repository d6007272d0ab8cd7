// The flying score: its font by block colour, its label, its place and scale, and its 79 frames
// of rising, sinking and fading before it removes itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gui/text/FlyText.h"
#include "tests/game/particles/ParticleFixture.h"

namespace nestora::test {
namespace {

class FlyTextTest : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        Config::my_scale = 0.75;
        Config::scaleFactor = 2;
    }
    // Block position and label position differ: the block is put at 100, 300, and the text places
    // itself from there. The caller shares ownership with the stage, so the object can still be
    // asked about its state after it has left the stage.
    std::shared_ptr<FlyText> flying(const std::string& colour, uint32_t score = 250) {
        auto text = std::make_shared<FlyText>(colour, score, 100, 300);
        stage->addChild(text);
        return text;
    }
};

TEST_F(FlyTextTest, TheFontFollowsTheBlocksColour) {
    struct Case {
        std::string colour, font;
    };
    // The match is exact and case-sensitive: "red" gets the fallback font just as an unknown
    // colour or an empty one does.
    for (const auto& c : std::vector<Case>{{"BLUE", "heavy_blue"},
                                           {"GREEN", "heavy_green"},
                                           {"RED", "heavy_red"},
                                           {"PINK", "heavy_pink"},
                                           {"YELLOW", "heavy_yellow"},
                                           {"GREY", "blockheavy_100"},
                                           {"ORANGE", "blockheavy_100"},
                                           {"red", "blockheavy_100"},
                                           {"", "blockheavy_100"}}) {
        SCOPED_TRACE(c.colour);
        auto text = flying(c.colour, 1960);
        ASSERT_TRUE(text->label());
        EXPECT_EQ(text->label()->fontName(), c.font);
        EXPECT_EQ(text->label()->text(), "1960");
        text->removeFromParent(true);
    }
}

TEST_F(FlyTextTest, TheLabelIsABoxOfOneHundredFiftyByEightyAboutTheOrigin) {
    // The score is above 2147483647, the largest signed 32-bit value, so a signed conversion on
    // the way to the label would show a negative number.
    auto text = flying("RED", 4000000000u);
    const auto& label = *text->label();
    EXPECT_EQ(label.text(), "4000000000") << "an unsigned number";
    EXPECT_EQ(label.boxWidth(), 150);
    EXPECT_EQ(label.boxHeight(), 80);
    // Half of the box in each direction, -150 / 2 and -80 / 2, so the scale of the text acts about
    // the middle of the box.
    EXPECT_EQ(label.x(), -75);
    EXPECT_EQ(label.y(), -40);
    EXPECT_EQ(label.fontSize(), 36);
    EXPECT_EQ(label.hAlign(), vexel::HAlign::Left);
    EXPECT_TRUE(label.batchable());
    EXPECT_EQ(text->x(), 170) << "70 to the right of the block";
    EXPECT_EQ(text->y(), 300);
    EXPECT_DOUBLE_EQ(text->scaleX(), 1.5);
    EXPECT_FALSE(text->touchable());
}

TEST_F(FlyTextTest, ItRisesSeventeenFramesSinksAndFadesAndIsGoneAfterSeventyNine) {
    auto text = flying("BLUE");
    auto container = text->container();
    loopFrames(1);
    EXPECT_NEAR(container->y(), -2.7, 1e-9);
    EXPECT_NEAR(container->x(), 0.1, 1e-9);
    loopFrames(16);
    EXPECT_NEAR(container->y(), -47.26, 0.01) << "the top of the rise";
    EXPECT_NEAR(container->x(), 7.14, 0.01);
    EXPECT_FALSE(text->sinking());
    EXPECT_DOUBLE_EQ(container->alpha(), 1);
    // Frame 18 is the first of the sinking: x gains 0.3 (7.14 to 7.44) and alpha loses 0.05, which
    // reaches zero after 20 such frames.
    loopFrames(1);
    EXPECT_TRUE(text->sinking());
    EXPECT_NEAR(container->y(), -47.06, 0.01) << "down by 0.2 a frame";
    EXPECT_NEAR(container->x(), 7.44, 0.01);
    EXPECT_NEAR(container->alpha(), 0.95, 1e-9);
    loopFrames(18);
    EXPECT_GT(container->alpha(), 0) << "19 frames into the sinking";
    loopFrames(1);
    EXPECT_EQ(container->alpha(), 0) << "transparent 20 frames into the sinking";
    // The frames so far are 1 + 16 + 1 + 18 + 1 = 37, so 41 more make 78. The text stays on the
    // stage, fully transparent, for the rest of its life.
    loopFrames(41);
    EXPECT_EQ(text->parent(), stage.get()) << "frame 78 still runs";
    loopFrames(1);
    EXPECT_FALSE(text->parent()) << "removed on frame 79";
    EXPECT_TRUE(text->isDisposed());
    EXPECT_FALSE(text->label());
    loopFrames(3);
    // The test's own references have to go before the release check, or they would keep both
    // objects alive.
    text.reset();
    container.reset();
    expectAllReleased();
}

TEST_F(FlyTextTest, OffTheStageItWaitsAndItGoesWithItsContainer) {
    auto holder = std::make_shared<vexel::DisplayGroup>();
    auto text = std::make_shared<FlyText>("GREY", 1000, 0, 0, true);
    holder->addChild(text);
    loopFrames(5);
    EXPECT_EQ(text->container()->y(), 0) << "no frames off the stage";
    stage->addChild(holder);
    loopFrames(5);
    EXPECT_LT(text->container()->y(), 0);
    holder->removeFromParent(true);
    // 80 frames are more than the whole life of 79, so a frame handler left behind by the removal
    // would have had time to run out.
    loopFrames(80);
    EXPECT_TRUE(text->isDisposed());
    holder.reset();
    text.reset();
    expectAllReleased();
}

}  // namespace
}  // namespace nestora::test
