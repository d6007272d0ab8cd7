/*
 * Checks a sound system that makes no sound but keeps account of what would be heard. Each
 * successful play is recorded, and its channel ends once the clock has moved on by the sound's
 * length times its rounds. The fixture installs a VirtualClock and loads a 250 ms "click", so the
 * tests move time by hand and can look at the last millisecond before an end.
 */
#include "vexel/sound/NullSoundSystem.h"

#include <gtest/gtest.h>

#include "tests/vexel/sound/WavFixture.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"

namespace vexel {
namespace {

class NullSoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        setClock(time);
        ASSERT_TRUE(sound.loadSound("click", test::makeWav(250)));
    }
    void TearDown() override { vexel::resetEverything(); }
    std::shared_ptr<VirtualClock> time = std::make_shared<VirtualClock>();
    NullSoundSystem sound;
};

TEST_F(NullSoundSystemTest, LengthComesFromTheWavHeader) {
    EXPECT_EQ(sound.lengthMs("click"), 250);
    EXPECT_EQ(wavLengthMs(toBytes("RIFF....WAVEjunk")), std::nullopt);
    EXPECT_EQ(wavLengthMs(toBytes("ID3 mp3 data")), std::nullopt);
    Bytes cut = test::makeWav(1000);
    // At 8000 Hz, 16-bit mono, a millisecond takes 16 bytes. The 8000 bytes left behind the
    // 44-byte header therefore give 500 ms, whatever the header says.
    cut.resize(44 + 8000);  // half of the samples: the header claims more than is there
    EXPECT_EQ(wavLengthMs(cut), 500);
}

TEST_F(NullSoundSystemTest, RecordsPlaysAndEndsByTheClock) {
    ChannelHandle once = sound.play("click", 0.5);
    // The loop count is the number of repeats after the first round, so 2 means 3 x 250 = 750 ms.
    // The steps below add up to 749, where it still plays, and then 750, where it has ended.
    ChannelHandle thrice = sound.play("click", 2.0, 2);
    ASSERT_NE(once, kNoChannel);
    ASSERT_EQ(sound.played().size(), 2u);
    EXPECT_EQ(sound.played()[0].name, "click");
    EXPECT_EQ(sound.played()[0].volume, 0.5);
    EXPECT_EQ(sound.played()[1].volume, 1.0) << "volume is clamped";
    EXPECT_EQ(sound.played()[1].loops, 2);
    time->advance(249);
    EXPECT_TRUE(sound.isPlaying(once));
    time->advance(1);
    EXPECT_FALSE(sound.isPlaying(once));
    EXPECT_TRUE(sound.isPlaying(thrice));
    time->advance(499);
    EXPECT_TRUE(sound.isPlaying(thrice));
    time->advance(1);
    EXPECT_FALSE(sound.isPlaying(thrice));
}

TEST_F(NullSoundSystemTest, PausedTimeDoesNotCount) {
    ChannelHandle c = sound.play("click");
    time->advance(100);
    sound.pause(c);
    time->advance(10000);
    EXPECT_TRUE(sound.isPlaying(c));
    EXPECT_TRUE(sound.isPaused(c));
    sound.resume(c);
    // 100 ms ran before the pause, so 150 remain; after 149 the sound is still on its last
    // millisecond.
    time->advance(149);
    EXPECT_TRUE(sound.isPlaying(c));
    time->advance(1);
    EXPECT_FALSE(sound.isPlaying(c));
}

TEST_F(NullSoundSystemTest, PauseAllAndResumeAllCoverChannelsAndMusic) {
    ASSERT_TRUE(sound.loadMusic("theme", toBytes("ID3 not decoded here")));
    ASSERT_TRUE(sound.playMusic("theme", 0.3));
    ChannelHandle c = sound.play("click");
    sound.pauseAll();
    EXPECT_TRUE(sound.musicPaused());
    // This is twenty times the length of the click, so the channel survives only because it is
    // paused. Its full 250 ms are still ahead after resumeAll().
    time->advance(5000);
    EXPECT_TRUE(sound.isPlaying(c));
    sound.resumeAll();
    EXPECT_FALSE(sound.musicPaused());
    EXPECT_EQ(sound.currentMusic(), "theme");
    EXPECT_DOUBLE_EQ(sound.musicVolume(), 0.3);
    time->advance(250);
    EXPECT_FALSE(sound.isPlaying(c));
}

TEST_F(NullSoundSystemTest, VolumeStopAndEndlessLoops) {
    ChannelHandle endless = sound.play("click", 1.0, -1);
    sound.setVolume(endless, 0.25);
    EXPECT_EQ(sound.volumeOf(endless), 0.25);
    // That is 4000 rounds of the click; a loop count of -1 ends only with stop().
    time->advance(1'000'000);
    EXPECT_TRUE(sound.isPlaying(endless));
    sound.stop(endless);
    EXPECT_FALSE(sound.isPlaying(endless));
    EXPECT_EQ(sound.volumeOf(endless), std::nullopt);
}

TEST_F(NullSoundSystemTest, UnknownSoundsAndStaleHandlesDoNothing) {
    EXPECT_EQ(sound.play("missing"), kNoChannel);
    EXPECT_FALSE(sound.playMusic("missing"));
    EXPECT_FALSE(sound.loadSound("empty", {}));
    ChannelHandle first = sound.play("click");
    // 300 ms is past the 250 ms end, so the first play is over before the second starts, and its
    // handle is stale.
    time->advance(300);
    ChannelHandle second = sound.play("click");
    EXPECT_NE(first, second);
    sound.stop(first);  // ended long ago: must not touch the new sound
    EXPECT_TRUE(sound.isPlaying(second));
    // Unloading a sound also ends the channel that is still playing it.
    sound.unload("click");
    EXPECT_FALSE(sound.isPlaying(second));
    EXPECT_FALSE(sound.hasSound("click"));
}

}  // namespace
}  // namespace vexel
