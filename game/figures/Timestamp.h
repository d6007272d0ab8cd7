#pragma once
// The server-corrected current time.

#include <cstdint>

namespace nestora {

/// Keeps the difference between the device clock and the game server's clock.
class Timestamp {
public:
    Timestamp() = delete;
    static inline uint32_t timeInServer = 0;
    static void setTime(uint32_t serverTime);
    /// The device's epoch seconds corrected by the last server time (plain device time before).
    static uint32_t time();
    static void resetForTests();

private:
    static inline int64_t difference_ = 0;
};

}  // namespace nestora
