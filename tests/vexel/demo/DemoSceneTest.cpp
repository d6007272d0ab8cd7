// The demo scene: its picture against the reference, its clean teardown, and the script
// host finding its parts through the view port.

#include "tests/support/GoldenImage.h"
#include "tests/vexel/app/EngineFixture.h"
#include "vexel/app/EngineScriptHost.h"
#include "vexel/demo/DemoScene.h"
#include "vexel/display/DisplayNode.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/text/BitmapFont.h"

#include <filesystem>

namespace {

using namespace engine_test;

class DemoSceneTest : public EngineFixture {};

TEST_F(DemoSceneTest, OneSecondInLooksLikeTheReference) {
    // This is the stage's full size, so one stage unit covers one pixel of the reference.
    OPEN_ENGINE_OR_SKIP(768, 1024);
    // The built fonts of this tree: a change of their art calls for a new reference
    // (NESTORA_UPDATE_GOLDEN=1).
    vexel::DemoScene::build(*engine->stage(), engine->nativeStage().get(),
                            std::filesystem::path(NESTORA_BINARY_DIR) / "assets");
    // Thirty steps make up one second of scene time. The frames are stepped by hand, so the
    // picture doesn't depend on how fast the machine runs.
    for (int i = 0; i < 30; ++i) vexel::FrameLoop::instance().stepFrame();
    vexel::PixelBuffer frame;
    engine->render(&frame);
    // The reference is drawn by GL; SDL's software fall-back samples the edges of turned
    // pictures otherwise, so it may differ along edges (about 1% of the pixels), not inside.
    const bool software = engine->window().rendererName() == "software";
    EXPECT_TRUE(nestora::test::matchesGolden(frame, "demo-scene", 8, software ? 0.02 : 0.002));
}

TEST_F(DemoSceneTest, TweenIsHalfWayAfterOneSecond) {
    OPEN_ENGINE_OR_SKIP();
    auto root = vexel::DemoScene::build(*engine->stage());
    auto runner = root->getChildByName("demoRunner");
    ASSERT_TRUE(runner);
    // Taken before the first step, so the checks below hold wherever the scene places the runner.
    const double start = runner->x();
    for (int i = 0; i < 30; ++i) vexel::FrameLoop::instance().stepFrame();
    // The runner covers 600 units in 60 steps and then turns round: 300 after 30 steps, 600 after
    // 60, and 300 again after 90.
    EXPECT_DOUBLE_EQ(runner->x(), start + 300);
    for (int i = 0; i < 30; ++i) vexel::FrameLoop::instance().stepFrame();
    EXPECT_DOUBLE_EQ(runner->x(), start + 600);
    for (int i = 0; i < 30; ++i) vexel::FrameLoop::instance().stepFrame();
    EXPECT_DOUBLE_EQ(runner->x(), start + 300) << "and on its way back";
}

TEST_F(DemoSceneTest, TeardownLeavesNoNodesOrAnimationsBehind) {
    // Counted before the engine opens, because the engine's own stage is a node too and must be
    // gone again at the end.
    const int64_t before = vexel::DisplayNode::liveCount();
    {
        OPEN_ENGINE_OR_SKIP();
        // The returned root is dropped on purpose. A pointer kept here would hold nodes alive and
        // spoil the count after teardown.
        vexel::DemoScene::build(*engine->stage());
        for (int i = 0; i < 10; ++i) vexel::FrameLoop::instance().stepFrame();
        engine->render();
        // Shows that there was something to clean up; without it, the equal counts at the end
        // would also hold for a scene that built nothing.
        EXPECT_GT(vexel::DisplayNode::liveCount(), before + 10);
        EXPECT_GT(vexel::Animator::shared().size(), 0);
        // The engine has to go before the counts are compared, since its stage holds the scene.
        engine.reset();
    }
    EXPECT_EQ(vexel::DisplayNode::liveCount(), before);
    EXPECT_EQ(vexel::Animator::shared().size(), 0);
}

TEST_F(DemoSceneTest, ScriptHostFindsShownPartsAndTapsThemThroughTheViewPort) {
    OPEN_ENGINE_OR_SKIP(384, 512);  // the stage at half size
    // Created before the scene is built, so that its log also catches the "demo: scene ready" line
    // checked further down.
    vexel::EngineScriptHost host(*engine);
    auto root = vexel::DemoScene::build(*engine->stage());
    const auto centre = host.findTouchable(vexel::DemoScene::kTapTargetName);
    ASSERT_TRUE(centre);
    // The panel spans stage 400..700 x 680..840.
    EXPECT_DOUBLE_EQ(centre->x, 275);
    EXPECT_DOUBLE_EQ(centre->y, 380);
    // The point goes back in exactly as findTouchable() gave it, which proves that lookup and
    // pointer input use the same units.
    host.pointerDown(*centre);
    host.pointerUp(*centre);
    const auto& lines = host.logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "demo: tapped demoPanel"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "demo: scene ready"), lines.end());

    root->getChildByName(vexel::DemoScene::kTapTargetName)->setTouchable(false);
    EXPECT_FALSE(host.findTouchable(vexel::DemoScene::kTapTargetName)) << "not touchable";
    EXPECT_TRUE(host.isVisible(vexel::DemoScene::kTapTargetName)) << "yet still shown";
    root->setVisible(false);
    EXPECT_FALSE(host.isVisible("demoClip")) << "a hidden ancestor hides it";
    // An unknown name simply counts as not visible.
    EXPECT_FALSE(host.isVisible("noSuchName"));
}

