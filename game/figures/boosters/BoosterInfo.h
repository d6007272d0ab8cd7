#pragma once
// One booster of the catalogue.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// A booster catalogue record, read once from its JSON record. A key the record lacks leaves
/// the field absent: the empty text, 0, or no pack.
class BoosterInfo {
public:
    BoosterInfo() = default;
    explicit BoosterInfo(const nlohmann::json& record);

    std::string id;
    std::string name;
    int32_t price = 0;
    int32_t need = 0;
    std::string type;
    std::string image;
    int32_t count = 0;
    int32_t share = 0;
    int32_t count_uses_on_level = 0;
    std::optional<nlohmann::json> pack_1;
    std::optional<nlohmann::json> pack_2;
    std::optional<nlohmann::json> pack_3;

    /// The sale pack of number 1..3 (pack 1 for any other number), or none.
    const std::optional<nlohmann::json>& pack(int32_t number) const;
};

}  // namespace nestora
