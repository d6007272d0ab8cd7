// Avatars against a real HTTP server on loopback: one download per address, the blank and the
// offline placeholders, the shared masks, the sizing to a box, the online marker, the report of
// a lost server and the loader's self-release.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "game/mobile/Config.h"
#include "game/net/IpManager.h"
#include "game/net/socialapi/AvatarLoader.h"
#include "game/net/socialapi/AvatarsCache.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "game/utils/Log.h"
#include "tests/game/net/NetFixture.h"
#include "tests/vexel/net/LoopbackServer.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/Stage.h"
#include "vexel/net/CurlHttpClient.h"
#include "vexel/net/Reachability.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora::test {
namespace {

using namespace std::chrono_literals;

std::string pngOf(int width, int height) {
    vexel::PixelBuffer pixels(width, height);
    for (auto& byte : pixels.rgba) byte = 200;
    auto bytes = vexel::ImageDecoder::encodePng(pixels);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

class AvatarLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<vexel::VirtualClock>();
        vexel::setClock(clock);
        vexel::setRealClock(clock);
        resetNetState();
        picture = pngOf(100, 50);
        server.server().Get("/photos/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            const std::string name = req.matches[1];
            if (name == "slow.png")
                for (int i = 0; i < 400 && !gateOpen; ++i) std::this_thread::sleep_for(5ms);
            if (name == "missing.png") {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            res.set_content(name == "text.png" ? std::string("no picture") : picture, "image/png");
        });
        ASSERT_TRUE(server.start());
        http = std::make_shared<vexel::CurlHttpClient>();
        vexel::setHttpClient(http);
        pump = vexel::FrameLoop::instance().addPump([this] { http->poll(); });
        stage = std::make_shared<vexel::Stage>(768, 1024);
        Config::isWeb = true;  // online
    }

    void TearDown() override {
        gateOpen = true;
        stage->removeChildren(0, -1, true);
        pump.reset();
        resetNetState();
        vexel::resetEverything();
        http.reset();
    }

    std::string url(const std::string& name) const { return server.url("/photos/" + name); }

    /// One display frame: network replies, timers, then the display list's delayed calls.
    void frame() {
        http->wait(20);
        vexel::FrameLoop::instance().stepFrame();
        stage->advanceTime(1000.0 / 30);
    }
    bool runUntil(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }

    /// A view without a target, as the egg elements use it.
    std::shared_ptr<VexelAvatarLoader> view(const std::string& address, int box = 60) {
        auto v = std::make_shared<VexelAvatarLoader>(nullptr, nullptr, "", "");
        stage->addChild(v);
        v->load(address);
        v->setMask(box, box, false);
        return v;
    }

    std::shared_ptr<vexel::VirtualClock> clock;
    std::shared_ptr<vexel::CurlHttpClient> http;
    vexel::Subscription pump;
    vexel::test::LoopbackServer server;
    std::shared_ptr<vexel::Stage> stage;
    std::string picture;
    std::atomic<int> hits{0};
    std::atomic<bool> gateOpen{false};
};

TEST_F(AvatarLoaderTest, TwoViewsOfOneAddressShareOneDownloadAndOneTexture) {
    gateOpen = true;
    auto first = view(url("ann.png"));
    auto second = view(url("ann.png"));
    ASSERT_TRUE(runUntil([&] { return first->avatarImage() && second->avatarImage(); }));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(first->avatarImage()->texture(), second->avatarImage()->texture());
    EXPECT_EQ(first->avatarImage()->texture()->width(), 100);
    EXPECT_TRUE(AvatarsCache::hasAvatarANDFake(url("ann.png")));
}

TEST_F(AvatarLoaderTest, TheSecondViewShowsThePictureWithinHalfASecondOfTheAnswer) {
    gateOpen = true;
    auto first = view(url("ann.png"));
    auto second = view(url("ann.png"));
    ASSERT_TRUE(runUntil([&] { return first->avatarImage() != nullptr; }));
    const int64_t answered = clock->nowMs();
    ASSERT_TRUE(runUntil([&] { return second->avatarImage() != nullptr; }));
    EXPECT_LE(clock->nowMs() - answered, 500 + 40);
}

