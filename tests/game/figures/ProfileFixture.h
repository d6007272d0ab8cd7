#pragma once
// A clean game state for the profile tests: a virtual clock, the stores in a temporary
// folder, content objects given by the test, and a record of the bus traffic.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/AssetObjects.h"
#include "game/figures/BalanceData.h"
#include "game/figures/ClientNews.h"
#include "game/figures/FriendsLock.h"
#include "game/figures/JSONLoader.h"
#include "game/figures/LocationList.h"
#include "game/figures/ShopListItems.h"
#include "game/figures/Smart.h"
#include "game/figures/TimeOpenLocation.h"
#include "game/figures/TimerLife.h"
#include "game/figures/Timestamp.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/UserMail.h"
#include "game/figures/Userlevels.h"
#include "game/figures/UsersTop.h"
#include "game/figures/levels/GoldenLevel.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "tests/support/TempDir.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Random.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {

/// Sets the process's time zone for one scope and puts the previous one back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TimeZoneScope() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> saved_;
};

/// 2026-03-10 12:00:00 UTC.
inline constexpr int64_t kStartEpochMs = 1'773'144'000'000LL;

class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetStatics();
        clock = std::make_shared<vexel::VirtualClock>(kStartEpochMs);
        vexel::setClock(clock);
        // Real time runs with the frames unless a test moves it on its own.
        vexel::setRealClock(clock);
        openStores();
        installAssets();
    }

    void installAssets() {
        AssetObjects::getObject = [this](const std::string& name) -> std::shared_ptr<nlohmann::json> {
            auto it = objects.find(name);
            return it == objects.end() ? nullptr : it->second;
        };
        AssetObjects::removeObject = [this](const std::string& name) { objects.erase(name); };
    }

    void TearDown() override {
        resetStatics();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }

    static void resetStatics() {
        TimerLife::resetForTests();
        Config::reset();
        VexelGlobalEventDispatcher::resetForTests();
        vexel::FrameLoop::resetInstance();
        Log::resetForTests();
        SharedManager::resetForTests();
        KroSocApi::network.clear();
        AssetObjects::resetForTests();
        BalanceData::reset();
        UserBoosters::resetForTests();
        UserAmuletes::resetForTests();
        Userlevels::resetForTests();
        UserMail::resetForTests();
        FriendsLock::resetForTests();
        UsersTop::resetForTests();
        ClientNews::resetForTests();
        LocationList::resetForTests();
        ShopListItems::resetForTests();
        Timestamp::resetForTests();
        TimeOpenLocation::resetForTests();
        Smart::resetForTests();
        LangData::resetForTests();
        GameUtils::resetForTests();
        LevelInfo::handleGameEnd = nullptr;
        LevelInfo::lostBlockRealType = nullptr;
        GoldenLevel::figureOnFloor = nullptr;
        GameRandom::setRunSeed(7);
    }

    /// The stores live in a folder of this test; offline, with no game-service player,
    /// progress is routed to the project store "vintor".
    void openStores() {
        stores = std::make_unique<vexel::StoreDirectory>(dir.path());
        SharedManager::useDirectory(stores.get());
    }

    /// Writes the stores to disk, forgets everything in memory, and opens the stores afresh.
    void restart() {
        ASSERT_TRUE(stores->flushAll());
        resetStatics();
        stores.reset();
        openStores();
        installAssets();
    }

    vexel::KeyValueStore& vintor() { return stores->open("vintor"); }

    /// Records every event of these types sent on the game bus, with its data.
    void record(const std::vector<std::string>& types) {
        for (const auto& t : types)
            subs.push_back(VexelGlobalEventDispatcher::instance().addEventListener(
                t, [this, t](const GameEvent& e) { events.emplace_back(t, e.data.data); }));
    }
    std::vector<nlohmann::json> sent(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& [t, d] : events)
            if (t == type) out.push_back(d);
        return out;
    }

    void send(const std::string& type, nlohmann::json data = nullptr) {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(type, false,
                                                                 vexel::Payload(std::move(data)));
    }

    void advanceSeconds(int64_t s) { clock->advance(s * 1000); }
    int32_t nowSeconds() const { return static_cast<int32_t>(clock->epochMs() / 1000); }

    User& newPlayer() {
        Config::iam = std::make_shared<User>();
        return *Config::iam;
    }

    TempDir dir;
    std::unique_ptr<vexel::StoreDirectory> stores;
    std::shared_ptr<vexel::VirtualClock> clock;
    std::map<std::string, std::shared_ptr<nlohmann::json>> objects;
    std::vector<std::pair<std::string, nlohmann::json>> events;
    std::vector<vexel::Subscription> subs;
};

}  // namespace nestora::test
