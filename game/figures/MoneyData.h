#pragma once
// The game server's price list.

#include <nlohmann/json.hpp>

namespace nestora {

/// Keeps the server's list of {"for", "price"} and applies it onto the "for_" prices.
class MoneyData {
public:
    MoneyData() = delete;
    static void setDataMoney(const nlohmann::json& list);
    /// Each entry sets the field "for_" + its "for" when that field exists and is not 0.
    static void initDataMoney();
    static const nlohmann::json& list() { return list_; }
    static void reset() { list_ = nullptr; }

private:
    static inline nlohmann::json list_;
};

}  // namespace nestora
