#pragma once
// The maker's own statistics client: signed GETs of "track.php", one at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexel {
class Timer;
}

namespace nestora {

/// Where the statistics server lives and which keys it knows (settings of the build; none is
/// built in, so the client stays uninitialised in the game).
struct StatisticsSettings {
    /// The server's base address, ending in "/".
    std::string baseAddress = "http://stat.nestora.invalid/";
    /// The social network's application id to the application key.
    std::map<std::string, std::string> appKeys;
    /// An application key to its signature secret (not every key has one).
    std::map<std::string, std::string> secrets;
};

/// Static client of the maker's statistics server. Each call becomes one GET of "track.php"
/// with the event's variables, signed when the key has a secret, queued behind the requests
/// before it. Nothing in the game calls init(), so every call ends at the "Not initialized"
/// log line.
class KroStatistics final {
public:
    KroStatistics() = delete;
    /// An argument a caller did not pass (absent from the request).
    using Arg = std::optional<nlohmann::json>;

    static inline const std::string LAUNCH = "launch";
    static inline const std::string SESSION = "session";
    static inline const std::string PAYMENT = "payment";
    static inline const std::string AD_COMPANIES = "ad-companies";
    static inline const std::string REQUEST = "request";
    static inline const std::string POST = "post";
    static inline const std::string CPU = "cpu";
    static inline const std::string MISSION = "mission";
    static inline const std::string USEBOOSTER = "usebooster";
    static inline const std::string CUSTOM = "custom";
    static inline const std::string MISSION_TYPE_STARTED = "started";
    static inline const std::string MISSION_TYPE_WON = "won";
    static inline const std::string MISSION_TYPE_FAILED = "failed";
    static inline const std::string MISSION_TYPE_ABORTED = "aborted";
    static inline const std::string AD_TYPE_INSTALL = "install";
    static inline const std::string AD_TYPE_CLICK = "click";
    static constexpr double SESSION_PERIOD_MS = 60'000;

