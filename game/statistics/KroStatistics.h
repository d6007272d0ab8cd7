#pragma once
// The maker's statistics client, as far as the server commands report to it.

#include <cstdint>
#include <string>

namespace nestora {

/// Static client of the maker's statistics server. This build never starts it, so every
/// report is dropped; the analytics subsystem owns the class.
class KroStatistics final {
public:
    KroStatistics() = delete;

    /// A payment in eggs: price, count, the player's level, a flag, the item and its source.
    static void trackPayment(int32_t, int32_t, int32_t, bool, const std::string&, const std::string&) {}
    /// A booster used on a level, with the player's repeats of it.
    static void trackUseBooster(int32_t, const std::string&, int32_t) {}
    /// A request from the player to a friend.
    static void trackRequest(const std::string&, const std::string&) {}
};

}  // namespace nestora
