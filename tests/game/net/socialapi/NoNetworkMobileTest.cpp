// The offline back end: the player's id, the readiness 300 ms after each start, the language.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/NoNetworkMobile.h"
#include "tests/game/net/ReplyFixture.h"

namespace nestora::test {
namespace {

using ::testing::HasSubstr;

// Counts the API_READY announcements on the facade's dispatcher, since the offline back end
// reports its delayed readiness there.
class NoNetworkMobileTest : public ReplyFixture {
protected:
    void SetUp() override {
        ReplyFixture::SetUp();
        ready = KroSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::API_READY,
                                                                [this](const GameEvent&) { ++readyCount; });
    }
    // Drops the listener before the base fixture goes, so no late announcement reaches this
    // object.
    void TearDown() override {
        ready.reset();
        ReplyFixture::TearDown();
    }
    // The id expected when no network id applies. Nothing in this class installs it, so it must
    // match what the base fixture's device reports.
    const std::string device = "0123456789abcdef0123456789abcdef";
    int readyCount = 0;
    vexel::Subscription ready;
};

TEST_F(NoNetworkMobileTest, ThePlayerIsKnownByTheIdOfTheNetworkTheStartWouldResumeElseByTheDevice) {
    // A null leaves the key unset. The row "vkm" with "5001" fills "soc_vkm_id" and expects
    // "5001", while the number 777 must come back as the text "777". The empty code has an id
    // stored too, yet the device is expected.
    const struct {
        const char* name;
        nlohmann::json storedNetwork;
        nlohmann::json storedId;
        std::string id;
    } cases[] = {
        {"a first start", nullptr, nullptr, device}, {"a network and its first id", "vkm", "5001", "5001"},
        {"a numeric first id", "okm", 777, "777"},   {"a network without a kept id", "mmm", nullptr, device},
        {"an empty code", "", "5001", device},
    };
    for (const auto& c : cases) {
        // The back end is a shared instance and the store outlives a row, so leftovers of one case
        // would decide the next.
        vintor().clear();
        if (!c.storedNetwork.is_null()) vintor().set("SocApi_network", c.storedNetwork);
        // A row with an id must also name a network, because the code is read as a string to build
        // the key.
        if (!c.storedId.is_null())
            vintor().set("soc_" + c.storedNetwork.get<std::string>() + "_id", c.storedId);
        // The id is worked out again at each start, which lets one instance serve all the rows.
        NoNetworkMobile::instance().init();
        EXPECT_EQ(NoNetworkMobile::instance().getUserNetworkId(), c.id) << c.name;
        // The record always carries the device: only the id follows the network.
        std::vector<SocApiUser> users;
        NoNetworkMobile::instance().getAppUserInfo([&](const std::vector<SocApiUser>& u) { users = u; });
        ASSERT_EQ(users.size(), 1u) << c.name;
        EXPECT_EQ(users[0].network_id, device) << c.name;
        EXPECT_EQ(users[0].first_name, "Player");
        EXPECT_EQ(users[0].last_name, "Player");
    }
}

// The starts fall at 0 and 100 ms, and each keeps its own delay. Nothing is announced at 280 ms,
// the first is in by 320 and the second by 420. The last second shows that neither repeats.
TEST_F(NoNetworkMobileTest, EachStartLogsGoesOfflineAndIsReady300MsLater) {
    // Set first, so that the check after init() proves the start itself goes offline.
    Config::setIsOnline(true);
    NoNetworkMobile::instance().init();
    EXPECT_FALSE(Config::isOnline());
    EXPECT_THAT(Log::getInstanse().getLog(),
                HasSubstr("[SOCIAL API] Init NoNetwork (0 0 " + device + " 0 0)"));
    vexel::FrameLoop::instance().advance(100);
    NoNetworkMobile::instance().init();
    vexel::FrameLoop::instance().advance(180);
    EXPECT_EQ(readyCount, 0) << "not before 300 ms";
    vexel::FrameLoop::instance().advance(40);
    EXPECT_EQ(readyCount, 1);
    vexel::FrameLoop::instance().advance(100);
    EXPECT_EQ(readyCount, 2) << "two starts, two announcements";
    vexel::FrameLoop::instance().advance(1000);
    EXPECT_EQ(readyCount, 2);
}

// Any system language in the table other than "ru" gives "en", including "de" and an empty answer.
TEST_F(NoNetworkMobileTest, TheLanguageIsRussianOnlyOnARussianSystem) {
    const struct {
        const char* system;
        const char* language;
    } cases[] = {{"de", "en"}, {"ru", "ru"}, {"en", "en"}, {"", "en"}};
    for (const auto& c : cases) {
        NoNetworkMobile::systemLanguage = [&c] { return std::string(c.system); };
        EXPECT_EQ(NoNetworkMobile::instance().getLanguage(), c.language) << c.system;
    }
}

// An empty list of ids still answers with one record, so a caller may read the first entry.
TEST_F(NoNetworkMobileTest, ProfilesOfNobodyStillGiveThePlayer) {
    std::vector<SocApiUser> users;
    NoNetworkMobile::instance().getProfiles({}, [&](const std::vector<SocApiUser>& u) { users = u; });
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].first_name, "Player");
    EXPECT_EQ(NoNetworkMobile::instance().stateSession(), "lol");
}

}  // namespace
}  // namespace nestora::test
