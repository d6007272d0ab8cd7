#pragma once
// The booster records of the shop, sorted by unlock level.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/figures/boosters/BoosterInfo.h"

namespace nestora {

/// The one list of booster records of the shop, filled from the server's "boosters".
class ShopListItems {
public:
    static ShopListItems& getInstance();
    static void resetForTests();

    /// Replaces the list: one record per entry (a list, or the values of an object), sorted by need.
    void initList(const nlohmann::json& records);
    /// Records of type "booster" or "in_game", in list order.
    std::vector<BoosterInfo> getListGameBooster() const;
    const std::vector<BoosterInfo>& getListItems() const { return list_; }
    const BoosterInfo* getBoosterById(const std::string& id) const;
    const BoosterInfo* getBoosterByName(const std::string& name) const;
    const BoosterInfo* getBoosterByLevel(int32_t level) const;
    /// The first matching record's price as text; "0" when none matches.
    std::string getBoosterCost(const std::string& id) const;

private:
    std::vector<BoosterInfo> list_;
};

}  // namespace nestora
