// A Mail.ru login from a new device proved by the network's answer about its token, asked in
// the server's signed form of the loopback provider.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/server/support/GameServerFixture.h"
#include "tools/fake-social/FakeSocialProvider.h"

namespace nestora::server::test {
namespace {

using nlohmann::json;

constexpr const char* kMmApp = "706403";  // the test build's Mail.ru application
constexpr const char* kMmSecret = "mm-secret-of-the-test";

json seedWithSecret() {
    json seed = fakesocial::defaultSeed();
    seed["mm"]["secret_key"] = kMmSecret;
    return seed;
}

class MmTokenCheckTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        ASSERT_TRUE(provider.start());
        network = "mmm";
        proveLogins = false;
        settings.mmAppId = kMmApp;
        settings.mmSecretKey = kMmSecret;
        settings.mmApiBase = provider.base("mm");
    }
    void TearDown() override {
        GameServerFixture::TearDown();
        provider.stop();
    }

    fakesocial::FakeSocialProvider provider{seedWithSecret()};
};

TEST_F(MmTokenCheckTest, OnlyTheIdsOwnLiveTokenTakesTheId) {
    start();
    struct Case {
        const char* what;
        std::string user;
        std::string token;
        bool taken;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"the id's live token", "3001", provider.issueToken("mm", "3001"), true,
         "login key issued to mm:3001, proved by the network"},
        {"another user's token", "3002", provider.issueToken("mm", "3003"), false,
         "token check of mm:3002 failed: the token is another user's"},
        // The network refuses with an error object instead of the profile list.
        {"an expired token", "3004", provider.issueToken("mm", "3004", 0), false,
         "token check of mm:3004 failed: the network answered error 102"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Sent login = send(c.user, "auth", {{"device_key", "phone-" + c.user}, {"soc_token", c.token}},
                                std::nullopt, "phone-" + c.user);
        EXPECT_EQ(login.status, 200);
        EXPECT_EQ(login.reply.contains("auth_key"), c.taken) << login.reply.dump();
        EXPECT_TRUE(logged(c.line));
    }
}

}  // namespace
}  // namespace nestora::server::test
