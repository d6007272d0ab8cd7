/*
 * Renders a small stage in a headless window and checks the pixels that SpritesUtils returns for
 * the whole stage and for a single node. The painter and the stage are reached through static
 * members, so the fixture sets them before each test and clears them afterwards. On a machine
 * without a renderer the tests are skipped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/mobile/Config.h"
#include "game/utils/SpritesUtils.h"
#include "tests/support/HeadlessWindow.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

class SpritesSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        window = test::openHeadlessWindow(64, 64, why, 64, 64);
        // Skipping here also skips the test body, but TearDown still runs, so it must cope with a
        // window that was never opened.
        if (!window) GTEST_SKIP() << "no renderer on this machine: " << why;
        SpritesUtils::painter = &window->painter();
        stage = std::make_shared<vexel::Stage>(64, 64, 0x000080);
        Config::vexelStage = stage;
        auto holder = std::make_shared<vexel::DisplayGroup>();
        holder->setPosition(10, 20);
        quad = std::make_shared<vexel::ColorQuad>(16, 8, 0xFF0000);
        // With its holder at (10, 20) the quad covers stage columns 14 to 29 and rows 20 to 27, so
        // (15, 22) is red and (0, 0) shows the background.
        quad->setX(4);
        holder->addChild(quad);
        stage->addChild(holder);
    }
    void TearDown() override {
        // The painter belongs to the window, so the static pointer is cleared before the window is
        // destroyed.
        SpritesUtils::painter = nullptr;
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    // Packs the four bytes with red highest and alpha lowest, so opaque red reads 0xFF0000FF.
    static uint32_t rgba(const vexel::PixelBuffer& p, int x, int y) {
        const uint8_t* c = p.at(x, y);
        return (uint32_t(c[0]) << 24) | (uint32_t(c[1]) << 16) | (uint32_t(c[2]) << 8) | c[3];
    }

    std::unique_ptr<vexel::Window> window;
    std::shared_ptr<vexel::Stage> stage;
    std::shared_ptr<vexel::ColorQuad> quad;
};

TEST_F(SpritesSnapshotTest, TheScreenShotIsTheOpaqueStageAtItsSize) {
    auto shot = SpritesUtils::screenShot();
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 64);
    EXPECT_EQ(shot->height, 64);
    EXPECT_EQ(rgba(*shot, 0, 0), 0x000080FFu);
    EXPECT_EQ(rgba(*shot, 15, 22), 0xFF0000FFu);
}

TEST_F(SpritesSnapshotTest, ACopyIsTheNodeAloneAtTheSizeOfItsBounds) {
    quad->setAlpha(0.5);
    auto copy = SpritesUtils::copyAsBitmapData(quad.get());
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->width, 16);
    EXPECT_EQ(copy->height, 8);
    const uint8_t* c = copy->at(0, 0);
    // Red stays at 255 although alpha is about half: the copy holds colours that are not
    // multiplied by alpha.
    EXPECT_EQ(c[0], 255);
    EXPECT_NEAR(c[3], 128, 2);
    // With the opaque flag the half-transparent quad is laid over the given background, so alpha
    // becomes 255.
    auto opaque = SpritesUtils::copyAsBitmapData(quad.get(), true, 0xFF00FF00);
    EXPECT_EQ(opaque->at(8, 4)[3], 255);
    auto image = SpritesUtils::copyAsImage(quad.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 16);
}

TEST_F(SpritesSnapshotTest, WithoutARendererThereIsNoPicture) {
    SpritesUtils::painter = nullptr;
    EXPECT_FALSE(SpritesUtils::screenShot().has_value());
    EXPECT_EQ(SpritesUtils::copyAsImage(quad.get()), nullptr);
}

}  // namespace
}  // namespace nestora
