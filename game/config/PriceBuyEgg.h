#pragma once
// The shop's table of egg packs.

#include <nlohmann/json.hpp>

namespace nestora {

/// The one table of egg packs (Config::priceUserBuyEgg), ordered by the eggs each gives. Here
/// only what the content and the server replies write; the shop's numbered lookups come with
/// the shop.
class PriceBuyEgg {
public:
    PriceBuyEgg() = default;

    /// Replaces the packs by the source's "data" list, sorted by "egg", fewest first. A source
    /// without a "data" list is refused (std::runtime_error) and the table stays as it was.
    void setPrice(const nlohmann::json& source);
    const nlohmann::json& getPrice() const { return packs_; }

private:
    nlohmann::json packs_ = nlohmann::json::array();
};

}  // namespace nestora
