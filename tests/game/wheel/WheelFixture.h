#pragma once
// The wheel's controller on the real command queue, with a small wheel whose sectors are told
// apart by their "add".

#include <string>

#include <nlohmann/json.hpp>

#include "game/figures/UserAmuletes.h"
#include "game/wheel/WheelController.h"
#include "tests/game/net/CommandsFixture.h"

namespace nestora::test {

class WheelFixture : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        UserAmuletes::setDataAmulet(nlohmann::json::parse(R"({
            "1": {"id": 1, "name": "life", "price": 3000},
            "3": {"id": 3, "name": "prosperity", "price": 1000},
            "5": {"id": 5, "name": "visibility", "price": 1000},
            "6": {"id": 6, "name": "strengthening", "price": 1000}})"));
        UserAmuletes::setList(nlohmann::json::array());
    }

    /// Eight sectors: money 10 .. 60, a "buy"-barred amulet and the jackpot.
    static nlohmann::json config() {
        return nlohmann::json::parse(R"({
            "prizes": [
                {"type": "money", "add": 10, "chance": 5},
                {"type": "money", "add": 20, "chance": 5},
                {"type": "booster", "add": "pick", "chance": 5},
                {"type": "money", "add": 40, "chance": 5},
                {"type": "booster", "add": "ball", "chance": 5},
                {"type": "money", "add": 60, "chance": 5},
                {"type": "amulet", "add": "life", "chance": 5},
                {"type": "jackpot", "add": "jackpot", "chance": 5,
                 "elements": [{"type": "money", "add": 500}, {"type": "amulet", "add": "random_calculate"}]}
            ],
            "first": [{"type": "booster", "add": "rocket"}, {"type": "booster", "add": "rocket"},
                      {"type": "booster", "add": "rocket"}],
            "buy": [{"type": "jackpot", "add": "jackpot"}, {"type": "amulet", "add": "life"}],
            "randomAmulets": [{"type": "amulet", "add": "visibility"}, {"type": "amulet", "add": "prosperity"}],
            "moneyAmulet": {"type": "money", "add": 300},
            "randomFriendBooster": [{"type": "booster", "add": "pick"}]
        })");
    }

    /// A fresh controller with that configuration, spin count and seed.
    static WheelController& wheel(const nlohmann::json& cfg, int32_t spins, uint64_t seed,
                                  bool spunToday = false) {
        WheelController::resetForTests();
        auto& w = WheelController::getInstance();
        w.setData(cfg);
        w.cout_user_wheel = spins;
        w.money = spunToday;
        w.free = !spunToday;
        w.seedRandom(seed);
        return w;
    }

    static int indexOf(const nlohmann::json& list, const std::string& type, const std::string& add = "") {
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& r = list[i];
            if (r.value("type", "") != type) continue;
            if (!add.empty() && (r["add"].is_string() ? r["add"].get<std::string>() : r["add"].dump()) != add)
                continue;
            return static_cast<int>(i);
        }
        return -1;
    }

    /// The order the shuffle gives for a seed: the same seed on a weighted spin draws the same
    /// shuffle first, and its winner choice moves nothing.
    static nlohmann::json shuffledOrder(const nlohmann::json& cfg, uint64_t seed) {
        nlohmann::json plain = cfg;
        for (auto& p : plain["prizes"])
            if (p["type"] == "amulet") p["type"] = "amulet_kept";  // keeps the amulet check away
        auto& w = wheel(plain, 100, seed, true);
        return *w.getWheelData();
    }
};

}  // namespace nestora::test
