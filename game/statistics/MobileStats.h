#pragma once
// The analytics facade of phones and tablets.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/statistics/IInstallTracker.h"

namespace nestora {

struct SocApiUser;

/// The analytics API keys of the build, one per platform. No key is built in: the platforms'
/// keys come from the build's settings, and the desktop's from the test build's --analytics.
struct AnalyticsKeys {
    std::string ios;
    std::string android;
    std::string desktop;
};

/// Static facade through which the game reports play: game events, five-minute performance
/// samples, errors and the launch records go to the collector through the message builder,
/// launches and milestones to the install tracker. Inert until init() has run.
class MobileStats final {
public:
    MobileStats() = delete;

    static inline const std::string EVENT_PAYMENT = "Payment";
    static inline const std::string EVENT_INCOMING = "Incoming";
    static inline const std::string EVENT_USE = "Use";
    static inline const std::string EVENT_START_MISSION = "StartMission";
    static inline const std::string EVENT_END_MISSION = "EndMission";
    static inline const std::string EVENT_LOGIN = "Login";
    static inline const std::string MISSION_TYPE_WON = "won";
    static inline const std::string MISSION_TYPE_FAILED = "failed";
    static inline const std::string ADX_SCHEME = "nestora";
    static inline const std::string ADX_CLIENT_ID = "nestora-adx-client-01";
    static constexpr double PERFORMANCE_PERIOD_MS = 300'000;
    /// Bytes to the figures' unit (close to, not equal to, 1 / 1,048,576).
    static constexpr double MEMORY_FACTOR = 9.54e-7;

    /// True when this start is the first on the device ("as/uinfo" held no "uid" at init).
    static inline bool is_first_lunch = false;
    static AnalyticsKeys& keys();
    /// Makes the install tracker on iOS and Android (none by default).
    static InstallTrackerFactory& installTrackerFactory();

    /// Once per run; later calls do nothing.
    static void init();
    static bool isInited() { return inited_; }
    /// The launch report, once the game screen is built.
    static void trackLaunch();
    static void resume();
    static void pause();

    static void trackEvent(const std::string& eventName, const std::optional<std::string>& s1 = std::nullopt,
                           const std::optional<std::string>& s2 = std::nullopt,
                           const std::optional<std::string>& s3 = std::nullopt, double value = 1);
    static void trackPayment(int32_t price, const std::string& kind, const std::string& subtype = "",
                             int32_t count = 1, const std::string& currency = "gold");
    static void trackIncoming(const std::string& kind, int32_t value = 1,
                              const std::optional<std::string>& s3 = std::nullopt);
    static void trackUse(const std::string& kind, const std::optional<std::string>& itemId = std::nullopt);
    static void trackStartMission(int32_t mapLevel, int32_t smart, const std::string& type);
    static void trackEndMission(const std::string& result, int32_t level, int32_t smart,
                                const std::string& type, int32_t percent = -1);
    static void trackLogIn();
    static void setUserData(const SocApiUser& user);
    /// Always logs the title and the text; reports them once initialised.
    static void trackError(const std::string& title, const std::string& text,
                           const std::string& type = "as3_crush");
    static void trackADX(const std::string& name, const std::string& data = "",
                         const std::string& currency = "");

    /// The four named figures of one performance sample.
    static nlohmann::ordered_json performanceSample();
    /// Bytes to the figure's unit, rounded to 3 decimals.
    static double memoryFigure(uint64_t bytes);
    /// The analytics user id of a hashed device id: its CRC-32 in decimal.
    static std::string analyticsUserId(const std::string& hashedDeviceId);
    static bool timerRunning();
    static void resetForTests();

private:
    static void takeSample();
    static int32_t currentFullLevel();

    static inline bool initCalled_ = false;
    static inline bool inited_ = false;
};

}  // namespace nestora
