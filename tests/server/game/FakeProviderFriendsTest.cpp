// The loopback provider lets any seeded user log in, and its friendships go both ways.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "game/net/socialapi/SocialSettings.h"
#include "protocol/Md5Hex.h"
#include "tools/fake-social/FakeSocialProvider.h"

namespace nestora::fakesocial {
namespace {

using nlohmann::json;

// Each test gets its own provider built from the default seed, so a user chosen by login-as in one
// test is not the logged-in user of the next.
class FakeProviderFriendsTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on a
    // running provider.
    void SetUp() override { ASSERT_TRUE(provider.start()); }

    httplib::Client vk() { return httplib::Client(provider.base("vk")); }

    // The user the login page logs in: the user_id of its redirect.
    std::string authorizedUser() {
        auto client = vk();
        // Cuts the scheme off the base address and leaves host and port, from which the redirect
        // address on the provider itself is built.
        const std::string host = provider.base("vk").substr(std::string("http://").size());
        const httplib::Params query = {{"client_id", SocialSettings::apps().vkmAppId},
                                       {"scope", "notify,friends,wall"},
                                       {"response_type", "token"},
                                       {"display", "mobile"},
                                       {"v", "4.0"},
                                       {"redirect_uri", "http://" + host + "/blank.html"}};
        auto res = client.Get("/authorize", query, httplib::Headers{});
        // The client does not follow redirects unless told to, so the 302 itself arrives here and
        // its Location can be read. An empty result means that nobody was logged in.
        if (!res || res->status != 302) return "";
        const std::string location = res->get_header_value("Location");
        const auto at = location.find("&user_id=");
        // 9 is the length of "&user_id=". Everything after it is taken, so the user must be the
        // last parameter: "&user_id=1001" at the end gives "1001".
        return at == std::string::npos ? "" : location.substr(at + 9);
    }

    // Calls an API method as the given user. The token comes straight from the provider and not
    // from the login page, so the answer does not depend on who is logged in there.
    json method(const std::string& name, const std::string& user) {
        auto client = vk();
        auto res = client.Get("/method/" + name,
                              httplib::Params{{"access_token", provider.issueToken("vk", user)}}, {});
        // No answer gives a null value, and text that is not JSON gives a discarded one; neither
        // equals the lists the tests expect.
        return res ? json::parse(res->body, nullptr, false) : json();
    }

