#pragma once
// The analytics message builder: the game's calls turned into collector messages.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/com/kontagent/KontagentApi.h"
#include "game/statistics/CustomEventsController.h"

namespace nestora {

/// Fills the standard fields of each collector message (user id, level, screen, device) and
/// hands it to the one collector client; also builds the app-start record and the error report.
/// Every message is dropped while DEV_API_KEY is empty.
class KontagentApiWrapper {
public:
    /// The analytics key; set before the first use of instance(), "" means analytics are off.
    static inline std::string DEV_API_KEY;
    /// The player's current full level.
    static inline int32_t level = 0;
    /// The current screen: 0 the map, 1 a level, -1 before the first change.
    static inline int32_t screen = -1;

    static KontagentApiWrapper& instance();
    static void resetForTests();

    void setUserId(const std::string& userId);
    const std::string& userId() const { return userId_; }

    /// One "evt": `st3` falls back to the social back end's A/B group.
    void trackEvent(const std::string& eventName, const std::optional<std::string>& st1 = std::nullopt,
                    const std::optional<std::string>& st2 = std::nullopt,
                    const std::optional<std::string>& st3 = std::nullopt, double value = 1);
    /// One "prf": a sample of named figures goes as `vs`; any other sample as `n` and `v`.
    void trackPrf(const nlohmann::ordered_json& sample, double value = 0);
    /// "apa" on the first start, then always "pgr".
    void trackApplicationStart(bool firstStart);
    void trackUserInformation(const std::string& birthYear, const std::string& sex,
                              const std::string& country, int32_t friendCount);
    void trackPost(const std::string& trackingTag, const std::string& postType);
    void trackRequest(const std::string& recipientId, const std::string& trackingTag);
    void trackAD(const std::string& shortTrackingTag, const std::string& st1);
    /// The publisher's app-start record.
    void trackAppStart(bool firstStart, KontagentApi::Done done = {});
    /// An "err" report; file bytes travel as "crash.log".
    void trackError(const std::string& type, const std::string& title,
                    const std::optional<std::string>& fileBytes = std::nullopt,
                    const std::optional<std::string>& text = std::nullopt);

    /// The app-start record as trackAppStart sends it.
    KontagentApi::Vars appStartRecord(bool firstStart);
    /// The device model and system version of a lower-cased system description.
    static std::string deviceModel(const std::string& description);
    static std::optional<std::string> systemVersion(const std::string& description);
    /// The MAC text cleaned (lower case, no ":") and its SHA-1 fingerprint.
    static std::string cleanMac(const std::string& mac);
    static std::optional<std::string> macFingerprint(const std::string& cleanedMac);
    /// The sex code as the collector wants it ("m", "f", "u").
    static std::string genderOf(const std::string& sex);

    CustomEventsController& customEventsController() { return *funnel_; }
    KontagentApi& api() { return *api_; }
    /// Writes "KT LOG " and a loader's text to the log.
    static void KontagentLog(const std::string& loadedText);

private:
    KontagentApiWrapper();
    static std::unique_ptr<KontagentApiWrapper>& slot();

    std::unique_ptr<KontagentApi> api_;
    std::unique_ptr<CustomEventsController> funnel_;
    std::string userId_;
};

}  // namespace nestora
