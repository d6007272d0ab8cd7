// The browser editions' background avatar preloading and the VK loader's outside component, with
// a component that answers from a table.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/mobile/Config.h"
#include "game/net/socialapi/AvatarsCache.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/SilenceAvatarLoader.h"
#include "game/net/socialapi/VkSocAvatarLoader.h"
#include "tests/game/net/socialapi/browser/TableComponentSource.h"
#include "vexel/codec/Digest.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {
namespace {

using nestora::testing::TableComponentSource;

// Checks how friends' pictures are fetched in the background and how the outside component that
// loads them is brought in, checked and taken away. A loaded friend list fills the preloader's
// address queue, and each tick at a good frame rate passes one address to VkSocAvatarLoader. That
// loader hands requests to the component 50 ms apart, and the answers end up in AvatarsCache. The
// loaders, the cache and the settings are static, so SetUp installs fresh ones and TearDown resets
// them. This helper's 4 by 4 picture is what the table answers with.
vexel::PixelBuffer face() {
    vexel::PixelBuffer pixels(4, 4);
    for (auto& byte : pixels.rgba) byte = 180;
    return pixels;
}

class AvatarPreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One virtual clock serves as both game time and real time, so ticks and hand-overs happen
        // only when a test advances the frame loop.
        clock = std::make_shared<vexel::VirtualClock>();
        vexel::setClock(clock);
        vexel::setRealClock(clock);
        source = std::make_shared<TableComponentSource>();
        VkSocAvatarLoader::source = source;
        stage = std::make_shared<vexel::Stage>(768, 1024);
        VkSocAvatarLoader::stage = stage;
        // Taken from the source's own bytes, so the component passes the digest check unless a
        // test changes the bytes afterwards.
        Config::VK_SOC_AVA_LOADER_SHA256 = vexel::sha256Hex(*source->bytes);
        KroSocApi::network = KroSocApi::_nVKONTAKTE;
    }
    void TearDown() override {
        Config::VK_SOC_AVA_LOADER_SHA256.clear();
        VkSocAvatarLoader::destroy();
        vexel::resetEverything();
    }

    /// The friends load with these picture addresses; the ticks then fall half-way through
    /// each tickAt(), so the hand-over 50 ms after a tick is seen by the same call.
    void friendsLoad(const std::vector<std::string>& photos) {
        std::vector<SocApiUser> friends;
        for (size_t i = 0; i < photos.size(); ++i)
            friends.emplace_back(std::to_string(2000 + i), "Friend", photos[i]);
        FriendsAllList::setAllFriends(friends);
        KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::FRIENDS_LIST_LOADED);
        // With the list loaded at 0 ms, this moves to 500. The next tickAt() runs to 1500 and so
        // covers the tick at 1000 and its hand-over at 1050.
        vexel::FrameLoop::instance().advance(500);
    }
    /// One preloader tick at the frame rate, and the hand-overs that follow it.
    void tickAt(double fps) {
        // The rate has to be set before time advances, because the tick inside the next second
        // judges it.
        vexel::FrameLoop::instance().setFrameRate(fps);
        vexel::FrameLoop::instance().advance(1000);
    }
    const std::vector<std::string>& requested() const { return source->component->requested; }

    std::shared_ptr<vexel::VirtualClock> clock;
    std::shared_ptr<TableComponentSource> source;
    std::shared_ptr<vexel::Stage> stage;
};

TEST_F(AvatarPreloadTest, AtANominal24AMeasuredNineteenIsLowAndTwentyIsGood) {
    struct Case {
        double fps;
        bool requested;
    };
    // Both cases run in one test, so each resets and calls SetUp() again; otherwise the second
    // would inherit the first one's missed ticks and requests.
    for (const Case c : {Case{19, false}, Case{20, true}}) {
        SCOPED_TRACE(c.fps);
        vexel::resetEverything();
        SetUp();
        SilenceAvatarLoader::init(24);
        // The limit itself still counts as low: a measured 19 is a miss, and 20 is the first good
        // rate.
        EXPECT_EQ(SilenceAvatarLoader::frameRateLimit(), 19);
        friendsLoad({"http://a/1.png", "http://a/2.png"});
        tickAt(c.fps);
        EXPECT_EQ(requested().size(), c.requested ? 1u : 0u);
        EXPECT_EQ(SilenceAvatarLoader::missedTicks(), c.requested ? 0 : 1);
        // On a low tick the address is set aside in waiting(), not lost; on a good tick it goes
        // straight to a request.
        EXPECT_EQ(SilenceAvatarLoader::waiting().size(), c.requested ? 0u : 1u);
    }
}

