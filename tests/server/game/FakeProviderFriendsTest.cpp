// The loopback provider lets any seeded user log in, and its friendships go both ways.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "game/net/socialapi/SocialSettings.h"
#include "tools/fake-social/FakeSocialProvider.h"

namespace nestora::fakesocial {
namespace {

using nlohmann::json;

class FakeProviderFriendsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(provider.start()); }

    httplib::Client vk() { return httplib::Client(provider.base("vk")); }

    // The user the login page logs in: the user_id of its redirect.
    std::string authorizedUser() {
        auto client = vk();
        const std::string host = provider.base("vk").substr(std::string("http://").size());
        const httplib::Params query = {{"client_id", SocialSettings::apps().vkmAppId},
                                       {"scope", "notify,friends,wall"},
                                       {"response_type", "token"},
                                       {"display", "mobile"},
                                       {"v", "4.0"},
                                       {"redirect_uri", "http://" + host + "/blank.html"}};
        auto res = client.Get("/authorize", query, httplib::Headers{});
        if (!res || res->status != 302) return "";
        const std::string location = res->get_header_value("Location");
        const auto at = location.find("&user_id=");
        return at == std::string::npos ? "" : location.substr(at + 9);
    }

    json method(const std::string& name, const std::string& user) {
        auto client = vk();
        auto res = client.Get("/method/" + name,
                              httplib::Params{{"access_token", provider.issueToken("vk", user)}}, {});
        return res ? json::parse(res->body, nullptr, false) : json();
    }

    FakeSocialProvider provider{defaultSeed()};
};

TEST_F(FakeProviderFriendsTest, AnySeededUserLogsInThroughTheLoginPage) {
    EXPECT_EQ(authorizedUser(), "1001") << "the seed's player by default";
    auto client = vk();
    auto res = client.Post("/_fake/login-as", httplib::Params{{"user", "1002"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(authorizedUser(), "1002");

    for (const std::string bad : {"", "999999"}) {
        auto refused = client.Post("/_fake/login-as", httplib::Params{{"user", bad}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << bad;
    }
    EXPECT_EQ(authorizedUser(), "1002") << "a refused login-as changes nothing";
}

TEST_F(FakeProviderFriendsTest, FriendshipGoesBothWays) {
    EXPECT_EQ(method("friends.get", "1001")["response"].size(), 12u);
    EXPECT_EQ(method("friends.get", "1002")["response"], json::array({1001}));
    EXPECT_EQ(method("friends.getAppUsers", "1002")["response"], json::array({1001}))
        << "the player plays, so the friend sees the player among the friends who play";
    EXPECT_EQ(method("friends.getAppUsers", "1001")["response"], json::array({1002, 1003, 1004}));
}

TEST(FakeProviderSeedTest, AFriendshipNamedByEitherSideIsSeenByBoth) {
    json seed = defaultSeed();
    for (auto& user : seed["vk"]["users"])
        if (user["uid"] == 1003) user["friends"] = json::array({1004});
    FakeSocialProvider provider(seed);
    EXPECT_EQ(provider.friendsOf("vk", "1003"), json::array({1001, 1004}));
    EXPECT_EQ(provider.friendsOf("vk", "1004"), json::array({1001, 1003}));
    EXPECT_EQ(provider.friendsOf("vk", "1009"), json::array({1001}));
}

}  // namespace
}  // namespace nestora::fakesocial
