#pragma once
// Hands the content's catalogues to their owners.

#include <functional>

#include <nlohmann/json.hpp>

namespace nestora {

/// Reads "boosters", "amuletes", "bestShop", "freeBooster" and "cointPrice" from the content
/// at every authentication and gives each to its owner.
class JSONLoader {
public:
    JSONLoader() = delete;
    static void load();
    /// Refills the egg-pack table from "cointPrice"; installed by the shop's table.
    static inline std::function<void(const nlohmann::json& source)> refillPriceTable;
};

}  // namespace nestora