TEST_F(AvatarLoaderTest, OfflineAPlaceholderThenOnlineTheDownload) {
    Config::isWeb = false;
    auto offline = view(url("bo.png"));
    ASSERT_TRUE(offline->avatarImage());
    EXPECT_EQ(offline->avatarImage()->texture()->width(), AvatarsCache::PLACEHOLDER_SIZE);
    EXPECT_EQ(offline->avatarImage()->texture()->height(), AvatarsCache::PLACEHOLDER_SIZE);
    EXPECT_TRUE(AvatarsCache::hasAvatar(url("bo.png")));
    EXPECT_FALSE(AvatarsCache::hasAvatarANDFake(url("bo.png"))) << "a placeholder, not a real entry";
    EXPECT_EQ(hits, 0);

    Config::isWeb = true;
    gateOpen = true;
    auto online = view(url("bo.png"));
    ASSERT_TRUE(runUntil([&] { return online->avatarImage() != nullptr; }));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(online->avatarImage()->texture()->width(), 100);
}

TEST_F(AvatarLoaderTest, AFailedOrUndecodablePictureIsABlankFiftyByFiftyCachedForTheRun) {
    gateOpen = true;
    for (const char* name : {"missing.png", "text.png"}) {
        SCOPED_TRACE(name);
        hits = 0;
        auto v = view(url(name));
        ASSERT_TRUE(runUntil([&] { return v->avatarImage() != nullptr; }));
        const auto& texture = v->avatarImage()->texture();
        EXPECT_EQ(texture->width(), AvatarLoader::BLANK_SIZE);
        EXPECT_EQ(texture->height(), AvatarLoader::BLANK_SIZE);
        const auto& pixels = texture->source()->pixels().rgba;
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0; }))
            << "transparent";
        auto again = view(url(name));
        ASSERT_TRUE(again->avatarImage());
        EXPECT_EQ(again->avatarImage()->texture(), texture);
        EXPECT_EQ(hits, 1) << "not fetched again";
    }
}

TEST_F(AvatarLoaderTest, RoundedBoxesOfTheSameSideSumShareOneMask) {
    auto a = std::make_shared<VexelAvatarLoader>(nullptr, nullptr, "", "");
    auto b = std::make_shared<VexelAvatarLoader>(nullptr, nullptr, "", "");
    a->setMask(60, 40, true);
    b->setMask(50, 50, true);
    EXPECT_EQ(VexelAvatarLoader::maskPoolSize(), 1u);
    auto mask = VexelAvatarLoader::pooledMask("100");
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->width(), 60) << "made by the first box";
    const auto& px = mask->source()->pixels();
    EXPECT_EQ(px.at(0, 0)[3], 0) << "the corner is cut";
    EXPECT_EQ(px.at(30, 20)[3], 255) << "the middle is opaque";
    EXPECT_TRUE(a->maskContainer() && a->maskContainer()->mask());
    auto c = std::make_shared<VexelAvatarLoader>(nullptr, nullptr, "", "");
    c->setMask(40, 40, true);
    EXPECT_EQ(VexelAvatarLoader::maskPoolSize(), 2u);
}

TEST_F(AvatarLoaderTest, AWidePictureCoversItsBoxCentredAcross) {
    gateOpen = true;
    auto v = view(url("wide.png"));
    ASSERT_TRUE(runUntil([&] { return v->avatarImage() != nullptr; }));
    const auto& image = *v->avatarImage();
    EXPECT_DOUBLE_EQ(image.width(), 120);
    EXPECT_DOUBLE_EQ(image.height(), 60);
    EXPECT_DOUBLE_EQ(image.x(), -30);
    EXPECT_EQ(image.name(), "avatar");
}