    static inline const std::string CUSTOM_TUTOR_WELCOME_SHOW = "tutor__welcome_show__0";
    static inline const std::string CUSTOM_TUTOR_WELCOME_OKED = "tutor__welcome_oked__10";
    static inline const std::string CUSTOM_TUTOR_1_1_TRYCLICK = "tutor__1_1_tryclick__20";
    static inline const std::string CUSTOM_TUTOR_1_1_TRYCLICK_OK = "tutor__1_1_tryclick_ok__30";
    static inline const std::string CUSTOM_TUTOR_1_LVLCOMPLETE = "tutor__1_lvlcomplete__40";
    static inline const std::string CUSTOM_TUTOR_2_1_TRYCLICK = "tutor__2_1_tryclick__50";
    static inline const std::string CUSTOM_TUTOR_2_1_TRYCLICK_OK = "tutor__2_1_tryclick_ok__60";
    static inline const std::string CUSTOM_TUTOR_2_LVLCOMPLETE = "tutor__2_lvlcomplete__70";
    static inline const std::string CUSTOM_TUTOR_3_1_ROADPOINT = "tutor__3_1_roadpoint__80";
    static inline const std::string CUSTOM_TUTOR_3_1_ROADPOINT_OK = "tutor__3_1_roadpoint_ok__90";
    static inline const std::string CUSTOM_TUTOR_3_2_FREEPET = "tutor__3_2_freepet__100";
    static inline const std::string CUSTOM_TUTOR_3_2_FREEPET_OK = "tutor__3_2_freepet_ok__110";
    static inline const std::string CUSTOM_TUTOR_3_LVLCOMPLETE = "tutor__3_lvlcomplete__120";
    static inline const std::string CUSTOM_TUTOR_4_1_X2JELLY = "tutor__4_1_x2jelly__130";
    static inline const std::string CUSTOM_TUTOR_4_1_X2JELLY_OK = "tutor__4_1_x2jelly_ok__140";
    static inline const std::string CUSTOM_TUTOR_4_LVLCOMPLETE = "tutor__4_lvlcomplete__150";
    static inline const std::string CUSTOM_TUTOR_5_1_LOADTUCHA = "tutor__5_1_loadtucha__160";
    static inline const std::string CUSTOM_TUTOR_5_1_LOADTUCHA_OK = "tutor__5_1_loadtucha_ok__170";
    static inline const std::string CUSTOM_TUTOR_5_2_CLICKTUCHA = "tutor__5_2_clicktucha__180";
    static inline const std::string CUSTOM_TUTOR_5_2_CLICKTUCHA_OK = "tutor__5_2_clicktucha_ok__190";
    static inline const std::string CUSTOM_TUTOR_5_3_USETUCHA = "tutor__5_3_usetucha__200";
    static inline const std::string CUSTOM_TUTOR_5_3_USETUCHA_OK = "tutor__5_3_usetucha_ok__210";
    static inline const std::string CUSTOM_TUTOR_5_LVLCOMPLETE = "tutor__5_lvlcomplete__220";
    static inline const std::string CUSTOM_TUTOR_6_LVLCOMPLETE = "tutor__6_lvlcomplete__230";
    static inline const std::string CUSTOM_TUTOR_7_LVLCOMPLETE = "tutor__7_lvlcomplete__240";
    static inline const std::string CUSTOM_TUTOR_8_1_ROADPOINT = "tutor__8_1_roadpoint__250";
    static inline const std::string CUSTOM_TUTOR_8_1_ROADPOINT_OK = "tutor__8_1_roadpoint_ok__260";
    static inline const std::string CUSTOM_TUTOR_8_LVLCOMPLETE = "tutor__8_lvlcomplete__270";
    static inline const std::string CUSTOM_TUTOR_9_1_LOJKA_TAKE = "tutor__9_1_lojka_take__280";
    static inline const std::string CUSTOM_TUTOR_9_1_LOJKA_TAKE_OK = "tutor__9_1_lojka_take_ok__290";
    static inline const std::string CUSTOM_TUTOR_9_2_LOJKA_USE = "tutor__9_2_lojka_use__300";
    static inline const std::string CUSTOM_TUTOR_9_2_LOJKA_USE_OK = "tutor__9_2_lojka_use_ok__310";
    static inline const std::string CUSTOM_TUTOR_9_LVLCOMPLETE = "tutor__9_lvlcomplete__320";
    static inline const std::string CUSTOM_TUTOR_10_LVLCOMPLETE = "tutor__10_lvlcomplete__330";
    static inline const std::string CUSTOM_TUTOR_11_LVLCOMPLETE = "tutor__11_lvlcomplete__340";
    static inline const std::string CUSTOM_TUTOR_12_1_PREBOMB = "tutor__12_1_prebomb__350";
    static inline const std::string CUSTOM_TUTOR_12_1_PREBOMB_OK = "tutor__12_1_prebomb_ok__360";
    static inline const std::string CUSTOM_TUTOR_12_2_BOMB = "tutor__12_2_bomb__370";
    static inline const std::string CUSTOM_TUTOR_12_2_BOMB_OK = "tutor__12_2_bomb_ok__380";
    static inline const std::string CUSTOM_TUTOR_12_LVLCOMPLETE = "tutor__12_lvlcomplete__390";
    static inline const std::string CUSTOM_TUTOR_13_LVLCOMPLETE = "tutor__13_lvlcomplete__400";
    static inline const std::string CUSTOM_TUTOR_14_1_BALL = "tutor__14_1_ball__410";
    static inline const std::string CUSTOM_TUTOR_14_1_BALL_OK = "tutor__14_1_ball_ok__420";
    static inline const std::string CUSTOM_TUTOR_14_LVLCOMPLETE = "tutor__14_lvlcomplete__430";
    static inline const std::string CUSTOM_TUTOR_15_LVLCOMPLETE = "tutor__15_lvlcomplete__440";

    /// The 45 tutorial constants in their order.
    static const std::vector<std::string>& tutorSteps();
    /// CUSTOM_TUTOR_<n>_LVLCOMPLETE, n from 1 to 15 (empty otherwise).
    static std::string customTutorLevelComplete(int32_t n);
    /// The variable names of a kind, in argument order.
    static const std::vector<std::string>& variableNames(const std::string& kind);

    static StatisticsSettings& settings();
    /// Looks the application id up in the key table.
    static void init(const std::string& appId);
    static void trackLaunch(const std::string& userId, Arg gender = {}, Arg age = {}, Arg friends = {},
                            Arg inviter = {}, Arg countryCode = {}, Arg abGroup = {});
    static void setUserID(const std::string& userId);
    static void startSessionTracking();
    static void trackPayment(Arg price, Arg amount, Arg level, Arg real, Arg item = {}, Arg source = {});
    static void trackAdCompanies(Arg ref, Arg type);
    static void trackRequest(Arg fromUser, Arg toUser);
    static void trackPost(const std::string& type);
    static void trackCpu(Arg, Arg, Arg, Arg, Arg, Arg) {}
    static void trackMission(Arg eventType, Arg mission, Arg complete);
    static void trackUseBooster(Arg level, Arg booster, Arg replay);
    static void trackCustom(const std::string& type, Arg add = {}, Arg sort = {});

    /// `sig` of a variable set and a secret: sorted names, values joined, MD5, 10 characters.
    static std::string signature(const nlohmann::json& vars, const std::string& secret);

    /// The application key; none while not initialised.
    static std::optional<std::string> app_key;
    static std::optional<std::string> secretKey;
    static bool sessionTracking();
    static void resetForTests();

private:
    static void send(const std::string& kind, const std::vector<Arg>& args);
    static std::string _user;
};

}  // namespace nestora
