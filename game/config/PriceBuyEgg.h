#pragma once
// The shop's table of egg packs.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// The one table of egg packs (Config::priceUserBuyEgg), ordered by the eggs each gives, fewest
/// first. Packs are numbered from 1 in that order; a number outside the table gives each
/// accessor's neutral value, never an error.
class PriceBuyEgg {
public:
    /// Fills the table from the content's "cointPrice" (empty without it).
    PriceBuyEgg();

    /// Replaces the packs by the source's "data" list, sorted by "egg", fewest first. A source
    /// without a "data" list is refused (std::runtime_error) and the table stays as it was.
    void setPrice(const nlohmann::json& source);
    const nlohmann::json& getPrice() const { return packs_; }

    /// The eggs of the first pack, in table order, whose price equals `price`; 0 when none.
    int32_t getEggPrice(int32_t price) const;
    std::string getEggCountOnNumber(int32_t n) const;        ///< "" outside
    std::string getPriceCountOnNumber(int32_t n) const;      ///< "" outside
    std::string getPriceLocalizedOnNumber(int32_t n) const;  ///< "" outside or absent
    std::string getOldPrice(int32_t n) const;                ///< "0" outside, "" absent
    std::string getBonusCountOnNumber(int32_t n) const;      ///< "" outside
    std::string getProcCountOnNumber(int32_t n) const;       ///< "" outside
    bool getPopular(int32_t n) const;                        ///< false outside or absent
    int32_t getGoldEggForExchange(int32_t n) const;          ///< -1 outside
    bool getExchangePopular(int32_t n) const;                ///< false outside or absent
    std::string getBonusExchange(int32_t n) const;           ///< "" outside

private:
    /// The record of pack n, or null outside the table.
    const nlohmann::json* pack(int32_t n) const;
    std::string textOf(int32_t n, const char* field, const std::string& outside) const;
    bool flagOf(int32_t n, const char* field) const;

    nlohmann::json packs_ = nlohmann::json::array();
};

}  // namespace nestora
