#pragma once
// The analytics facade of phones and tablets, as far as the start-up and the lifecycle use it.

#include <cstdint>
#include <string>

namespace nestora {

struct SocApiUser;

/// Static facade over the analytics back ends. Only the local half exists so far: error
/// reports reach the log; the collectors, the launch records and the five-minute performance
/// report come with the analytics subsystem.
class MobileStats final {
public:
    MobileStats() = delete;
    /// Once per run; later calls do nothing.
    static void init();
    static bool initialized() { return initialized_; }
    /// Writes the title and the text to the log (the report to a collector is not built yet).
    static void trackError(const std::string& title, const std::string& text, const std::string& type);
    /// A payment in eggs (the report to a collector is not built yet).
    static void trackPayment(int32_t price, const std::string& kind, const std::string& name = "",
                             int32_t count = 1);
    /// A use of a booster or an item at the player's level (not reported yet).
    static void trackUse(const std::string& kind, const std::string& name);
    /// The end of a map level: the result ("won", "failed"), the full level, the difficulty,
    /// the level type and the completion percent (-1: none). Logged until the collectors exist.
    static void trackEndMission(const std::string& result, int32_t level, int32_t smart,
                                const std::string& type, int32_t percent = -1);
    /// An install-tracking event (no tracker on the desktop: logged).
    static void trackADX(const std::string& name, const std::string& data = "",
                         const std::string& currency = "");
    /// The start of a level: its number on the map, difficulty and type (not reported yet).
    static void trackStartMission(int32_t mapLevel, int32_t smart, const std::string& type);
    /// Records the device id in "as/uinfo" ("udid") when it is missing there and counts the
    /// launch; the launch reports to the collectors come with analytics.
    static void trackLaunch();
    /// A login into the social network (sends nothing offline; no collectors yet).
    static void trackLogIn() {}
    /// The player's profile for the collectors (not reported yet).
    static void setUserData(const SocApiUser&) {}
    static int launches() { return launches_; }
    /// Stops and restarts the performance report (nothing to stop until it exists).
    static void pause();
    static void resume();
    static bool paused() { return paused_; }
    static void resetForTests();

private:
    static inline bool initialized_ = false;
    static inline bool paused_ = false;
    static inline int launches_ = 0;
};

}  // namespace nestora
