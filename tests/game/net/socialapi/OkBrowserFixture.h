#pragma once
// The browser Odnoklassniki back end against the loopback provider's REST server, with the
// container on an in-process channel hub and a scripted hosting page.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Networks/ok/ForticomAPI.h"
#include "game/net/socialapi/Networks/ok/OKNetwork.h"
#include "tests/game/net/socialapi/VkProviderFixture.h"
#include "tests/game/net/socialapi/browser/LocalChannelHub.h"
#include "tests/game/net/socialapi/browser/ScriptedPage.h"

namespace nestora::test {

/// The container's domain in the tests.
inline const std::string kContainerDomain = "ok.ru";

class OkBrowserFixture : public VkProviderFixture {
protected:
    void SetUp() override {
        VkProviderFixture::SetUp();
        ForticomAPI::setChannelFactory(hub.factory("game.example"));
        page->defineNoop("onOkApiReady");
    }

    /// The launch parameters of the player's session; the overrides replace or add entries.
    OKNetwork::LaunchParameters launch(const OKNetwork::LaunchParameters& overrides = {}) {
        const auto session = provider->issueOkBrowserSession("2001");
        OKNetwork::LaunchParameters values = {
            {"application_key", "CBAFAKEAPPKEY"},
            {"logged_user_id", "2001"},
            {"api_server", provider->base("ok") + fakesocial::FakeSocialProvider::OK_BROWSER_API_PATH},
            {"session_key", session.key},
            {"session_secret_key", session.secret}};
        for (const auto& [key, value] : overrides) values[key] = value;
        return values;
    }
    std::unique_ptr<OKNetwork> makeOk(const OKNetwork::LaunchParameters& overrides = {}) {
        return std::make_unique<OKNetwork>(launch(overrides), page);
    }

    /// The container's proxy of the channel "NAME": it listens under "_proxy_NAME" and records
    /// what the game sends it.
    void startProxy(const std::string& name = "NAME") {
        proxy = hub.channel(kContainerDomain);
        proxy->listen("_proxy_" + name, [this](const std::string& method, const nlohmann::json& args) {
            proxyCalls.push_back({method, args});
        });
        toGame = hub.channel(kContainerDomain);
    }
    /// The proxy calls the game's receiving channel.
    void proxySays(const std::string& method, const nlohmann::json& args = nlohmann::json::array(),
                   const std::string& name = "NAME") {
        toGame->send("_api_" + name, method, args);
    }
    /// The methods the proxy received, in order.
    std::vector<std::string> proxyMethods() const {
        std::vector<std::string> out;
        for (const auto& call : proxyCalls) out.push_back(call.method);
        return out;
    }
    /// The REST requests of one method the provider answered, by their signature check.
    int restCalls(const std::string& method, const std::string& sig = "ok") const {
        int count = 0;
        for (const auto& line : provider->logLines()) {
            const auto entry = nlohmann::json::parse(line);
            if (entry.value("route", "") == "/browser/fb.do:" + method && entry.value("sig", "") == sig)
                ++count;
        }
        return count;
    }

    struct ProxyCall {
        std::string method;
        nlohmann::json args;
    };
    testing::LocalChannelHub hub;
    std::shared_ptr<testing::ScriptedPage> page = std::make_shared<testing::ScriptedPage>();
    std::unique_ptr<ILocalChannel> proxy;
    std::unique_ptr<ILocalChannel> toGame;
    std::vector<ProxyCall> proxyCalls;
};

}  // namespace nestora::test
