/*
 * Reads best-offer rows straight from Config::bestShop, so nothing is cached and a replaced table
 * shows at once.
 */
#include "game/config/BestShop.h"

#include <string>

#include "game/mobile/Config.h"

namespace nestora {

// The pointer aims into Config::bestShop and dies with that table.
const nlohmann::json* BestShop::row(int32_t n) {
    const nlohmann::json& shop = Config::bestShop;
    if (!shop.is_object()) return nullptr;
    const auto it = shop.find(std::to_string(n));
    return it != shop.end() && it->is_object() ? &*it : nullptr;
}

int32_t BestShop::count() {
    const nlohmann::json& shop = Config::bestShop;
    return shop.is_object() || shop.is_array() ? static_cast<int32_t>(shop.size()) : 0;
}

}  // namespace nestora
