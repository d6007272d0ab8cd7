#include "vexel/runtime/Lifecycle.h"

#include <SDL_platform.h>
#include <SDL_scancode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/vexel/runtime/RuntimeFixture.h"

namespace {

using vexel::FrameLoop;
using vexel::Lifecycle;
using LifecycleTest = vexel::test::RuntimeTest;

TEST_F(LifecycleTest, DeactivationStopsFramesOnceAndActivationRestoresThirty) {
    FrameLoop loop;
    Lifecycle app(&loop);
    std::vector<std::string> calls;
    auto a = app.onActivate([&] { calls.push_back("active@" + std::to_string(loop.frameRate())); });
    auto d = app.onDeactivate([&] { calls.push_back("inactive@" + std::to_string(loop.frameRate())); });
    int pumps = 0;
    auto p = loop.addPump([&] { ++pumps; });

    app.notifyDeactivate();
    app.notifyDeactivate();  // focus loss and minimise of the same trip
    EXPECT_FALSE(app.active());
    loop.advance(500);
    EXPECT_EQ(loop.frameCount(), 0);
    EXPECT_GT(pumps, 0);
    app.notifyActivate();
    app.notifyActivate();
    EXPECT_THAT(calls, ::testing::ElementsAre("inactive@0.000000", "active@30.000000"));
    loop.advance(100);
    EXPECT_EQ(loop.frameCount(), 3);
}

TEST_F(LifecycleTest, ListenersRunInRegistrationOrderAndOneFailureDoesNotStopTheRest) {
    Lifecycle app;
    std::vector<int> order;
    auto first = app.onDeactivate([&] {
        order.push_back(1);
        throw std::runtime_error("save failed");
    });
    auto second = app.onDeactivate([&] { order.push_back(2); });
    app.notifyDeactivate();
    EXPECT_THAT(order, ::testing::ElementsAre(1, 2));
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("save failed")));
    EXPECT_EQ(FrameLoop::instance().frameRate(), 0);  // no loop given: the shared one
}

TEST_F(LifecycleTest, BackKeyStopsAtTheFirstListenerThatHandlesIt) {
    Lifecycle app;
    EXPECT_FALSE(app.notifyBackKey());
    std::vector<std::string> asked;
    auto a = app.onBackKey([&] {
        asked.push_back("a");
        return false;
    });
    auto b = app.onBackKey([&] {
        asked.push_back("b");
        return true;
    });
    auto c = app.onBackKey([&] {
        asked.push_back("c");
        return true;
    });
    EXPECT_TRUE(app.notifyBackKey());
    EXPECT_THAT(asked, ::testing::ElementsAre("a", "b"));
}

TEST_F(LifecycleTest, EscapeAndAcBackAreTheBackKeyButBackspaceIsNot) {
    EXPECT_TRUE(Lifecycle::isBackKey(SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(Lifecycle::isBackKey(SDL_SCANCODE_AC_BACK));
    EXPECT_FALSE(Lifecycle::isBackKey(SDL_SCANCODE_BACKSPACE));
}

TEST_F(LifecycleTest, ResizeReportsRealChangesAndOrientationFollowsTheShape) {
    Lifecycle app;
    std::vector<std::pair<int, int>> sizes;
    auto r = app.onResize([&](int32_t w, int32_t h) { sizes.emplace_back(w, h); });
    app.setScreenSize(640, 960);
    EXPECT_TRUE(app.isPortrait());
    app.setScreenSize(640, 960);
    app.setScreenSize(960, 640);
    EXPECT_EQ(app.orientation(), vexel::Orientation::Landscape);
    app.setScreenSize(700, 700);
    EXPECT_FALSE(app.isPortrait());  // square is not taller than wide
    EXPECT_EQ(sizes.size(), 3u);
}

TEST_F(LifecycleTest, ExitRunsListenersThenStopsTheLoop) {
    FrameLoop loop;
    Lifecycle app(&loop);
    bool loopStoppedWhenHeard = true;
    auto e = app.onExit([&] { loopStoppedWhenHeard = loop.exitRequested(); });
    app.requestExit();
    EXPECT_FALSE(loopStoppedWhenHeard);
    EXPECT_TRUE(loop.exitRequested());
}

TEST_F(LifecycleTest, DeviceDescriptionIsSdlsPlatformTextUnlessOverridden) {
    Lifecycle app;
    EXPECT_EQ(app.device().manufacturer, SDL_GetPlatform());
    EXPECT_FALSE(app.device().os.empty());
    app.setDevice({"Android", "Android 4.4"});
    EXPECT_EQ(app.device().manufacturer, "Android");
}

TEST_F(LifecycleTest, UncaughtErrorHandlerReceivesGuardedFailures) {
    Lifecycle app;
    std::vector<vexel::UncaughtError> errors;
    app.setUncaughtErrorHandler([&](const vexel::UncaughtError& e) { errors.push_back(e); });
    EXPECT_FALSE(vexel::guarded("http completion", [] { throw std::runtime_error("bad reply"); }));
    EXPECT_TRUE(vexel::guarded("http completion", [] {}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].where, "http completion");
    EXPECT_EQ(errors[0].message, "bad reply");
}

TEST_F(LifecycleTest, AThrowingErrorHookIsLoggedNotRethrown) {
    vexel::setErrorHook([](const vexel::UncaughtError&) { throw std::runtime_error("hook broke"); });
    EXPECT_FALSE(vexel::guarded("event", [] { throw std::runtime_error("first"); }));
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("first")));
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("hook broke")));
}

}  // namespace
