#pragma once
// The rows of the best-offers shop (`Config::bestShop`), keyed by number from 1.

#include <cstdint>

#include <nlohmann/json.hpp>

namespace nestora {

/// Looks up best-offer rows the way the content and the server send them: an object keyed
/// by the row number as text ("1", "2", ...).
class BestShop {
public:
    /// Row n of the table, or null (no table, no such row, or a row that is no object).
    static const nlohmann::json* row(int32_t n);
    /// Number of rows.
    static int32_t count();
};

}  // namespace nestora
