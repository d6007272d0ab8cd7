#pragma once
// The pet configuration the game server sends.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// Static keeper of the server's "tamagotchi_config" object, stored as sent, and the lookups
/// over it: the species abilities and the pet amulets' percents.
class TamagotchiConfig final {
public:
    TamagotchiConfig() = delete;

    static constexpr int32_t DEFAULT_REGENERATION = 0;
    static constexpr double DEFAULT_TUCHA_FACTOR = 1;
    static constexpr int32_t DEFAULT_AMULET_PERCENT = 25;

    /// Replaces the stored configuration.
    static void setData(const nlohmann::json& config) { data_ = config; }
    static const nlohmann::json& data() { return data_; }

    /// Seconds the species adds to the time per life; 0 unless configured for that species.
    static int32_t getAbilityRegeneration(const std::string& species);
    /// Factor of the in-level cloud's charge; 1 unless configured for that species.
    static double getAbilityTuchaFactor(const std::string& species);
    /// Percent by which a happiness amulet slows happiness; 25 without the key.
    static int32_t amuletFunSpeedPercentsDelta();
    /// Percent by which a satiety amulet slows hunger; 25 without the key.
    static int32_t amuletSatietySpeedPercentsDelta();

    static void resetForTests() { data_ = nullptr; }

private:
    static nlohmann::json data_;
};

}  // namespace nestora
