/*
 * Turns the received booster records into BoosterInfo values, orders them by need and answers
 * lookups with linear scans in that order. Lookups by id, name or level return pointers into the
 * list, so they must not be kept across initList or a reset; getListGameBooster hands out copies
 * instead.
 */
#include "game/figures/ShopListItems.h"

#include <algorithm>

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
std::unique_ptr<ShopListItems>& slot() {
    static std::unique_ptr<ShopListItems> s;
    return s;
}
}  // namespace

ShopListItems& ShopListItems::getInstance() {
    if (!slot()) slot() = std::make_unique<ShopListItems>();
    return *slot();
}

void ShopListItems::resetForTests() {
    slot().reset();
}

void ShopListItems::initList(const nlohmann::json& records) {
    list_.clear();
    // Input of another type leaves the shop empty, as the old records are already cleared.
    if (records.is_array() || records.is_object())
        for (const auto& r : records) list_.emplace_back(r);
    // Stable, so records with equal need stay in received order, which decides the one
    // getBoosterByLevel finds.
    std::stable_sort(list_.begin(), list_.end(),
                     [](const BoosterInfo& a, const BoosterInfo& b) { return a.need < b.need; });
}

std::vector<BoosterInfo> ShopListItems::getListGameBooster() const {
    std::vector<BoosterInfo> out;
    for (const auto& b : list_)
        if (b.type == "booster" || b.type == "in_game") out.push_back(b);
    return out;
}

const BoosterInfo* ShopListItems::getBoosterById(const std::string& id) const {
    for (const auto& b : list_)
        if (b.id == id) return &b;
    return nullptr;
}

const BoosterInfo* ShopListItems::getBoosterByName(const std::string& name) const {
    for (const auto& b : list_)
        if (b.name == name) return &b;
    return nullptr;
}

const BoosterInfo* ShopListItems::getBoosterByLevel(int32_t level) const {
    for (const auto& b : list_)
        if (b.need == level) return &b;
    return nullptr;
}

std::string ShopListItems::getBoosterCost(const std::string& id) const {
    const BoosterInfo* b = getBoosterById(id);
    return b ? std::to_string(b->price) : "0";
}

namespace {
const vexel::TestReset resetsShopListItems{vexel::ResetStage::Services, &ShopListItems::resetForTests};
}  // namespace

}  // namespace nestora