TEST_F(AvatarLoaderTest, TheOnlineMarkerTellsTheOwnAFriendAndAStranger) {
    KroSocApi::network_user_id = "1";
    SocApiUser friendRecord;
    friendRecord.network_id = "7";
    friendRecord.online = 0;
    FriendsAllList::setAllFriends({friendRecord});
    struct Case {
        const char* id;
        bool visible;
        int frame;
    };
    for (const Case c : {Case{"1", false, 0}, Case{"7", true, 1}, Case{"99", true, 0}}) {
        SCOPED_TRACE(c.id);
        auto dialog = std::make_shared<vexel::DisplayGroup>();
        stage->addChild(dialog);
        auto photo = std::make_shared<vexel::DisplayGroup>();
        photo->setName("PHOTO_ICON");
        photo->addChild(std::make_shared<vexel::ColorQuad>(40, 40, 0x888888));
        dialog->addChild(photo);
        auto marker = std::make_shared<vexel::DisplayGroup>();
        marker->setName(VexelAvatarLoader::MARKER);
        std::vector<std::shared_ptr<vexel::Texture>> frames{
            vexel::Texture::fromPixels(vexel::PixelBuffer(4, 4), "off"),
            vexel::Texture::fromPixels(vexel::PixelBuffer(4, 4), "on")};
        auto clip = std::make_shared<vexel::FrameClip>(frames, 30);
        clip->setCurrentFrame(1);
        marker->addChild(clip);
        dialog->addChild(marker);
        Config::isWeb = false;  // the placeholder: shown at once
        auto avatar = VexelAvatarLoader::setUserAvatar("http://x/" + std::string(c.id), "", c.id,
                                                       "PHOTO_ICON", dialog.get(), 5);
        ASSERT_TRUE(avatar);
        EXPECT_EQ(clip->visible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(clip->currentFrame(), c.frame);
        }
        EXPECT_EQ(photo->getChildAt(photo->numChildren() - 1), avatar) << "on top of the placeholder";
        EXPECT_DOUBLE_EQ(avatar->x(), -20);
        EXPECT_TRUE(photo->touchable());
        dialog->removeFromParent(true);
    }
    EXPECT_FALSE(VexelAvatarLoader::setUserAvatar("http://x/1", "", "1", "NO_PART", stage.get()));
}

TEST_F(AvatarLoaderTest, ALostServerIsReportedOnlyToAListener) {
    auto reach = std::make_shared<vexel::FakeReachability>(false);
    vexel::setReachability(reach);
    ServerLoader::addresses().index = [this] { return server.url("/nestora_mobile/index.php"); };
    int reports = 0;
    std::vector<std::string> answered;
    const std::string closed = "http://127.0.0.1:1/photos/refused.png";
    AvatarLoader::instance().load(closed,
                                  [&](vexel::PixelBuffer p) { answered.push_back(std::to_string(p.width)); });
    ASSERT_TRUE(runUntil([&] { return !answered.empty(); }));
    EXPECT_EQ(answered[0], "50");
    EXPECT_NE(Log::getInstanse().getLog().find("[Error load foto] network problem {AvatarLoader}"),
              std::string::npos);
    EXPECT_TRUE(AvatarLoader::instance().watchingReachability());
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(reports, 0) << "nobody listened";

    // A later failure with a listener: the monitor's next report reaches it.
    reach->setReachable(true);
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_FALSE(AvatarLoader::instance().watchingReachability()) << "forgotten once reachable";
    auto listening = KroSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::FAIL_API_CONNECT,
                                                                     [&](const GameEvent&) { ++reports; });
    reach->setReachable(false);
    answered.clear();
    AvatarLoader::instance().load(closed,
                                  [&](vexel::PixelBuffer p) { answered.push_back(std::to_string(p.width)); });
    ASSERT_TRUE(runUntil([&] { return !answered.empty(); }));
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(reports, 1);
    // The loader watches the game server's host, whatever address the picture has.
    std::string server = IpManager::getIndex();
    if (const auto scheme = server.find("://"); scheme != std::string::npos) server.erase(0, scheme + 3);
    server = server.substr(0, server.find_first_of(":/"));
    const auto& asked = reach->asked();
    EXPECT_NE(std::find(asked.begin(), asked.end(), server), asked.end()) << server;
}

TEST_F(AvatarLoaderTest, ALoaderThatReleasesItselfHandsItsWaitingRequestsToTheNext) {
    // More friends than addresses: only an unchanged count lets the loader go.
    FriendsAllList::setAllFriends(std::vector<SocApiUser>(5));
    auto slow = view(url("slow.png"));
    auto queued = view(url("ann.png"));
    for (int i = 0; i < 61 * 30 && AvatarLoader::exists(); ++i) {
        vexel::FrameLoop::instance().stepFrame();
        stage->advanceTime(1000.0 / 30);
    }
    gateOpen = true;
    EXPECT_TRUE(AvatarLoader::exists()) << "a new loader took over the waiting requests";
    ASSERT_TRUE(runUntil([&] { return slow->avatarImage() && queued->avatarImage(); }, 600));
    EXPECT_EQ(slow->avatarImage()->texture()->width(), 100);
    EXPECT_EQ(queued->avatarImage()->texture()->width(), 100);
}

}  // namespace
}  // namespace nestora::test
