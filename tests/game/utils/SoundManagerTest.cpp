/*
 * Drives the static SoundManager functions against a null sound system and reads back what that
 * system recorded: the list of plays with name, volume and loop count, the current music and its
 * volume. The managers, the clock and the asset library are global, so each test installs fresh
 * ones with five tiny assets and resets everything afterwards. Music fades run on the frame loop,
 * which the tests advance by hand, so their timing is exact. Settings go through SharedManager
 * into a store directory under a temporary path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/AssetLib.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "game/utils/SoundManager.h"
#include "tests/support/TempDir.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"
#include "vexel/sound/NullSoundSystem.h"

namespace nestora {
namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexel::setClock(clock);
        vexel::setSoundSystem(system);
        Log::getInstanse().init();
        // SharedManager is given a plain pointer, so the store directory must outlive its use; it
        // is a fixture member for that reason.
        SharedManager::useDirectory(&stores);
        for (const char* name : {"menu3_1", "in_game2", "ball", "win_melody", "bomb_defolt"}) {
            auto asset = std::make_shared<vexel::SoundAsset>();
            asset->name = name;
            asset->format = "mp3";
            // Three arbitrary bytes are enough, since the tests look only at names, volumes, loops
            // and the current music.
            asset->bytes = {1, 2, 3};
            AssetLib::getAssetManager().addSound(name, asset);
        }
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        vexel::setSoundSystem(nullptr);
    }
    // Counts starts, not sounds still running: a loop that was paused and started again counts
    // twice.
    std::size_t plays(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& p : system->played())
            if (p.name == name) ++n;
        return n;
    }
    bool logged(const std::string& text) const {
        return Log::getInstanse().getLog().find(text) != std::string::npos;
    }

    std::shared_ptr<vexel::VirtualClock> clock = std::make_shared<vexel::VirtualClock>();
    std::shared_ptr<vexel::NullSoundSystem> system = std::make_shared<vexel::NullSoundSystem>();
    // Must stay above stores, which is built from its path; members are constructed in order of
    // declaration and destroyed in reverse.
    test::TempDir dir;
    vexel::StoreDirectory stores{dir.path()};
};

TEST_F(SoundManagerTest, EffectsPlayAtTheDefaultVolumeUnlessOneIsGiven) {
    SoundManager::playSound("ball");
    SoundManager::playSound("ball", 1);
    ASSERT_EQ(system->played().size(), 2u);
    // The call without a volume gets 0.6; an explicit 1 is used as given.
    EXPECT_DOUBLE_EQ(system->played()[0].volume, 0.6);
    EXPECT_DOUBLE_EQ(system->played()[1].volume, 1.0);
    // A loop count of 0 is a single play; endless sounds are recorded with -1.
    EXPECT_EQ(system->played()[0].loops, 0);
}

TEST_F(SoundManagerTest, AMissingSoundIsLoggedAndSkipped) {
    SoundManager::playSound("nope");
    SoundManager::playMusic("nope_music");
    SoundManager::playInfinitySound("nope_loop");
    EXPECT_TRUE(system->played().empty());
    // The match includes the space before the line break, so the log wording is part of what is
    // checked.
    EXPECT_TRUE(logged("No sound: nope \n"));
    EXPECT_TRUE(logged("No music: nope_music \n"));
    EXPECT_TRUE(logged("No sound for infinity play: nope_loop \n"));
    EXPECT_EQ(SoundManager::lastMusic(), "");
}

TEST_F(SoundManagerTest, WithSoundOffEffectsAreSilentAndTheLoopOnlyRemembered) {
    SoundManager::setSoundEnabled(false);
    // This effect is lost for good, while the loop requested next is kept by name and starts as
    // soon as sound is enabled.
    SoundManager::playSound("ball");
    SoundManager::playInfinitySound("bomb_defolt");
    EXPECT_TRUE(system->played().empty());
    EXPECT_TRUE(SoundManager::isInfinitySound("bomb_defolt"));
    SoundManager::setSoundEnabled(true);
    EXPECT_EQ(plays("bomb_defolt"), 1u);
    EXPECT_TRUE(SoundManager::infinityPlaying());
    EXPECT_EQ(system->played().back().loops, -1);
}

TEST_F(SoundManagerTest, TheLoopStartsOnceAndSurvivesAPauseByName) {
    SoundManager::playInfinitySound("bomb_defolt");
    // Asking again for the loop that is already playing leaves it alone, so the count stays at 1.
    SoundManager::playInfinitySound("bomb_defolt");
    EXPECT_EQ(plays("bomb_defolt"), 1u);
    SoundManager::pauseInfinitySound();
    EXPECT_FALSE(SoundManager::infinityPlaying());
    // Pausing stopped the sound but kept its name, so this begins a second play of it.
    SoundManager::startInfinitySound();
    EXPECT_EQ(plays("bomb_defolt"), 2u);
    // Stopping also forgets the name, so the start that follows has nothing to play and the count
    // stays at 2.
    SoundManager::stopInfinitySound();
    SoundManager::startInfinitySound();
    EXPECT_EQ(plays("bomb_defolt"), 2u);
    EXPECT_FALSE(SoundManager::isInfinitySound("bomb_defolt"));
}

TEST_F(SoundManagerTest, WithMusicOffOnlyTheNameIsKeptAndSwitchingOnPlaysIt) {
    SoundManager::setMusicEnabled(false);
    SoundManager::playMusic("menu3_1");
    EXPECT_EQ(system->currentMusic(), "");
    SoundManager::setMusicEnabled(true);
    EXPECT_EQ(system->currentMusic(), "menu3_1");
}

TEST_F(SoundManagerTest, TheSameMusicTwiceIsNotRestarted) {
    SoundManager::playMusic("menu3_1");
    SoundManager::playMusic("menu3_1");
    // The size covers every recorded play, so it shows that the repeated request never reached the
    // sound system.
    EXPECT_EQ(system->played().size(), 1u);
    SoundManager::playMusic("in_game2");
    EXPECT_EQ(system->currentMusic(), "in_game2");
    EXPECT_EQ(system->played().size(), 2u);
}

TEST_F(SoundManagerTest, AMelodyWithPauseMusicSilencesTheMusicAndTheLoopUntilAsked) {
    SoundManager::playMusic("menu3_1");
    SoundManager::playInfinitySound("bomb_defolt");
    // The third argument silences both the music and the loop before the melody; they stay off
    // until pause(false) is called, even though the melody is a single play.
    SoundManager::playSound("win_melody", 0, true);
    EXPECT_EQ(system->currentMusic(), "");
    EXPECT_FALSE(SoundManager::infinityPlaying());
    EXPECT_EQ(plays("win_melody"), 1u);
    SoundManager::pause(false);
    EXPECT_EQ(system->currentMusic(), "menu3_1");
    EXPECT_TRUE(SoundManager::infinityPlaying());
}

TEST_F(SoundManagerTest, TheMusicFadesInOnTheFrameClockTo042After12Ticks) {
    SoundManager::playMusic("menu3_1");
    EXPECT_DOUBLE_EQ(system->played().back().volume, 0.0);
    // The volume rises by 0.035 every 200 ms: 2200 ms give 11 steps, or 0.385, and the twelfth
    // brings it to 0.42. The 2000 ms after that add nothing, so the fade ends there.
    vexel::FrameLoop::instance().advance(2200);
    EXPECT_NEAR(system->musicVolume(), 11 * 0.035, 1e-9);
    vexel::FrameLoop::instance().advance(200);
    EXPECT_NEAR(system->musicVolume(), 0.42, 1e-9);
    vexel::FrameLoop::instance().advance(2000);
    EXPECT_NEAR(system->musicVolume(), 0.42, 1e-9);
}

TEST_F(SoundManagerTest, TheFadeStandsStillWhileTheApplicationIsAway) {
    SoundManager::playMusic("menu3_1");
    vexel::FrameLoop::instance().advance(400);
    // Two steps have run by now, giving 0.07. At frame rate 0 the loop makes no fade steps, so the
    // next 5000 ms leave the volume where it was.
    vexel::FrameLoop::instance().setFrameRate(0);
    vexel::FrameLoop::instance().advance(5000);
    EXPECT_NEAR(system->musicVolume(), 0.07, 1e-9);
}

TEST_F(SoundManagerTest, ResumingRestartsTheMusicWithAFreshFade) {
    SoundManager::playMusic("menu3_1");
    // Twelve steps of 200 ms complete the first fade, so the later 0.035 can only come from a new
    // one that began at zero.
    vexel::FrameLoop::instance().advance(2400);
    SoundManager::pause(true);
    EXPECT_EQ(system->currentMusic(), "");
    SoundManager::pause(false);
    EXPECT_EQ(system->currentMusic(), "menu3_1");
    EXPECT_DOUBLE_EQ(system->played().back().volume, 0.0);
    vexel::FrameLoop::instance().advance(200);
    EXPECT_NEAR(system->musicVolume(), 0.035, 1e-9);
}

TEST_F(SoundManagerTest, WithNoMusicEverRequestedNothingStartsIt) {
    // Enabling music and resuming both restart the remembered music, so both are tried here with
    // no name remembered.
    SoundManager::setMusicEnabled(true);
    SoundManager::pause(false);
    EXPECT_TRUE(system->played().empty());
}

TEST_F(SoundManagerTest, TheSwitchesAreKeptInTheProjectStoreAcrossARestart) {
    SoundManager::setMusicEnabled(false);
    SoundManager::setSoundEnabled(false);
    // The flush has to come before the resets, which drop the state in memory; the new store
    // directory then reads what was written under the same path.
    SharedManager::flush();
    SoundManager::resetForTests();
    SharedManager::resetForTests();
    vexel::StoreDirectory again(dir.path());
    SharedManager::useDirectory(&again);
    EXPECT_EQ(again.open("vintor").get("music"), nlohmann::json(false));
    // The switches are read from the store here, so SharedManager must already have its directory.
    SoundManager::init();
    EXPECT_FALSE(SoundManager::isMusicEnabled());
    EXPECT_FALSE(SoundManager::isSoundEnabled());
}

TEST_F(SoundManagerTest, AbsentOrDamagedSwitchesKeepTheDefaults) {
    // Null stands in for an absent value and the string below for one of the wrong type; init()
    // ignores both and leaves the switches on.
    SharedManager::setSettingOfflineData("music", nullptr);
    SharedManager::setSettingOfflineData("sound", "loud");
    SoundManager::init();
    EXPECT_TRUE(SoundManager::isMusicEnabled());
    EXPECT_TRUE(SoundManager::isSoundEnabled());
}

}  // namespace
}  // namespace nestora
