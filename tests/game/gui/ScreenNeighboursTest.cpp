#include <gtest/gtest.h>

#include "game/AssetLib.h"
#include "game/animals/BaseAnimal.h"
#include "game/dailybonus/DailyBonusClip.h"
#include "game/friends/ribbon/FriendsIcon.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/SharedManager.h"
#include "game/utils/SoundManager.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/gui/TestPlayers.h"
#include "tests/support/TempDir.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {
namespace {

// The players reach the sound manager and the frame queue without anything installed.
class ScreenNeighboursTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        auto& s = ScreenSources::get();
        // Both hooks are copied out before the reset, which would otherwise lose them, and are put
        // back after it. They are the only ones that still serve the test's own layouts and
        // pictures.
        auto getObject = s.getObject;
        auto getDialogElement = s.getDialogElement;
        ScreenSources::reset();
        s.getObject = getObject;
        s.getDialogElement = getDialogElement;
        SharedManager::resetForTests();
        SharedManager::useDirectory(&stores);  // the sound switch is stored
        SoundManager::resetForTests();
        AssetLib::reset();
        EnterFramePlayer::resetForTests();
        Log::getInstanse().clear();
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        ScreenFixture::TearDown();
    }

    TempDir dir;
    // Built from dir.path(), so it must stay declared after dir: members are initialised in
    // declaration order.
    vexel::StoreDirectory stores{dir.path()};
};

TEST_F(ScreenNeighboursTest, LowDeviceFreezeGoesThroughTheFrameQueue) {
    // The device must be marked low before the bird is made, since the bird queues its freeze as
    // it is set up. The frame hook is a stub that never calls back, so the queued call waits until
    // the test runs the queue by hand.
    DeviceInfo::platform().loadLowDevice = [] { return std::optional<bool>(true); };
    DeviceInfo::platform().onEachFrame = [](std::function<void(double)>) { return vexel::Subscription(); };
    DeviceInfo::instance().checkDeviceForLow();
    auto animal = onStage(std::make_shared<BaseAnimal>(L(layoutOf(2, {})), "BIRD_SOVA_3"));
    EXPECT_EQ(EnterFramePlayer::queuedCount(), 1u);
    EnterFramePlayer::onEnterFrame();
    EXPECT_TRUE(animal->isFlattened());
}

TEST_F(ScreenNeighboursTest, TapSoundGoesToTheSoundManager) {
    SoundManager::setSoundEnabled(true);
    pictures["BTN_OK"] = "gui";
    auto d = onStage(std::make_shared<TestDialog>("TAP", L(layoutOf(1, {{at("BTN_OK")}}))));
    d->show();
    frame();
    // The middle of the 768 x 1024 stage, where the button lies with its layout entry at (0, 0).
    tap(384, 512);
    ASSERT_EQ(d->taps, std::vector<std::string>{"BTN_OK"});
    // No sound is loaded after AssetLib::reset, so the manager logs the miss, and that line shows
    // that the tap's request reached it. SetUp cleared the log, so the line cannot come from an
    // earlier test.
    EXPECT_NE(Log::getInstanse().getLog().find("No sound: button1"), std::string::npos);
    d->soundOff();
    EXPECT_FALSE(SoundManager::isSoundEnabled());
}

// The number after the double underscore reaches the element: FRIENDS_ICON__3 gives type 3 and
// DAILY_BONUS_CLIP__6 gives day 6. The state is the label the caller was shown with, and show()
// without a label gives "default".
TEST_F(ScreenNeighboursTest, FactoryElementsTakeTheCallersStateLabelAndTail) {
    // The icon plays a layout of its own.
    addLayout("FRIENDS_ICON_V", layoutOf(1, {{}}));
    auto d = onStage(std::make_shared<TestDialog>(
        "MENU_FRIENDS",
        L(layoutOf(2, same(2, {at("FRIENDS_ICON__3")}), Json{{"loading_in", 1}, {"finish", 2}}))));
    d->show("loading_in");
    frame();
    ASSERT_TRUE(d->part("FRIENDS_ICON__3"));
    auto icon = std::dynamic_pointer_cast<FriendsIcon>(d->part("FRIENDS_ICON__3")->object());
    ASSERT_TRUE(icon);
    EXPECT_DOUBLE_EQ(icon->type, 3);
    EXPECT_EQ(icon->state, "loading_in");
    EXPECT_TRUE(d->part("FRIENDS_ICON__3")->touchable()) << "factory elements take taps";

    // The day card plays a layout of its own: one frame is enough here.
    addLayout("DAILY_BONUS_CLIP_V", layoutOf(1, {{}}));
    auto e = onStage(std::make_shared<TestElement>(
        "ELEMENT", L(layoutOf(1, {{at("DAILY_BONUS_CLIP__6"), at("FRIENDS_ICON__1")}}))));
    e->show();
    auto day = std::dynamic_pointer_cast<DailyBonusClip>(e->part("DAILY_BONUS_CLIP__6")->object());
    ASSERT_TRUE(day);
    EXPECT_EQ(day->day, 6);
    EXPECT_EQ(std::dynamic_pointer_cast<FriendsIcon>(e->part("FRIENDS_ICON__1")->object())->state, "default");
}

TEST_F(ScreenNeighboursTest, DialogButtonsWobbleUntilTheDialogGoes) {
    pictures["BTN_OK"] = "gui";
    auto& effects = VexelGuiEffects::instance();
    auto d = onStage(std::make_shared<TestDialog>("WOBBLE", L(layoutOf(1, {{at("BTN_OK")}}))));
    d->show();
    frame();
    ASSERT_EQ(effects.registrationCount(), 1u);
    EXPECT_TRUE(effects.running());
    auto button = d->part("BTN_OK");
    EnterFramePlayer::onEnterFrame();
    EnterFramePlayer::onEnterFrame();
    EXPECT_NE(button->scaleX(), 1);
    // The wobble is opposite on the two axes: a scaleX of 1.02 would need a scaleY of 0.98.
    EXPECT_NEAR(button->scaleX() - 1, -(button->scaleY() - 1), 1e-12);
    // The local pointer still holds the dialog, so the registrations have to go as it leaves the
    // stage. With none left, the effects must stop running too.
    stage->removeChild(d.get());
    EXPECT_EQ(effects.registrationCount(), 0u) << "the dialog's destructor removes its registrations";
    EXPECT_FALSE(effects.running());
}

TEST_F(ScreenNeighboursTest, TouchCatcherGivesTheWholeElementTheSteadyEffect) {
    pictures["BTN_OK"] = "gui";
    auto d = onStage(std::make_shared<TestDialog>("SMALL_BTN", L(layoutOf(1, {{at("BTN_OK")}}))));
    d->show();
    frame();
    // Counted after the dialog is shown, because its button may already be registered; only the
    // one that addQuadTouch adds is tested.
    const auto before = VexelGuiEffects::instance().registrationCount();
    d->addQuadTouch();
    EXPECT_EQ(VexelGuiEffects::instance().registrationCount(), before + 1);
    EnterFramePlayer::onEnterFrame();
    EXPECT_NE(d->scaleX(), 1);
    EXPECT_NEAR(d->scaleX(), d->scaleY(), 1e-12) << "steady: both ways alike";
}

}  // namespace
}  // namespace nestora::test
