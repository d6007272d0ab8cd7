#pragma once
// The maker's statistics client, as far as the server commands and the dialog manager report to it.

#include <cstdint>
#include <string>

namespace nestora {

/// Static client of the maker's statistics server. It sends a signed request per call once it
/// has been initialised with an application key; this build never initialises it, so the
/// mission and custom reports only write their log line and the others are dropped. The
/// analytics subsystem owns the class.
class KroStatistics final {
public:
    KroStatistics() = delete;
    static inline const std::string MISSION_TYPE_STARTED = "started";
    static inline const std::string MISSION_TYPE_WON = "won";
    static inline const std::string MISSION_TYPE_FAILED = "failed";
    static inline const std::string CUSTOM_TUTOR_WELCOME_SHOW = "tutor__welcome_show__0";
    static inline const std::string CUSTOM_TUTOR_WELCOME_OKED = "tutor__welcome_oked__10";
    /// CUSTOM_TUTOR_<n>_LVLCOMPLETE of the tutorial funnel, n from 1 to 15 (empty otherwise).
    static std::string customTutorLevelComplete(int32_t n);

    /// A payment in eggs: price, count, the player's level, a flag, the item and its source.
    static void trackPayment(int32_t, int32_t, int32_t, bool, const std::string&, const std::string&) {}
    /// A booster used on a level, with the player's repeats of it.
    static void trackUseBooster(int32_t, const std::string&, int32_t) {}
    /// A request from the player to a friend.
    static void trackRequest(const std::string&, const std::string&) {}
    /// A mission event (type, global level, value).
    static void trackMission(const std::string& type, int32_t globalLevel, int32_t value);
    /// A custom event ("name__value__number").
    static void trackCustom(const std::string& event);

    /// The application key; empty while not initialised.
    static std::string app_key;
    static void resetForTests() { app_key.clear(); }

private:
    static void notInitialized();
};

}  // namespace nestora
