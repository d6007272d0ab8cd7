#pragma once
// The Odnoklassniki back end against the loopback provider, with a stand-in of the game
// server's code-exchange page: it sends the web view on with the provider's tokens of its
// player, as the game server's page does after the exchange.

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "game/net/UrlManager.h"
#include "game/net/socialapi/Networks/ok/OKConnect.h"
#include "game/net/socialapi/Networks/ok/OKMNetwork.h"
#include "protocol/Md5Hex.h"
#include "tests/game/net/socialapi/VkProviderFixture.h"

namespace nestora::test {

/// The game server's code-exchange page as a loopback stand-in: a code sends the web view on
/// with fresh provider tokens of 2001 (or, with `exchanges` false, shows a page and goes
/// nowhere). It becomes the game server's address of the client.
class OkExchangePage {
public:
    explicit OkExchangePage(fakesocial::FakeSocialProvider& provider) : provider_(provider) {
        server_.Get(R"(.*/okAuth\.php)", [this](const httplib::Request& req, httplib::Response& res) {
            if (req.has_param("code") && exchanges) {
                const std::string token = provider_.issueToken("ok", "2001");
                res.status = 302;
                res.set_header("Location", OKConnect::exchangePage() + "?access_token=" + token +
                                               "&refresh_token=r1&uid=2001&auth_key=proof-of-2001" +
                                               "&session_secret_key=" + sessionKeyOf(token));
            } else {
                res.set_content("<html><body>Signed in</body></html>", "text/html");
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~OkExchangePage() {
        server_.stop();
        thread_.join();
    }
    /// Makes it the client's game server.
    void install() const { UrlManager::setServerUrl("http://127.0.0.1:" + std::to_string(port_)); }
    /// MD5 of the token and the provider's application secret.
    static std::string sessionKeyOf(const std::string& token) {
        return protocol::md5Hex(token + fakesocial::defaultSeed()["ok"].value("secret_key", ""));
    }
    /// A live login of 2001 in the store, as an earlier run left it.
    void storeLiveLogin() {
        const std::string token = provider_.issueToken("ok", "2001");
        vexel::ISecureStore::instance().set(OKConnect::RECORD_KEY,
                                            {{"access_token", token},
                                             {"uid", "2001"},
                                             {"refresh_token", "r0"},
                                             {"auth_key", "proof-of-2001"},
                                             {"session_secret_key", sessionKeyOf(token)}});
    }

    std::atomic<bool> exchanges{true};

private:
    fakesocial::FakeSocialProvider& provider_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class OkProviderFixture : public VkProviderFixture {
protected:
    void SetUp() override {
        VkProviderFixture::SetUp();
        const std::string ok = provider->base("ok");
        SocialHosts::apply({{"ok_site", ok}, {"ok_api", ok}});
        exchange = std::make_unique<OkExchangePage>(*provider);
        exchange->install();
    }
    void TearDown() override {
        exchange.reset();
        VkProviderFixture::TearDown();
    }

    /// The OK back end as the factory makes it for a login.
    std::shared_ptr<OKMNetwork> makeOk() {
        auto backEnd = std::static_pointer_cast<OKMNetwork>(MobileSocialApiFactory::createNetwork("okm"));
        backendLogins = backEnd->dispatcher().addEventListener(
            NetworkEvent::LOGIN,
            [this](const GameEvent& e) { social.emplace_back("backend:" + e.type, *e.data.data); });
        return backEnd;
    }
    void storeLiveLogin() { exchange->storeLiveLogin(); }
    nlohmann::json storedOkRecord() const {
        auto record = vexel::ISecureStore::instance().get(OKConnect::RECORD_KEY);
        return record ? *record : nlohmann::json();
    }

    std::unique_ptr<OkExchangePage> exchange;
};

}  // namespace nestora::test