TEST_F(DemoSceneTest, ScriptHostKeepsTheLogSinkInPlace) {
    OPEN_ENGINE_OR_SKIP();
    std::vector<std::string> sunk;
    vexel::setLogSink([&](const std::string& line) { sunk.push_back(line); });
    {
        // The host listens to the log only while it lives. The sink set before it must get each
        // line both during that time and after the host is gone, which is why the host has a block
        // of its own.
        vexel::EngineScriptHost host(*engine);
        vexel::logLine("seen by both");
        EXPECT_EQ(host.logLines().back(), "seen by both");
    }
    vexel::logLine("after the host");
    // The sink refers to the local list, so it has to be taken out before the list goes away.
    vexel::setLogSink(nullptr);
    EXPECT_EQ(sunk, (std::vector<std::string>{"seen by both", "after the host"}));
}

}  // namespace

namespace {

class ScriptHostIoTest : public engine_test::EngineFixture {};

TEST_F(ScriptHostIoTest, WaitForIoRunsThePumpsUntilNothingIsInFlightWithoutMovingTime) {
    OPEN_ENGINE_OR_SKIP();
    vexel::EngineScriptHost host(*engine);
    int replies = 0;
    // Each run of the pumps stands for one reply. The watch reports work in flight while fewer
    // than three have come, so waitForIo() has to run the pumps exactly three times.
    auto pump = vexel::FrameLoop::instance().addPump([&] { ++replies; });
    auto watch = engine->addIoWatch([&] { return replies < 3; });
    const int64_t before = clock->nowMs();
    const int64_t frames = vexel::FrameLoop::instance().frameCount();
    host.waitForIo();
    EXPECT_EQ(replies, 3);
    EXPECT_EQ(clock->nowMs(), before) << "virtual time waits for the reply";
    // The pumps ran without a frame being stepped, so animations stand still during the wait.
    EXPECT_EQ(vexel::FrameLoop::instance().frameCount(), frames);
    // The watch already reports nothing in flight, so not even one pump run is allowed; a loop
    // that pumps before it asks would make this 4.
    host.waitForIo();
    EXPECT_EQ(replies, 3) << "nothing in flight: no waiting";
}

}  // namespace
