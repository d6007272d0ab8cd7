#pragma once
// A clean game-server client on a virtual clock with a scripted HTTP client.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/mobile/Config.h"
#include "game/net/BadRequest.h"
#include "game/net/Connection.h"
#include "game/net/IpManager.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/RequestId.h"
#include "game/net/ServerLoader.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"
#include "protocol/Base64.h"
#include "protocol/WireCodec.h"
#include "vexel/net/FakeHttpClient.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {

inline void resetNetState() {
    ServerLoader::resetForTests();
    IpManager::resetForTests();
    BadRequest::resetForTests();
    Connection::resetForTests();
    RequestId::resetForTests();
    PreLoaderConnect::resetForTests();
    ConnectMobServer::resetForTests();
    KroSocApi::resetForTests();
    DeviceInfo::resetForTests();
    VexelGlobalEventDispatcher::resetForTests();
    Config::reset();
    // Ids are counted in memory: the project store stays untouched by these tests.
    auto stored = std::make_shared<std::optional<nlohmann::json>>();
    RequestId::storage() = {[stored] { return *stored; }, [stored](const nlohmann::json& v) { *stored = v; }};
}

/// The command inside a request's form field `data`.
inline nlohmann::json commandOf(const vexel::HttpRequest& request) {
    for (const auto& [name, value] : request.fields) {
        if (name == "data") return nlohmann::json::parse(Base64::Decode(value), nullptr, false);
    }
    return nullptr;
}
inline std::string dataOf(const vexel::HttpRequest& request) {
    for (const auto& [name, value] : request.fields) {
        if (name == "data") return value;
    }
    return {};
}

inline vexel::HttpResponse okReply(const nlohmann::json& reply = nlohmann::json::object()) {
    vexel::HttpResponse r;
    r.status = 200;
    r.body = WireCodec::encodeReply(reply);
    return r;
}
inline vexel::HttpResponse status(int code, std::string body) {
    vexel::HttpResponse r;
    r.status = code;
    r.body = std::move(body);
    return r;
}

/// For dialogs' fixtures that reach the game server: the network player vkm:555 online, request
/// ids counted in memory, and HTTP answered by a FakeHttpClient (polled by `pump`) that accepts
/// every command.
inline void goOnlineWithAFakeGameServer(std::shared_ptr<vexel::FakeHttpClient>& http,
                                        vexel::Subscription& pump) {
    auto stored = std::make_shared<std::optional<nlohmann::json>>();
    RequestId::storage() = {[stored] { return *stored; }, [stored](const nlohmann::json& v) { *stored = v; }};
    http = std::make_shared<vexel::FakeHttpClient>();
    vexel::setHttpClient(http);
    pump = vexel::FrameLoop::instance().addPump([&http] { http->poll(); });
    DeviceInfo::instance().udid = "0123456789abcdef0123456789abcdef";
    http->respond(ServerLoader::addresses().index(), okReply());
    KroSocApi::network = "vkm";
    KroSocApi::network_user_id = "555";
    Config::setIsOnline(true);
}

/// Every test starts with an empty queue, online, at virtual time 0, with HTTP answered by a
/// FakeHttpClient that the frame loop polls.
class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<vexel::VirtualClock>();
        vexel::setClock(clock);
        // Real time runs with the frames unless a test moves it on its own.
        vexel::setRealClock(clock);
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
        resetNetState();
        pump = vexel::FrameLoop::instance().addPump([this] { http->poll(); });
        Config::setIsOnline(true);
        Connection::serverTime = [] { return 7u; };
        DeviceInfo::instance().udid = "0123456789abcdef0123456789abcdef";
    }

    void TearDown() override {
        pump.reset();
        resetNetState();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }

    static std::string indexUrl() { return ServerLoader::addresses().index(); }
    static std::string mobUrl() { return ServerLoader::addresses().mobServer(); }

    /// Game time passes (frames, timers and HTTP polls).
    void advance(int64_t ms) { vexel::FrameLoop::instance().advance(ms); }

    /// The acts of the requests still waiting for an answer, oldest first.
    std::vector<std::string> heldActs() const {
        std::vector<std::string> acts;
        for (const auto& sent : http->held()) acts.push_back(commandOf(sent.request).value("act", "?"));
        return acts;
    }

    std::shared_ptr<vexel::VirtualClock> clock;
    std::shared_ptr<vexel::FakeHttpClient> http;
    vexel::Subscription pump;
};

}  // namespace nestora::test
