#include <gtest/gtest.h>

#include "game/AssetLib.h"
#include "game/animals/BaseAnimal.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/SharedManager.h"
#include "game/utils/SoundManager.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/gui/TestPlayers.h"
#include "tests/support/TempDir.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {
namespace {

// The players reach the sound manager and the frame queue without anything installed.
class ScreenNeighboursTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        auto& s = ScreenSources::get();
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
        EnterFramePlayer::resetForTests();
        SoundManager::resetForTests();
        AssetLib::reset();
        SharedManager::resetForTests();
        ScreenFixture::TearDown();
    }

    TempDir dir;
    vexel::StoreDirectory stores{dir.path()};
};

TEST_F(ScreenNeighboursTest, LowDeviceFreezeGoesThroughTheFrameQueue) {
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
    tap(384, 512);
    ASSERT_EQ(d->taps, std::vector<std::string>{"BTN_OK"});
    EXPECT_NE(Log::getInstanse().getLog().find("No sound: button1"), std::string::npos);
    d->soundOff();
    EXPECT_FALSE(SoundManager::isSoundEnabled());
}

}  // namespace
}  // namespace nestora::test
