#pragma once
// The statistics collector's facade.

#include <cstdint>
#include <string>

namespace nestora {

/// Static facade of the statistics collector. It sends a signed request per call once it has
/// been initialised with an application key; this client never initialises it, so each call
/// only writes its log line.
class KroStatistics final {
public:
    KroStatistics() = delete;
    static inline const std::string MISSION_TYPE_STARTED = "started";
    static inline const std::string CUSTOM_TUTOR_WELCOME_SHOW = "tutor__welcome_show__0";

    static void trackMission(const std::string& type, int32_t globalLevel, int32_t value);
    static void trackCustom(const std::string& event);

    /// The application key; empty while not initialised.
    static inline std::string app_key;
    static void resetForTests() { app_key.clear(); }

private:
    static void notInitialized();
};

}  // namespace nestora
