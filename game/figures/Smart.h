#pragma once
// Adaptive difficulty.

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

namespace nestora {

/// Computes and adjusts the player's difficulty value (the percent chance that a new random
/// stone takes a colour none of its neighbours has) at level start, after wins, idle days and
/// purchases. It keeps only the minimum for the run; the value lives in User::currentSmart.
class Smart {
public:
    static Smart& instance();
    static void resetForTests();

    /// The value for the level about to start; the record is that level's definition (or null).
    int32_t calcUserSmart(int32_t loc, int32_t level, const nlohmann::json& record);
    void updateSmartRepeat(int32_t loc, int32_t level);
    void checkAfkMode();
    void luckyBuy(int32_t count);

    int32_t minimum() const { return minimum_; }
    /// Clamps into [minimum, 100], stores into User::currentSmart and answers it.
    int32_t clamp(int32_t value);

private:
    bool hardMode();
    int32_t minimum_ = 50;
};

}  // namespace nestora