    FakeSocialProvider provider{defaultSeed()};
};

TEST_F(FakeProviderFriendsTest, AnySeededUserLogsInThroughTheLoginPage) {
    // Asked before any login-as, so this is the user the seed itself names.
    EXPECT_EQ(authorizedUser(), "1001") << "the seed's player by default";
    auto client = vk();
    auto res = client.Post("/_fake/login-as", httplib::Params{{"user", "1002"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(authorizedUser(), "1002");

    // An empty name and an id that is not in the seed are both refused.
    for (const std::string bad : {"", "999999"}) {
        auto refused = client.Post("/_fake/login-as", httplib::Params{{"user", bad}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << bad;
    }
    EXPECT_EQ(authorizedUser(), "1002") << "a refused login-as changes nothing";
}

TEST_F(FakeProviderFriendsTest, FriendshipGoesBothWays) {
    // The player has 12 friends, while the friend asked about next has the player alone.
    EXPECT_EQ(method("friends.get", "1001")["response"].size(), 12u);
    EXPECT_EQ(method("friends.get", "1002")["response"], json::array({1001}));
    EXPECT_EQ(method("friends.getAppUsers", "1002")["response"], json::array({1001}))
        << "the player plays, so the friend sees the player among the friends who play";
    // Of the player's 12 friends only these three play, so this method must filter the list that
    // friends.get gives whole.
    EXPECT_EQ(method("friends.getAppUsers", "1001")["response"], json::array({1002, 1003, 1004}));
}

// The Odnoklassniki login as the game server finishes it: the page's code traded for a token,
// whose user the profile call names; then that user's friends.
struct NetworkLogin {
    // Stays empty when the login page gives no usable redirect or the code cannot be traded.
    std::string user;
    json friends;
};
NetworkLogin okLogin(FakeSocialProvider& provider) {
    httplib::Client client(provider.base("ok"));
    // Nothing has to listen at this address: the redirect is not followed, only read. The same
    // text is sent again when the code is traded.
    const std::string redirect = "http://127.0.0.1/okAuth.php";
    auto page = client.Get("/oauth/authorize",
                           httplib::Params{{"client_id", SocialSettings::apps().okmAppId},
                                           {"scope", "VALUABLE ACCESS;MESSAGING"},
                                           {"response_type", "code"},
                                           {"layout", "m"},
                                           {"v", "4.0"},
                                           {"redirect_uri", redirect}},
                           httplib::Headers{});
    if (!page || page->status != 302) return {};
    const std::string location = page->get_header_value("Location");
    // The question mark makes the code the first parameter of the redirect. 6 is the length of
    // "?code=", and the rest of the address is taken as the code.
    const auto at = location.find("?code=");
    if (at == std::string::npos) return {};
    // Taken from the seed the fixture's provider was built with, so both sides compute signatures
    // with the same secret.
    const std::string secret = defaultSeed()["ok"].value("secret_key", std::string());
    auto traded =
        client.Post("/oauth/token.do", httplib::Params{{"code", location.substr(at + 6)},
                                                       {"client_id", SocialSettings::apps().okmAppId},
                                                       {"client_secret", secret},
                                                       {"grant_type", "authorization_code"},
                                                       {"redirect_uri", redirect}});
    if (!traded) return {};
    const std::string token = json::parse(traded->body, nullptr, false).value("access_token", "");
    // Signs and sends one API call. The token goes along as a parameter but is missing from the
    // sorted text; it enters the signature only through the inner MD5.
    const auto call = [&](const std::string& method) {
        const std::string appKey = SocialSettings::apps().okmAppKey;
        // Sorted "name=value" texts, then MD5 of the token and the secret.
        const std::string signedText = "application_key=" + appKey + "format=JSONmethod=" + method;
        const std::string sig = protocol::md5Hex(signedText + protocol::md5Hex(token + secret));
        auto res = client.Get("/fb.do",
                              httplib::Params{{"application_key", appKey},
                                              {"format", "JSON"},
                                              {"method", method},
                                              {"access_token", token},
                                              {"sig", sig}},
                              httplib::Headers{});
        return res ? json::parse(res->body, nullptr, false) : json();
    };
    // Neither call names a user: the token alone decides whose profile and whose friends come
    // back.
    return {call("users.getCurrentUser").value("uid", ""), call("friends.get")};
}

// The Mail.ru login page's redirect names its user; that user's friends come by the server's
// signed form.
NetworkLogin mmLogin(FakeSocialProvider& provider) {
    httplib::Client client(provider.base("mm"));
    // Host and port without the scheme, for a redirect address on the provider itself.
    const std::string host = provider.base("mm").substr(std::string("http://").size());
    auto page = client.Get("/oauth/authorize",
                           httplib::Params{{"client_id", SocialSettings::apps().mmAppId},
                                           {"response_type", "token"},
                                           {"display", "mobile"},
                                           {"scope", "guestbook+stream"},
                                           {"redirect_uri", "http://" + host + "/oauth/success.html"}},
                           httplib::Headers{});
    if (!page || page->status != 302) return {};
    const std::string location = page->get_header_value("Location");
    // Reads one parameter of the redirect by name, wherever it stands. In "a=1&b=2" the value of b
    // starts after its equals sign; no "&" follows, and substr cuts the oversized length at the
    // end of the text, giving "2".
    const auto field = [&](const std::string& name) {
        const auto from = location.find(name + "=");
        if (from == std::string::npos) return std::string();
        const auto start = from + name.size() + 1;
        return location.substr(start, location.find('&', start) - start);
    };
    const std::string token = field("access_token"), appId = SocialSettings::apps().mmAppId;
    const std::string secret = defaultSeed()["mm"].value("secret_key", std::string());
    // Here the token is part of the sorted text, as session_key, and the secret is appended to the
    // end before a single MD5. The names must stay in alphabetical order and match the values sent
    // below.
    const std::string sig =
        protocol::md5Hex("app_id=" + appId + "method=friends.getsecure=1session_key=" + token + secret);
    auto res = client.Get("/platform/api",
                          httplib::Params{{"app_id", appId},
                                          {"method", "friends.get"},
                                          {"secure", "1"},
                                          {"session_key", token},
                                          {"sig", sig}},
                          httplib::Headers{});
    // The user comes from the redirect, while the friends come from the signed call made with that
    // user's token.
    return {field("x_mailru_vid"), res ? json::parse(res->body, nullptr, false) : json()};
}

TEST_F(FakeProviderFriendsTest, OkAndMailRuLogInTheUserNamedAndListThatUsersFriends) {
    struct Case {
        // The player is the user logged in by default, and the other is a friend whose own list
        // holds only the player.
        std::string network, player, other;
        // Both login functions have this signature, which lets one loop run the same checks on
        // both networks.
        NetworkLogin (*login)(FakeSocialProvider&);
    };
    for (const Case& c :
         std::vector<Case>{{"ok", "2001", "2002", okLogin}, {"mm", "3001", "3002", mmLogin}}) {
        SCOPED_TRACE(c.network);
        const NetworkLogin first = c.login(provider);
        EXPECT_EQ(first.user, c.player) << "the seed's player by default";
        EXPECT_EQ(first.friends.size(), 12u) << first.friends.dump();

        // The choice is posted to the address of the network under test and must take effect in
        // the next login there.
        httplib::Client control(provider.base(c.network));
        auto res = control.Post("/_fake/login-as", httplib::Params{{"user", c.other}});
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        const NetworkLogin other = c.login(provider);
        EXPECT_EQ(other.user, c.other);
        // These two networks list user ids as texts, where the "vk" lists above hold numbers.
        EXPECT_EQ(other.friends, json::array({c.player})) << "the friend's own list: the player";
    }
}

TEST(FakeProviderSeedTest, AFriendshipNamedByEitherSideIsSeenByBoth) {
    // The seed is changed before the provider is built from it. User 1003 now names only 1004, so
    // 1001 in the answer for 1003 must come from the player's side of the friendship.
    json seed = defaultSeed();
    for (auto& user : seed["vk"]["users"])
        if (user["uid"] == 1003) user["friends"] = json::array({1004});
    // Not started: friendsOf is asked directly, with no HTTP in between.
    FakeSocialProvider provider(seed);
    EXPECT_EQ(provider.friendsOf("vk", "1003"), json::array({1001, 1004}));
    // User 1004 was left as seeded, yet must show 1003, who named this friendship.
    EXPECT_EQ(provider.friendsOf("vk", "1004"), json::array({1001, 1003}));
    // A user whom the change does not concern still has only the player.
    EXPECT_EQ(provider.friendsOf("vk", "1009"), json::array({1001}));
}

}  // namespace
}  // namespace nestora::fakesocial