TEST_F(AvatarPreloadTest, ThreeLowTicksPutTheirAddressesBackAndAGoodTickStartsTheCountAgain) {
    // The pictures must be in the table before the ticks, or the answers would carry none and the
    // cache check at the end would fail.
    for (const char* url : {"http://a/1.png", "http://a/2.png", "http://a/3.png", "http://a/4.png"})
        source->component->pictures[url] = face();
    SilenceAvatarLoader::init(24);
    friendsLoad({"http://a/1.png", "http://a/2.png", "http://a/3.png", "http://a/4.png"});
    // The three low ticks take addresses 1, 2 and 3 off the front, leaving only 4. They are put
    // back behind it, which gives the order 4, 1, 2, 3 expected below.
    for (int i = 0; i < 3; ++i) tickAt(19);
    EXPECT_EQ(SilenceAvatarLoader::missedTicks(), 3);
    EXPECT_TRUE(requested().empty());
    tickAt(20);
    EXPECT_EQ(SilenceAvatarLoader::missedTicks(), 0);
    // With the tick above this makes five good ticks for four addresses, so the last one finds
    // nothing left to ask for.
    for (int i = 0; i < 4; ++i) tickAt(20);
    EXPECT_EQ(requested(), (std::vector<std::string>{"http://a/4.png", "http://a/1.png", "http://a/2.png",
                                                     "http://a/3.png"}));
    for (const auto& url : requested()) EXPECT_NE(AvatarsCache::getAvatar(url), nullptr) << url;
    EXPECT_TRUE(SilenceAvatarLoader::finished()) << "every address answered";
}

TEST_F(AvatarPreloadTest, FourLowTicksInARowGiveUpForTheRun) {
    SilenceAvatarLoader::init(24);
    // Five addresses for four low ticks: one is still untried when the preloader gives up, so the
    // empty lists below show that the rest were dropped, not used up.
    friendsLoad({"http://a/1.png", "http://a/2.png", "http://a/3.png", "http://a/4.png", "http://a/5.png"});
    for (int i = 0; i < 4; ++i) tickAt(19);
    EXPECT_TRUE(SilenceAvatarLoader::finished());
    EXPECT_TRUE(SilenceAvatarLoader::addresses().empty());
    EXPECT_TRUE(SilenceAvatarLoader::waiting().empty());
    // Once stopped, another friend list starts nothing.
    SilenceAvatarLoader::init(24);
    friendsLoad({"http://a/6.png"});
    // 30 is well above the limit of 19, so only the earlier stop can explain why nothing is
    // requested.
    for (int i = 0; i < 3; ++i) tickAt(30);
    EXPECT_TRUE(requested().empty());
}

TEST_F(AvatarPreloadTest, AFriendWithoutAPictureGetsAPlaceholderAndCachedAddressesAreNotAskedAgain) {
    // An entry with no texture still counts as cached, which keeps this address out of the queue.
    AvatarsCache::addAvatar("http://a/known.png", nullptr);
    SilenceAvatarLoader::init(24);
    friendsLoad({"", "http://a/known.png", "http://a/2.png"});
    EXPECT_EQ(SilenceAvatarLoader::addresses(), (std::deque<std::string>{"", "http://a/2.png"}));
    // The empty address takes a tick of its own without making a request, so 2.png has to wait for
    // the second tick.
    tickAt(30);
    EXPECT_TRUE(AvatarsCache::hasAvatar(""));
    EXPECT_FALSE(AvatarsCache::hasAvatarANDFake("")) << "a placeholder, not a real entry";
    tickAt(30);
    EXPECT_EQ(requested(), (std::vector<std::string>{"http://a/2.png"}));
}

TEST_F(AvatarPreloadTest, AnAnswerWithoutAPictureLeavesItsAddressBareAndTheNextAnswerFindsItsOwn) {
    // Holding the answers keeps both requests open at once, which is the only way one answer could
    // be given to the other address.
    source->component->holdAnswers = true;
    source->component->pictures["http://a/2.png"] = face();
    SilenceAvatarLoader::init(24);
    friendsLoad({"http://a/1.png", "http://a/2.png"});
    tickAt(30);
    tickAt(30);
    ASSERT_EQ(SilenceAvatarLoader::loading(), (std::deque<std::string>{"http://a/1.png", "http://a/2.png"}));
    source->component->answerAll();
    // The address has a real entry with no texture: it was asked for and has no picture, which
    // differs from the placeholder of a friend without an address.
    EXPECT_TRUE(AvatarsCache::hasAvatarANDFake("http://a/1.png"));
    EXPECT_EQ(AvatarsCache::getAvatar("http://a/1.png"), nullptr);
    ASSERT_NE(AvatarsCache::getAvatar("http://a/2.png"), nullptr);
    // The width of 4 is that of face(), so the picture landed under the second address even though
    // the first answer came back empty.
    EXPECT_EQ(AvatarsCache::getAvatar("http://a/2.png")->width(), 4);
}

