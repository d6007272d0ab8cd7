#pragma once
// The daily bonus's place in its cycle, as the game server sends it.

#include <cstdint>

#include <nlohmann/json.hpp>

namespace nestora {

/// Static state of the daily bonus: the day of the five-day cycle (0 until the server sends
/// one) and the server's visit flag.
class UserConfig final {
public:
    UserConfig() = delete;

    static int32_t day() { return day_; }
    /// A day above 5 or below 1 becomes 1.
    static void setDay(int32_t value) { day_ = (value > 5 || value < 1) ? 1 : value; }
    static bool visit;

    /// Takes "day" (through the setter) and "visit" of the server's daily record.
    static void webUpdate(const nlohmann::json& stats);

    static void resetForTests() {
        day_ = 0;
        visit = false;
    }

private:
    static int32_t day_;
};

}  // namespace nestora
