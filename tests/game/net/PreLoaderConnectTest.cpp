/*
 * Checks the waiting overlay on a 480 by 800 stage: what it draws, how showing and removing it
 * repeat, and which failures take it down. The fixture puts a fresh stage into Config and replaces
 * the hooks, so that the spinner is a plain quad and log-outs and no-connection tips are counted.
 * Tests show the overlay with init() and end it with destroy(), a failure event on the global
 * dispatcher, or Connection::connectError(). They then compare the children of the stage, the live
 * node count and the counters.
 */
#include "game/net/PreLoaderConnect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "game/net/socialapi/NetworkEvent.h"
#include "tests/game/net/NetFixture.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {
namespace {

using ::testing::HasSubstr;

class PreLoaderConnectTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        stage = std::make_shared<vexel::Stage>(480, 800);
        Config::vexelStage = stage;
        // Neither factor is 1, so a spinner scaled by just one of them would show 0.5 or 2.
        Config::my_dialog_scale = 0.5;
        Config::scaleFactor = 2;
        auto& h = PreLoaderConnect::hooks();
        h.makeSpinner = [] { return std::make_shared<vexel::ColorQuad>(40, 40, 0xFFFFFF); };
        h.logOut = [this] { ++logOuts; };
        h.openNoConnect = [this] { ++noConnectTips; };
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        stage.reset();
        NetFixture::TearDown();
    }

    void failApiCall(const std::string& method) {
        // The name of the failed method travels as the event data, which is how it gets into the
        // log line checked further down.
        KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::FAIL_API_CONNECT, false,
                                                         nlohmann::json(method));
    }

    std::shared_ptr<vexel::Stage> stage;
    int logOuts = 0;
    int noConnectTips = 0;
};

TEST_F(PreLoaderConnectTest, CoversTheWholeStageDimmedWithACentredSpinnerAndTakesTouches) {
    stage->addChild(std::make_shared<vexel::ColorQuad>(480, 800, 0x00FF00));
    PreLoaderConnect::init();
    auto overlay = PreLoaderConnect::overlay();
    ASSERT_TRUE(overlay);
    // Index -1 is the last child, the one drawn on top; the green quad was added first and must
    // stay below.
    EXPECT_EQ(stage->getChildAt(-1), overlay);
    ASSERT_EQ(overlay->numChildren(), 2);
    auto dim = std::dynamic_pointer_cast<vexel::ColorQuad>(overlay->getChildAt(0));
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->color(), 0x000000u);
    EXPECT_DOUBLE_EQ(dim->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(dim->width(), 480);
    EXPECT_DOUBLE_EQ(dim->height(), 800);
    auto spinner = overlay->getChildAt(1);
    EXPECT_DOUBLE_EQ(spinner->scaleX(), 1.0);  // dialog scale 0.5 times scale factor 2
    // Half of 480 and of 800. Taking off half of the spinner's 40 pixels as well would give 220
    // and 380.
    EXPECT_DOUBLE_EQ(spinner->x(), 240);
    EXPECT_DOUBLE_EQ(spinner->y(), 400);
    // Touches anywhere land on the overlay, never on what lies below.
    auto* hit = stage->hitTest({10, 790});
    ASSERT_NE(hit, nullptr);
    // The point is near a corner, away from the spinner, so the dim quad has to take it although
    // the green quad covers the same spot.
    EXPECT_TRUE(overlay->contains(hit));
}

TEST_F(PreLoaderConnectTest, ShowingItAgainReusesTheOneOverlayOnTop) {
    PreLoaderConnect::init();
    auto first = PreLoaderConnect::overlay();
    auto dialog = std::make_shared<vexel::ColorQuad>(100, 100);
    stage->addChild(dialog);
    PreLoaderConnect::init();
    EXPECT_EQ(PreLoaderConnect::overlay(), first);
    // The dialog and one overlay; a second overlay would make three.
    EXPECT_EQ(stage->numChildren(), 2);
    EXPECT_EQ(stage->getChildAt(-1), first);
    // One destroy is enough: nothing is left behind eating touches.
    PreLoaderConnect::destroy();
    EXPECT_EQ(stage->numChildren(), 1);
    EXPECT_EQ(stage->getChildAt(0), dialog);
}

TEST_F(PreLoaderConnectTest, DestroyReleasesTheOverlayAndIsSafeWithoutOne) {
    PreLoaderConnect::destroy();
    const auto before = vexel::DisplayNode::liveCount();
    PreLoaderConnect::init();
    EXPECT_GT(vexel::DisplayNode::liveCount(), before);
    PreLoaderConnect::destroy();
    // Equality needs the group, the dim quad and the spinner all gone, so this test keeps no
    // pointer to the overlay in a local variable.
    EXPECT_EQ(vexel::DisplayNode::liveCount(), before);
    EXPECT_EQ(stage->numChildren(), 0);
    PreLoaderConnect::destroy();
    EXPECT_FALSE(PreLoaderConnect::overlay());
}

TEST_F(PreLoaderConnectTest, KeepsTheStageSizeOfTheMomentItWasShown) {
    PreLoaderConnect::init();
    stage->setStageSize(1000, 1000);
    auto dim = PreLoaderConnect::overlay()->getChildAt(0);
    EXPECT_DOUBLE_EQ(dim->width(), 480);
    EXPECT_DOUBLE_EQ(dim->height(), 800);
}

TEST_F(PreLoaderConnectTest, AFailedSocialCallWhileShownLogsOutTellsThePlayerAndRemovesIt) {
    failApiCall("friends.get");  // nothing shown: nothing happens
    EXPECT_FALSE(PreLoaderConnect::isShown());
    EXPECT_EQ(logOuts, 0);
    EXPECT_EQ(noConnectTips, 0);

    PreLoaderConnect::init();
    failApiCall("users.get");
    EXPECT_EQ(logOuts, 1);
    EXPECT_EQ(noConnectTips, 1);
    EXPECT_FALSE(PreLoaderConnect::overlay());
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[PreLoaderConnect] -> api error  users.get"));
    // The listener went with it.
    failApiCall("users.get");
    EXPECT_EQ(logOuts, 1);
}

TEST_F(PreLoaderConnectTest, AConnectionErrorRemovesIt) {
    PreLoaderConnect::init();
    Connection::connectError();
    EXPECT_FALSE(PreLoaderConnect::overlay());
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(PreLoaderConnectTest, WithoutADisplayRootNothingIsDrawnButItStillCountsAsShown) {
    Config::vexelStage.reset();
    PreLoaderConnect::init();
    EXPECT_FALSE(PreLoaderConnect::overlay());
    // Being shown is tracked apart from the overlay pointer, so the failure event below still logs
    // out and ends the shown state.
    EXPECT_TRUE(PreLoaderConnect::isShown());
    failApiCall("x");
    EXPECT_EQ(logOuts, 1);
    EXPECT_FALSE(PreLoaderConnect::isShown());
}

}  // namespace
}  // namespace nestora::test
