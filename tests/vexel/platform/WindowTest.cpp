/*
 * Exercises a headless window through its public surface: events, frames, screenshots and size.
 * Each test gets a fresh window from the fixture. Events are pushed on SDL's own queue and reach
 * the window or a sink through an EventPump, while drawing goes through a painter callback and is
 * judged by the frame's statistics or by a decoded PNG.
 */
#include "vexel/platform/Window.h"

#include <gtest/gtest.h>

#include "tests/support/GoldenImage.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TempDir.h"
#include "vexel/platform/sdl/EventPump.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // The window is 200x100 and the stage 100x100, so the stage is shown at scale 1 with a bar
        // of 50 pixels on either side.
        window = nestora::test::openHeadlessWindow(200, 100, why, 100, 100);
        // Skipping in SetUp also keeps the test body from running, so the tests may use the window
        // without checking it.
        if (!window) GTEST_SKIP() << "no renderer on this machine: " << why;
    }
    std::unique_ptr<vexel::Window> window;
};

TEST_F(WindowTest, HeadlessWindowNamesItsRenderer) {
    EXPECT_TRUE(window->headless());
    EXPECT_TRUE(window->rendererName() == "opengl" || window->rendererName() == "software")
        << window->rendererName();
    RecordProperty("renderer", window->rendererName());
}

TEST_F(WindowTest, PumpDeliversPointerEventsInStageCoordinates) {
    vexel::EventPump pump(*window);
    std::vector<vexel::InputEvent> seen;
    pump.setSink([&](const vexel::InputEvent& e) { seen.push_back(e); });
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // Window x 60 less the bar of 50 gives stage x 10; y has no bar and stays 10.
    down.button.x = 60;
    down.button.y = 10;
    SDL_PushEvent(&down);
    pump.pump();
    // Only the press is counted, since the pump may deliver other events that were waiting in
    // SDL's queue.
    std::vector<vexel::InputEvent> began;
    for (const auto& e : seen)
        if (e.kind == vexel::InputEvent::Kind::PointerBegan) began.push_back(e);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_DOUBLE_EQ(began[0].stage.x, 10);
    EXPECT_DOUBLE_EQ(began[0].stage.y, 10);
}

TEST_F(WindowTest, DeviceResetMakesSourcesUploadAgain) {
    auto tex = vexel::Texture::fromPixels(vexel::PixelBuffer(4, 4), "t");
    auto draw = [&](vexel::Painter& p) { p.drawRect({}, {0, 0, 4, 4}, tex.get(), 0xFFFFFF, 1); };
    window->renderFrame(draw);
    // The first frame copies the texture, the second finds it unchanged and copies nothing, and
    // the reset below makes the third copy it again.
    EXPECT_EQ(window->lastFrameStats().uploads, 1);
    window->renderFrame(draw);
    EXPECT_EQ(window->lastFrameStats().uploads, 0);

    vexel::EventPump pump(*window);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    pump.pump();
    window->renderFrame(draw);
    EXPECT_EQ(window->lastFrameStats().uploads, 1);
}

TEST_F(WindowTest, ScreenshotWritesTheWholeOutputAsPng) {
    nestora::test::TempDir dir;
    const std::string path = (dir / "frame.png").string();
    std::string error;
    ASSERT_TRUE(window->screenshot(
        [](vexel::Painter& p) {
            p.drawRect({}, {0, 0, 100, 100}, nullptr, 0xFF8000, 1);
        },
        path, &error))
        << error;
    const auto png = vexel::ImageDecoder::decodeFile(path);
    ASSERT_TRUE(png);
    // The picture has the size of the window, not of the stage, so the bars are part of it.
    EXPECT_EQ(png->width, 200);
    EXPECT_EQ(png->height, 100);
    // Window point (100,50) lies in the stage, which spans x 50 to 149, and 0xFF8000 reads back as
    // 255, 128, 0.
    const uint8_t* centre = png->at(100, 50);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 128);
    EXPECT_EQ(centre[2], 0);
    EXPECT_EQ(png->at(10, 50)[0], 0) << "the bar beside the stage";
    // The folder does not exist, so the call must return false and fill in the error.
    EXPECT_FALSE(
        window->screenshot([](vexel::Painter&) {}, (dir / "no" / "such" / "dir.png").string(), &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(WindowTest, PointerShapeAndSizeFollowRequests) {
    window->setPointerShape(vexel::PointerShape::Hand);
    EXPECT_EQ(window->pointerShape(), vexel::PointerShape::Hand);
    window->resize(300, 150);
    EXPECT_EQ(window->width(), 300);
    EXPECT_EQ(window->height(), 150);
    // The smaller ratio decides: 300/100 is 3 and 150/100 is 1.5, so the whole stage still fits.
    EXPECT_DOUBLE_EQ(window->pointerViewPort().scale(), 1.5);
    window->setFullScreen(true);
    EXPECT_TRUE(window->fullScreen());
    window->setFullScreen(false);
    EXPECT_FALSE(window->fullScreen());
}

}  // namespace