TEST_F(AvatarPreloadTest, RequestsMadeBeforeTheComponentArrivesAreHandedOverInOrderOneEvery50Ms) {
    // Keeps the component from arriving, so the three loads have to wait in the loader.
    source->holdFetch = true;
    auto& loader = VkSocAvatarLoader::instance();
    std::vector<std::string> answered;
    for (const char* url : {"http://a/x.png", "http://a/y.png", "http://a/z.png"})
        loader.load(url, [&answered, url](std::optional<vexel::PixelBuffer>) { answered.push_back(url); });
    EXPECT_EQ(source->fetchedAddresses, (std::vector<std::string>{Config::VK_SOC_AVA_LOADER}))
        << "fetched once";
    EXPECT_EQ(loader.waitingCount(), 3u);
    source->arrive();
    EXPECT_EQ(source->component->view->parent(), stage.get()) << "its content is placed on the stage";
    // 100 frames a second gives frames of 10 ms, so the 50 ms steps fall exactly on frames: x goes
    // out at 50, y at 100 and z at 150.
    vexel::FrameLoop::instance().setFrameRate(100);
    vexel::FrameLoop::instance().advance(50);
    EXPECT_EQ(requested(), (std::vector<std::string>{"http://a/x.png"}));
    vexel::FrameLoop::instance().advance(100);
    EXPECT_EQ(requested(), (std::vector<std::string>{"http://a/x.png", "http://a/y.png", "http://a/z.png"}));
    EXPECT_EQ(answered, requested());
}

TEST_F(AvatarPreloadTest, AComponentOfAnotherDigestNeverRunsAndItsRequestsWait) {
    // Changed after SetUp() took the digest and before the first load starts the fetch, so what
    // arrives no longer matches.
    source->bytes = "a component someone replaced";
    auto& loader = VkSocAvatarLoader::instance();
    int answers = 0;
    loader.load("http://a/1.png", [&](std::optional<vexel::PixelBuffer>) { ++answers; });
    loader.load("http://a/2.png", [&](std::optional<vexel::PixelBuffer>) { ++answers; });
    // Enough time for 40 hand-overs at 50 ms each, so the silence comes from the refused component
    // and not from waiting too briefly.
    vexel::FrameLoop::instance().advance(2000);
    EXPECT_TRUE(source->ranBytes.empty());
    EXPECT_FALSE(loader.fetched());
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(source->fetchedAddresses.size(), 1u) << "no second fetch";
}

TEST_F(AvatarPreloadTest, OnceEveryAvatarIsCachedTheEndCheckTakesTheComponentAwayAndANewLoaderFetchesAgain) {
    // Sets the list without sending FRIENDS_LIST_LOADED, so the preloader stays out of this test
    // and the loader is called directly.
    FriendsAllList::setAllFriends({SocApiUser("2001", "Friend", "http://a/1.png")});
    VkSocAvatarLoader::instance().load("http://a/1.png", [](std::optional<vexel::PixelBuffer> picture) {
        AvatarsCache::addAvatar("http://a/1.png", vexel::Texture::fromPixels(*picture, "a"));
    });
    // Adding the picture after load() is early enough, since the request is handed over only once
    // frames run.
    source->component->pictures["http://a/1.png"] = face();
    AvatarsCache::addAvatar("me", nullptr);
    // The loader must still exist at 29.0 s and be gone at 30.1 s, which places the end check at
    // about 30 s.
    vexel::FrameLoop::instance().advance(29000);
    ASSERT_TRUE(VkSocAvatarLoader::exists());
    vexel::FrameLoop::instance().advance(1100);
    EXPECT_FALSE(VkSocAvatarLoader::exists());
    EXPECT_TRUE(source->component->unloaded);
    EXPECT_EQ(source->component->view->parent(), nullptr);
    // The destroyed loader leaves nothing to reuse: instance() makes a new one, and its first load
    // fetches the component a second time.
    VkSocAvatarLoader::instance().load("http://a/2.png", [](std::optional<vexel::PixelBuffer>) {});
    EXPECT_EQ(source->fetchedAddresses.size(), 2u);
}

}  // namespace
}  // namespace nestora::test
