// The code-exchange page against a stand-in of the network's API on loopback.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>

#include <array>
#include <ctime>
#include <fstream>
#include <mutex>
#include <thread>

#include "protocol/WireCodec.h"
#include "server/app/ServerApp.h"
#include "server/game/OkCodeExchange.h"
#include "tests/server/support/LogLines.h"
#include "tests/support/TempDir.h"

namespace nestora::server {
namespace {

using nlohmann::json;

// Computes the digest apart from the server's code, so the expected keys below do not depend on
// what is being tested. MD5 yields 16 bytes, hence 32 lower-case hex digits.
std::string md5(const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        static const char* digits = "0123456789abcdef";
        // High half of the byte first, then the low half: 0x3a becomes "3a".
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

// The network's token and API pages: a code is good once, for the configured application.
class FakeOkApi {
public:
    // Routes are registered before the listening thread starts, and the port is bound here, so a
    // test can put it into the configuration as soon as the object exists.
    FakeOkApi() {
        server_.Post("/oauth/token.do", [this](const httplib::Request& req, httplib::Response& res) {
            // Requests are handled on httplib's worker threads. The lock makes testing and setting
            // used_ one step, so two requests cannot both redeem the code.
            std::lock_guard lock(mutex_);
            // Recorded before the code is judged, so a refused exchange leaves its address too,
            // and an empty value means that nobody asked.
            lastRedirect = req.get_param_value("redirect_uri");
            const bool good = req.get_param_value("code") == "good-code" &&
                              req.get_param_value("client_id") == "512" &&
                              req.get_param_value("client_secret") == "s3cret" &&
                              req.get_param_value("grant_type") == "authorization_code" && !used_;
            if (!good) {
                res.status = 400;
                res.set_content(R"({"error":"invalid_grant"})", "application/json");
                return;
            }
            used_ = true;
            res.set_content(R"({"access_token":"tok-1","refresh_token":"ref-1","expires_in":"1800"})",
                            "application/json");
        });
        server_.Get("/fb.do", [](const httplib::Request& req, httplib::Response& res) {
            // Signs the expected parameters with the session's token and the secret. The request
            // matches only if the server signed the same four parameters with the same two values.
            const std::string sig = OkCodeExchange::apiSig({{"application_key", "CBAPUBLIC"},
                                                            {"method", "users.getCurrentUser"},
                                                            {"format", "json"},
                                                            {"fields", "uid"}},
                                                           "tok-1", "s3cret");
            if (req.get_param_value("access_token") != "tok-1" || req.get_param_value("sig") != sig) {
                res.set_content(R"({"error_code":104,"error_msg":"bad signature"})", "application/json");
                return;
            }
            res.set_content(R"({"uid":"777","first_name":"Ann"})", "application/json");
        });
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeOkApi() {
        // Stopping makes listen_after_bind return, which lets the join finish. The thread uses
        // server_, so it must end before the members are destroyed.
        server_.stop();
        thread_.join();
    }
    int port = 0;
    std::string lastRedirect;

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    bool used_ = false;
};

class OkAuthPageTest : public ::testing::Test {
public:
    void start(const json& config) {
        ServerOptions o;
        // Port 0 lets the system pick a free one; app->port() tells which.
        o.port = 0;
        o.dataDir = tmp / "data";
        o.contentDir = std::filesystem::path(NESTORA_SOURCE_DIR) / "content";
        o.configFile = tmp / "server.json";
        std::ofstream(o.configFile) << config.dump();
        app = std::make_unique<ServerApp>(o, log.writer());
        ASSERT_TRUE(app->start()) << app->error();
    }
    httplib::Result get(const std::string& path) {
        // The client does not follow redirects unless told to, so the tests see the 302 and its
        // Location themselves.
        return httplib::Client("127.0.0.1", app->port()).Get(path);
    }
    // A login of Odnoklassniki player 777 from the device `deviceKey`, signed with it.
    json loginOf777(const std::string& deviceKey, const std::string& proof, std::int64_t rid) {
        json fields = {{"rid", rid}, {"udid", "dev-" + deviceKey}, {"device_key", deviceKey}};
        if (!proof.empty()) fields["soc_auth_key"] = proof;
        const auto sealed = WireCodec::sealCommand(
            "auth", fields, {std::string("okm"), "777", static_cast<std::uint32_t>(std::time(nullptr))},
            deviceKey);
        auto res = httplib::Client("127.0.0.1", app->port())
                       .Post("/nestora_mobile/index.php", httplib::Params{{"data", sealed.data}});
        // A failed request gives a null value and an unreadable reply a discarded one. Neither is
        // an object, so the caller's checks fail without an exception.
        if (!res || res->status != 200) return nullptr;
        return json::parse(WireCodec::decodeReply(res->body), nullptr, false);
    }
    std::string page() const {
        return "http://127.0.0.1:" + std::to_string(app->port()) + "/nestora_mobile/okAuth.php";
    }

    nestora::test::TempDir tmp;
    FakeOkApi api;
    // The log lines outlive the server, whose threads write them until it stops.
    test::LogLines log;
    std::unique_ptr<ServerApp> app;
};

TEST_F(OkAuthPageTest, TheCodeIsExchangedAndTheViewComesBackWithTheTokens) {
    start({{"ok_app_id", "512"},
           {"ok_app_key", "CBAPUBLIC"},
           {"ok_app_secret", "s3cret"},
           {"ok_api", "http://127.0.0.1:" + std::to_string(api.port)}});
    auto res = get("/nestora_mobile/okAuth.php?code=good-code");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 302);
    // The address carries two derived keys: auth_key is the MD5 of application id, user id and
    // secret joined by underscores, and session_secret_key is the MD5 of the access token followed
    // directly by the secret.
    EXPECT_EQ(res->get_header_value("Location"),
              page() + "?access_token=tok-1&refresh_token=ref-1&uid=777&auth_key=" + md5("512_777_s3cret") +
                  "&session_secret_key=" + md5("tok-1s3cret"))
        << "the session's signing key stands in for the secret, which stays here";
    EXPECT_EQ(api.lastRedirect, page()) << "the address the login was started with";

    // The second arrival carries the tokens: a page, no exchange.
    EXPECT_EQ(
        get("/nestora_mobile/okAuth.php?access_token=tok-1&refresh_token=ref-1&uid=777&auth_key=k")->status,
        200);

    struct Case {
        const char* query;
        int status;
        const char* location;  // what the redirect must hold, when one
    };
    // A code the network turns down sends the view back with an error in its address. A request
    // without any code gets 400, and an error reported by the network itself gets a plain page
    // with no redirect.
    const std::vector<Case> refused = {
        {"code=good-code", 302, "?error=code_exchange_failed"},  // a code is good once
        {"code=other", 302, "?error=code_exchange_failed"},
        {"", 400, nullptr},
        {"error=access_denied", 200, nullptr},
    };
    for (const auto& c : refused) {
        auto r = get(std::string("/nestora_mobile/okAuth.php?") + c.query);
        ASSERT_TRUE(r) << c.query;
        EXPECT_EQ(r->status, c.status) << c.query;
        if (c.location) {
            EXPECT_EQ(r->get_header_value("Location"), page() + c.location) << c.query;
        }
    }
    // A Host holding a path and a question mark could bend a redirect built from it to another
    // site, so such a request is answered with 400.
    auto badHost =
        httplib::Client("127.0.0.1", app->port())
            .Get("/nestora_mobile/okAuth.php?code=x", httplib::Headers{{"Host", "evil.example/x?"}});
    ASSERT_TRUE(badHost);
    EXPECT_EQ(badHost->status, 400);

    // The server's threads write to the log until it stops, so it is read only afterwards.
    app->stop();
    EXPECT_TRUE(log.contains("okAuth code exchanged for ok player 777"));
    for (const auto& line : log.all())
        for (const char* secret : {"tok-1", "ref-1", "s3cret"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// Ties the page to the game server: the auth_key from the redirect is the same proof that a login
// sends as soc_auth_key. One proof serves two phones here, since unlike the code it is not used
// up.
TEST_F(OkAuthPageTest, TheKeyThePageHandsOutLetsTheGameServerTakeANewDevice) {
    start({{"ok_app_id", "512"},
           {"ok_app_key", "CBAPUBLIC"},
           {"ok_app_secret", "s3cret"},
           {"ok_api", "http://127.0.0.1:" + std::to_string(api.port)}});
    auto res = get("/nestora_mobile/okAuth.php?code=good-code");
    ASSERT_TRUE(res);
    const std::string location = res->get_header_value("Location");
    const auto at = location.find("auth_key=");
    ASSERT_NE(at, std::string::npos) << location;
    // Skips the 9 characters of "auth_key=" and takes the 32 hex digits of the MD5.
    const std::string proof = location.substr(at + 9, 32);

    // The application is configured: even the id's first login needs the proof.
    EXPECT_EQ(loginOf777("first-phone", "", 1), json({{"error", "login_refused"}}));
    const json first = loginOf777("first-phone", proof, 2);
    ASSERT_TRUE(first.is_object() && first.contains("auth_key")) << first.dump();

    EXPECT_EQ(loginOf777("second-phone", "", 1), json({{"error", "login_refused"}}));
    const json taken = loginOf777("second-phone", proof, 2);
    // The second phone receives the key the first one already has, so both can go on signing
    // commands.
    EXPECT_EQ(taken.value("auth_key", std::string()), first["auth_key"]) << taken.dump();
}

TEST_F(OkAuthPageTest, WithoutTheApplicationsSecretTheViewIsSentToAnError) {
    // Only the secret is left out. Without it no code can be exchanged, so the view gets a
    // different error from that of a refused code.
    start({{"ok_app_id", "512"},
           {"ok_app_key", "CBAPUBLIC"},
           {"ok_api", "http://127.0.0.1:" + std::to_string(api.port)}});
    auto res = get("/nestora_mobile/okAuth.php?code=good-code");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 302);
    EXPECT_EQ(res->get_header_value("Location"), page() + "?error=code_exchange_unavailable");
    EXPECT_EQ(api.lastRedirect, "") << "the network was not asked";
}

}  // namespace
}  // namespace nestora::server
