/*
 * Runs the SDL sound system for real and checks how the process-wide sound system is swapped. The
 * fixture opens a new system for each test; open() returns null and fills in an error text when it
 * fails. WAV data made in memory is decoded, played and then controlled through handles. The last
 * test opens the ALSA driver while stderr goes to a file, then reads back what was printed.
 */
#include "vexel/sound/SdlSoundSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

#include "tests/vexel/sound/WavFixture.h"
#include "vexel/sound/NullSoundSystem.h"

namespace vexel {
namespace {

// Runs on SDL's dummy audio driver: no sound card is needed, but the decoding is real.
class SdlSoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 means do not overwrite, so a driver already named in the environment wins
        // over the dummy one.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        sound = SdlSoundSystem::open(&error);
        ASSERT_TRUE(sound) << error;
    }
    std::shared_ptr<SdlSoundSystem> sound;
};

TEST_F(SdlSoundSystemTest, DecodesAWavAndPlaysIt) {
    ASSERT_TRUE(sound->loadSound("beep", test::makeWav(500)));
    EXPECT_NEAR(static_cast<double>(sound->lengthMs("beep")), 500.0, 2.0);
    // Endless looping keeps the sound from running out between the checks below, since no virtual
    // clock holds time still here.
    ChannelHandle c = sound->play("beep", 0.5, -1);
    ASSERT_NE(c, kNoChannel);
    EXPECT_TRUE(sound->isPlaying(c));
    sound->setVolume(c, 0.1);
    sound->pause(c);
    EXPECT_TRUE(sound->isPlaying(c));
    sound->stop(c);
    EXPECT_FALSE(sound->isPlaying(c));
}

TEST_F(SdlSoundSystemTest, RefusesDataThatIsNotSound) {
    EXPECT_FALSE(sound->loadSound("junk", toBytes("this is not audio data at all, not even close")));
    EXPECT_FALSE(sound->hasSound("junk"));
    EXPECT_EQ(sound->play("junk"), kNoChannel);
    EXPECT_FALSE(sound->loadSound("empty", {}));
}

TEST_F(SdlSoundSystemTest, MusicPlaysFromMemory) {
    ASSERT_TRUE(sound->loadMusic("theme", test::makeWav(2000)));
    ASSERT_TRUE(sound->playMusic("theme", 0.4));
    EXPECT_EQ(sound->currentMusic(), "theme");
    sound->stopMusic();
    EXPECT_EQ(sound->currentMusic(), "");
}

TEST_F(SdlSoundSystemTest, StaleHandleDoesNotControlTheNextSoundOnItsChannel) {
    ASSERT_TRUE(sound->loadSound("beep", test::makeWav(500)));
    ChannelHandle first = sound->play("beep", 1.0, -1);
    sound->stop(first);
    // The second play may get the channel that was just freed, so the handles have to tell the two
    // plays apart. The late stop(first) then finds nothing to act on.
    ChannelHandle second = sound->play("beep", 1.0, -1);
    ASSERT_NE(second, kNoChannel);
    sound->stop(first);
    EXPECT_TRUE(sound->isPlaying(second));
    EXPECT_FALSE(sound->isPlaying(first));
}

TEST(SoundSystemFacade, InstalledSystemIsUsedAndResettable) {
    auto null = std::make_shared<NullSoundSystem>();
    setSoundSystem(null);
    EXPECT_EQ(&soundSystem(), null.get());
    setSoundSystem(nullptr);
    // The local pointer still owns the old system, so its address cannot have been reused and the
    // comparison means something.
    EXPECT_NE(&soundSystem(), null.get());
    setSoundSystem(nullptr);
}

// SDL's ALSA driver on whatever this machine has: without a sound card the ALSA library used to
// print eight error lines of its own on every start; the open says what failed in one line.
TEST(SdlSoundSystemAlsa, OpeningPrintsNothingOfTheAlsaLibrary) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The text is copied because setenv() may invalidate the pointer that getenv() returned.
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    nestora::test::TempDir dir;
    const auto captured = dir / "stderr.txt";
    // Anything still buffered must go to the old stderr before the descriptor changes. The swap is
    // made on the descriptor, not on the stream, so that output written by a library is caught
    // too.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    std::FILE* file = std::fopen(captured.c_str(), "w");
    ASSERT_TRUE(file);
    dup2(fileno(file), STDERR_FILENO);
    std::string error;
    auto system = SdlSoundSystem::open(&error);
    // This second flush has to come before the descriptor goes back, or buffered text would miss
    // the file.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(file);
    const bool opened = system != nullptr;
    system.reset();
    // A variable that was not set before is removed again, so "alsa" does not reach later tests.
    if (kept)
        setenv("SDL_AUDIODRIVER", kept->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    std::ifstream in(captured);
    std::stringstream printed;
    printed << in.rdbuf();
    EXPECT_EQ(printed.str().find("ALSA lib"), std::string::npos) << printed.str();
    // Whether the driver opens depends on the machine. Both outcomes are accepted, but a failure
    // must give its reason.
    if (!opened) {
        EXPECT_FALSE(error.empty()) << "a failed open says why";
    }
}

}  // namespace
}  // namespace vexel
