#pragma once
// The game-server commands on the real profile stores: online in a network by default, every
// command answered with an empty reply unless a test answers otherwise.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gui/map/Map.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/utils/EnterFramePlayer.h"
#include "tests/game/figures/ProfileFixture.h"
#include "tests/game/net/NetFixture.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {

class CommandsFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        resetCommandState();
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
        pump = vexel::FrameLoop::instance().addPump([this] { http->poll(); });
        DeviceInfo::instance().udid = "0123456789abcdef0123456789abcdef";
        Connection::serverTime = [] { return 7u; };
        http->respond(indexUrl(), okReply());

        UserBoosters::setDataBoosters(nlohmann::json::parse(R"({
            "1": {"id": "1", "name": "pick", "need": 4, "type": "booster"},
            "2": {"id": "2", "name": "ball", "need": 7, "type": "booster"},
            "3": {"id": "3", "name": "rocket", "need": 9, "type": "booster"}})"));
        UserAmuletes::setDataAmulet(nlohmann::json::parse(R"({
            "1": {"id": 1, "name": "life", "price": 3000},
            "2": {"id": 2, "name": "regeneration", "price": 2500},
            "3": {"id": 3, "name": "prosperity", "price": 1000},
            "4": {"id": 4, "name": "petLuck", "price": 700, "is_pet": 1}})"));
        newPlayer().setMoney(100000);
        FriendsAppList::appFriends = {"11", "12"};
        KroSocApi::network = "vkm";
        KroSocApi::network_user_id = "555";
        Config::setIsOnline(true);
    }

    void TearDown() override {
        pump.reset();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        ProfileFixture::TearDown();
    }

    static void resetCommandState() { resetNetState(); }

    static std::string indexUrl() { return ServerLoader::addresses().index(); }
    static std::string mobUrl() { return ServerLoader::addresses().mobServer(); }

    /// Game time passes: queued commands go out one after another as their replies come.
    void advance(int64_t ms) { vexel::FrameLoop::instance().advance(ms); }

    /// Every game-server command sent so far, oldest first.
    std::vector<nlohmann::json> gameCommands() const {
        std::vector<nlohmann::json> out;
        for (const auto& sent : http->sent())
            if (sent.request.url == indexUrl()) out.push_back(commandOf(sent.request));
        return out;
    }

    /// The acts of the game-server requests still waiting for an answer, oldest first.
    std::vector<std::string> heldActsOfIndex() const {
        std::vector<std::string> acts;
        for (const auto& held : http->held())
            if (held.request.url == indexUrl()) acts.push_back(commandOf(held.request).value("act", "?"));
        return acts;
    }

    /// A command without its envelope, request id and device: the fields of the command itself.
    static nlohmann::json ownFields(nlohmann::json command) {
        for (const char* key : {"act", "user_id", "social", "time", "sig", "rid", "udid"}) command.erase(key);
        return command;
    }

    /// The commands sent by one call, after the queue has drained.
    std::vector<nlohmann::json> commandsOf(const std::function<void()>& call) {
        const size_t before = gameCommands().size();
        call();
        advance(2000);
        auto all = gameCommands();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    std::shared_ptr<vexel::FakeHttpClient> http;
    vexel::Subscription pump;
};

}  // namespace nestora::test
