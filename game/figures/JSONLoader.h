#pragma once
// Hands the content's catalogues to their owners.

#include <nlohmann/json.hpp>

namespace nestora {

/// Reads "boosters", "amuletes", "bestShop", "freeBooster" and "cointPrice" from the content
/// at every authentication and gives each to its owner.
class JSONLoader {
public:
    JSONLoader() = delete;
    static void load();
};

}  // namespace nestora
