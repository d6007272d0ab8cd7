#pragma once
// The pet configuration the game server sends.

#include <nlohmann/json.hpp>

namespace nestora {

/// Static keeper of the pet configuration (species abilities, amulet percents). The lookups
/// over it come with the pet mode; until then it only keeps the object.
class TamagotchiConfig final {
public:
    TamagotchiConfig() = delete;

    /// Replaces the stored configuration.
    static void setData(const nlohmann::json& config) { data_ = config; }
    static const nlohmann::json& data() { return data_; }
    static void resetForTests() { data_ = nullptr; }

private:
    static nlohmann::json data_;
};

}  // namespace nestora
