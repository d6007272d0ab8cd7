/*
 * Checks loading sounds on demand. AssetLib::getSound returns null for a sound not yet loaded,
 * marks its name and passes a request to the loader; the loader handles one file at a time, queues
 * the rest and plays each sound once it arrives. The fixture writes tiny files into a test tree
 * and replaces the player functions with recorders, so the list of played names shows both the
 * order and the kind of playback. Loading moves on only while the test pumps it through settle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AssetLib.h"
#include "game/utils/MobileSoundLoader.h"
#include "game/utils/SoundManager.h"
#include "tests/game/AssetTestTree.h"
#include "vexel/sound/NullSoundSystem.h"

namespace nestora {
namespace {

using test::AssetTestTree;

class MobileSoundLoaderTest : public ::testing::Test {
protected:
    AssetTestTree tree;
    std::vector<std::string> played;
    std::unique_ptr<MobileSoundLoader> loader;

    void SetUp() override {
        auto& p = MobileSoundLoader::player();
        // Only this name counts as a looping sound, which decides between the two recorders below.
        p.isInfinitySound = [](const std::string& name) { return name == "timer_1"; };
        p.playInfinitySound = [this](const std::string& name) { played.push_back("loop:" + name); };
        p.playSound = [this](const std::string& name) { played.push_back("once:" + name); };
        p.playMusic = [this](const std::string& name) { played.push_back("music:" + name); };
        loader = std::make_unique<MobileSoundLoader>(AssetLib::getAssetManager());
        for (const char* name : {"a", "b", "timer_1", "menu3_1"})
            tree.writeBytes(std::string("music/") + name + ".mp3", {1, 2, 3});
    }
    void TearDown() override { loader.reset(); }
    // Pumps until the loader is idle, which includes the queue, and gives false if that doesn't
    // happen within the limit.
    bool settle() {
        return AssetTestTree::pumpUntil([&] { return !loader->soundIsLoading; }, 50);
    }
};

TEST_F(MobileSoundLoaderTest, RequestsWhileASoundLoadsWaitOncePerNameAndFollowInOrder) {
    EXPECT_EQ(AssetLib::getSound("a"), nullptr);
    EXPECT_TRUE(loader->soundIsLoading);
    EXPECT_EQ(AssetLib::getSound("b"), nullptr);
    EXPECT_EQ(AssetLib::getSound("a"), nullptr);  // marked: not even asked again
    loader->request("b", false);                  // asked twice: waits once
    // The sound a is being loaded and so isn't in the queue; b waits there once despite two
    // requests.
    ASSERT_EQ(loader->loadingQueue.size(), 1u);
    EXPECT_EQ(loader->loadingQueue.front().name, "b");
    ASSERT_TRUE(settle());
    EXPECT_EQ(played, (std::vector<std::string>{"once:a", "once:b"}));
    EXPECT_NE(AssetLib::getAssetManager().getSound("b"), nullptr);
    // The marks are gone once loading ends, so names can be requested again.
    EXPECT_TRUE(AssetLib::soundsLoading().empty());
}

TEST_F(MobileSoundLoaderTest, MusicGoesToTheMusicPlayerAndLoopsStartLooping) {
    // The second argument marks the request as music, which sends the loaded sound to the music
    // player.
    AssetLib::getSound("menu3_1", true);
    ASSERT_TRUE(settle());
    AssetLib::getSound("timer_1");
    ASSERT_TRUE(settle());
    EXPECT_EQ(played, (std::vector<std::string>{"music:menu3_1", "loop:timer_1"}));
}

TEST_F(MobileSoundLoaderTest, AFailedLoadIsSkippedAndTheNextRequestServed) {
    AssetLib::getSound("missing");
    AssetLib::getSound("b");
    ASSERT_TRUE(settle());
    // The failure of the first file doesn't stop the queue.
    EXPECT_EQ(played, std::vector<std::string>{"once:b"});
    EXPECT_TRUE(AssetLib::soundsLoading().empty()) << "the failed name may be asked for again";
    EXPECT_NE(AssetTestTree::log().find("[MobileSoundLoader] cannot load"), std::string::npos);
    // The file exists now, so the repeated request shows that the failed name was not kept as
    // loading.
    tree.writeBytes("music/missing.mp3", {5});
    AssetLib::getSound("missing");
    ASSERT_TRUE(settle());
    EXPECT_EQ(played.back(), "once:missing");
}

TEST_F(MobileSoundLoaderTest, RequestsDuringTheInLevelLoadAreNotServedButReleased) {
    AssetLib::INGAME_ASSETS_IS_LOADING = true;
    AssetLib::getSound("a");
    EXPECT_FALSE(loader->soundIsLoading);
    // The mark has to go as well, or the request after the in-level load would be taken for one
    // already under way.
    EXPECT_TRUE(AssetLib::soundsLoading().empty());
    AssetLib::INGAME_ASSETS_IS_LOADING = false;
    AssetLib::getSound("a");
    ASSERT_TRUE(settle());
    // One entry only: the request dropped earlier isn't made up for later.
    EXPECT_EQ(played, std::vector<std::string>{"once:a"});
}

TEST_F(MobileSoundLoaderTest, NamesThatWouldLeaveTheMusicFolderAreRefused) {
    // The file really exists one level above the music folder, so a missing file can't explain the
    // refusal.
    tree.writeBytes("secret.mp3", {1});
    loader->request("../secret", false);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(AssetLib::getAssetManager().getSound("../secret"), nullptr);
}

TEST(MobileSoundLoaderPlayer, ALoadedSoundPlaysThroughTheSoundManager) {
    AssetTestTree tree;
    tree.writeBytes("music/ball.mp3", {1, 2, 3});
    auto system = std::make_shared<vexel::NullSoundSystem>();
    vexel::setSoundSystem(system);
    // Starts the manager afresh after the silent sound system is installed, so state from earlier
    // sounds can't affect the count.
    SoundManager::resetForTests();
    {
        MobileSoundLoader loader(AssetLib::getAssetManager());
        EXPECT_EQ(AssetLib::getSound("ball"), nullptr);
        ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return !loader.soundIsLoading; }, 50));
    }
    size_t plays = 0;
    // Adds 1 for each matching name; the sound must have been played exactly once.
    for (const auto& p : system->played()) plays += p.name == "ball";
    EXPECT_EQ(plays, 1u);
    // The manager is reset while the sound system is still installed, and only then is the system
    // removed.
    SoundManager::resetForTests();
    vexel::setSoundSystem(nullptr);
}

}  // namespace
}  // namespace nestora
