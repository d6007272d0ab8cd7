#pragma once
// The VK back end against the loopback social provider: the real HTTP client on loopback, the
// game on a virtual clock, the social hub's events recorded.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/gui/dialogs/CloseWebViewPanel.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileSocialApiFactory.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/vk/VKConnect.h"
#include "game/net/socialapi/Networks/vk/VKMNetwork.h"
#include "game/net/socialapi/SocialHosts.h"
#include "tests/game/net/ReplyFixture.h"
#include "tools/fake-social/FakeSocialProvider.h"
#include "vexel/net/CurlHttpClient.h"
#include "vexel/platform/ISecureStore.h"

namespace nestora::test {

/// Runs frames of 10 ms of game time while the client's requests are in flight (at most 5 s of
/// real time), then one more frame.
inline void settleHttp(vexel::HttpClient& client) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        client.wait(5);
        vexel::FrameLoop::instance().advance(10);
    } while (client.hasPending() && std::chrono::steady_clock::now() < until);
    vexel::FrameLoop::instance().advance(10);
}

class VkProviderFixture : public ReplyFixture {
protected:
    void SetUp() override {
        ReplyFixture::SetUp();
        provider = std::make_unique<fakesocial::FakeSocialProvider>(seed());
        ASSERT_TRUE(provider->start());
        curl = std::make_shared<vexel::CurlHttpClient>();
        vexel::setHttpClient(curl);
        curlPump = vexel::FrameLoop::instance().addPump([this] { curl->poll(); });
        const std::string vk = provider->base("vk");
        SocialHosts::apply({{"vk_oauth", vk}, {"vk_api", vk}, {"vk_site", vk}});
        Config::my_dialog_scale = 1;
        Config::scaleFactor = 1;
        CloseWebViewPanel::hooks().openNoConnectionDialog = [this] { dialogs.push_back("show_not_connect"); };
        for (const auto& type : {NetworkEvent::API_READY, NetworkEvent::STOP_TRANSMISSION,
                                 NetworkEvent::FAIL_API_CONNECT, NetworkEvent::LOGOUT, NetworkEvent::INIT_OK})
            socialSubs.push_back(KroSocApi::GLOBAL_DISPATCHER().addEventListener(
                type, [this](const GameEvent& e) { social.emplace_back(e.type, *e.data.data); }));
    }

    void TearDown() override {
        socialSubs.clear();
        vexel::resetEverything();
        curlPump.reset();
        provider->stop();
        ReplyFixture::TearDown();
    }

    virtual nlohmann::json seed() { return fakesocial::defaultSeed(); }

    void settle() { settleHttp(*curl); }

    /// Runs frames of 10 ms until the condition holds (at most 5 s of real time).
    template <class Condition>
    void settleUntil(Condition condition) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition() && std::chrono::steady_clock::now() < until) {
            curl->wait(5);
            vexel::FrameLoop::instance().advance(10);
        }
    }

    /// The VK back end as the factory makes it for a login.
    std::shared_ptr<VKMNetwork> makeVk() {
        auto backEnd = std::static_pointer_cast<VKMNetwork>(MobileSocialApiFactory::createNetwork("vkm"));
        backendLogins = backEnd->dispatcher().addEventListener(
            NetworkEvent::LOGIN,
            [this](const GameEvent& e) { social.emplace_back("backend:" + e.type, *e.data.data); });
        return backEnd;
    }

    /// The types of the social hub's (and the back end's "backend:") events, in order.
    std::vector<std::string> socialTypes() const {
        std::vector<std::string> out;
        for (const auto& [type, data] : social) out.push_back(type);
        return out;
    }
    std::vector<nlohmann::json> socialData(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& [t, d] : social)
            if (t == type) out.push_back(d);
        return out;
    }
    /// The provider's log lines of one route.
    int requestsOf(const std::string& route) const {
        int count = 0;
        for (const auto& line : provider->logLines())
            if (nlohmann::json::parse(line).value("route", "") == route) ++count;
        return count;
    }
    /// The record stored under "VKNetwork_vars".
    nlohmann::json storedRecord() const {
        auto record = vexel::ISecureStore::instance().get(VKConnect::RECORD_KEY);
        return record ? *record : nlohmann::json();
    }
    static int64_t nowSeconds() { return vexel::clock().epochMs() / 1000; }

    std::unique_ptr<fakesocial::FakeSocialProvider> provider;
    std::shared_ptr<vexel::CurlHttpClient> curl;
    vexel::Subscription curlPump;
    std::vector<vexel::Subscription> socialSubs;
    vexel::Subscription backendLogins;
    std::vector<std::pair<std::string, nlohmann::json>> social;
};

}  // namespace nestora::test
