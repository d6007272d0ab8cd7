#pragma once
// The wheel of fortune's state as the game server sends it.

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

namespace nestora {

/// The one object behind the wheel of fortune. Here: the prize configuration and the
/// player's spin record from the server replies; preparing the sectors, the draw and the
/// booking of prizes come with the wheel.
class WheelController final {
public:
    static WheelController& getInstance();
    static void resetForTests();

    /// The day's free spin is used (the player has spun today).
    bool money = false;
    /// The next spin is the day's free spin.
    bool free = true;
    /// Spins the player ever made, as the server counts them.
    int32_t cout_user_wheel = 0;
    /// The prize configuration, kept whole.
    nlohmann::json configWheel;

    /// Keeps the prize configuration; a value that is no record is refused (state kept).
    void setData(const nlohmann::json& config);
    /// Applies the spin records: the spins are added up, and a record of today marks the free
    /// spin as used (announced as "changeMoveType" {free: false}). A value that is no list is
    /// refused (state kept).
    void setConfig(const nlohmann::json& records, const nlohmann::json& today);

private:
    WheelController() = default;
    static std::unique_ptr<WheelController>& slot();
};

}  // namespace nestora
