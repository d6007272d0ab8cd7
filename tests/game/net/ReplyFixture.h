#pragma once
// The game-server client on the real profile stores: a virtual clock, the stores in a
// temporary folder, a scripted HTTP client, a display root for the connecting overlay, and a
// record of the events of the protocol's hub.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/config/UserConfig.h"
#include "game/gui/map/Map.h"
#include "game/gui/tutorial/TutorialStep.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/StartupHooks.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "game/net/version/VersionGame.h"
#include "game/tamagotchi/TamagotchiConfig.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/wheel/WheelController.h"
#include "tests/game/figures/ProfileFixture.h"
#include "tests/game/net/NetFixture.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {

/// A social back end that answers what the login asks of it.
class FakeBackEnd : public TestSocNetwork {
public:
    FakeBackEnd() : TestSocNetwork("555") {}
    std::string inviter;
    std::string language = "ru";
    std::string group = "b";
    /// The network's access token of the login ("" : none).
    std::string token;
    std::string getInvater() const override { return inviter; }
    std::string loginToken() const override { return token; }
    std::string getLanguage() const override { return language; }
    std::string userABGroup() const override { return group; }
    void setUserABGroup(const std::string& g) override { group = g; }
};

class ReplyFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        resetAll();
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
        pump = vexel::FrameLoop::instance().addPump([this] { http->poll(); });
        DeviceInfo::instance().udid = "0123456789abcdef0123456789abcdef";
        stage = std::make_shared<vexel::Stage>(480, 800);
        Config::vexelStage = stage;
        Config::isMobile = true;
        VersionGame::MOBILE = true;
        StartupHooks::instance().openDialog = [this](const std::string& key) { dialogs.push_back(key); };
        for (const auto& type : {NetworkEvent::AUTH_OK, NetworkEvent::LOGIN_OK, NetworkEvent::UPDATE_USER,
                                 NetworkEvent::GAME_STARTED, NetworkEvent::TOP_BY_LEVEL})
            hubSubs.push_back(Connection::GLOBAL_DISPATCHER().addEventListener(
                type, [this, type](const GameEvent& e) { hub.emplace_back(type, e.data.data); }));
    }

    void TearDown() override {
        hubSubs.clear();
        pump.reset();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        stage.reset();
        ProfileFixture::TearDown();
    }

    void resetAll() { resetNetState(); }

public:
    /// The JSON text stored under the key in the project store ("" when nothing is).
    std::string storedText(const std::string& key) {
        const auto v = vintor().get(key);
        return v ? v->dump() : std::string();
    }

    /// The types of the events of the protocol's hub, in order.
    std::vector<std::string> hubTypes() const {
        std::vector<std::string> out;
        for (const auto& [type, data] : hub) out.push_back(type);
        return out;
    }
    std::vector<nlohmann::json> hubData(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& [t, d] : hub)
            if (t == type) out.push_back(d);
        return out;
    }

    /// The network is reachable (the desktop answers for itself).
    static void internet(bool on) {
        GameUtils::isDesktopWindows = [on] { return on; };
    }

    /// Sends a reply text through the reader with no player-facing state touched first.
    static nlohmann::json read(const nlohmann::json& reply) {
        return Connection::parseResponse(reply.dump());
    }

    std::shared_ptr<vexel::FakeHttpClient> http;
    vexel::Subscription pump;
    std::shared_ptr<vexel::Stage> stage;
    std::vector<std::string> dialogs;
    std::vector<std::pair<std::string, nlohmann::json>> hub;
    std::vector<vexel::Subscription> hubSubs;
};

}  // namespace nestora::test
