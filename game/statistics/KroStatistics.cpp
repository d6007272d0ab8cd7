/*
 * Turns game events into GET requests for the statistics server's track.php. The track methods
 * pass positional arguments to send, which names them from a table for the event kind, drops the
 * skipped ones, adds the application key and user, signs the result when a secret is known and
 * queues it on StatLoader. init must find an application key first, since without one send only
 * logs. A launch or a set user id also starts one shared timer that sends session events.
 */
#include "game/statistics/KroStatistics.h"

#include <algorithm>
#include <stdexcept>

#include "game/net/socialapi/KroSocApi.h"
#include "game/statistics/StatLoader.h"
#include "game/utils/Log.h"
#include "vexel/codec/Digest.h"
#include "vexel/net/HttpTypes.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

namespace {

std::unique_ptr<vexel::Timer>& sessionTimer() {
    static std::unique_ptr<vexel::Timer> timer;
    return timer;
}

vexel::Subscription& sessionTick() {
    static vexel::Subscription tick;
    return tick;
}

// Used for both the signature and the request fields, so the signed text of a value is the text
// that is sent. Strings go without the quotes dump() would add.
std::string valueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return value.dump();
}

/// Skipped arguments: absent, null, or below zero as a number (a text that reads as one too).
bool skipped(const KroStatistics::Arg& arg) {
    if (!arg || arg->is_null()) return true;
    if (arg->is_number()) return arg->get<double>() < 0;
    if (arg->is_string()) {
        const std::string& text = arg->get_ref<const std::string&>();
        try {
            size_t used = 0;
            const double number = std::stod(text, &used);
            // The whole text must be a number: "-1" is skipped, while "-1 day" is kept. Text that
            // is no number makes stod throw and is kept as well.
            return used == text.size() && number < 0;
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> KroStatistics::app_key;
std::optional<std::string> KroStatistics::secretKey;
std::string KroStatistics::_user;

const std::vector<std::string>& KroStatistics::tutorSteps() {
    static const std::vector<std::string> steps = {
        CUSTOM_TUTOR_WELCOME_SHOW,     CUSTOM_TUTOR_WELCOME_OKED,      CUSTOM_TUTOR_1_1_TRYCLICK,
        CUSTOM_TUTOR_1_1_TRYCLICK_OK,  CUSTOM_TUTOR_1_LVLCOMPLETE,     CUSTOM_TUTOR_2_1_TRYCLICK,
        CUSTOM_TUTOR_2_1_TRYCLICK_OK,  CUSTOM_TUTOR_2_LVLCOMPLETE,     CUSTOM_TUTOR_3_1_ROADPOINT,
        CUSTOM_TUTOR_3_1_ROADPOINT_OK, CUSTOM_TUTOR_3_2_FREEPET,       CUSTOM_TUTOR_3_2_FREEPET_OK,
        CUSTOM_TUTOR_3_LVLCOMPLETE,    CUSTOM_TUTOR_4_1_X2JELLY,       CUSTOM_TUTOR_4_1_X2JELLY_OK,
        CUSTOM_TUTOR_4_LVLCOMPLETE,    CUSTOM_TUTOR_5_1_LOADTUCHA,     CUSTOM_TUTOR_5_1_LOADTUCHA_OK,
        CUSTOM_TUTOR_5_2_CLICKTUCHA,   CUSTOM_TUTOR_5_2_CLICKTUCHA_OK, CUSTOM_TUTOR_5_3_USETUCHA,
        CUSTOM_TUTOR_5_3_USETUCHA_OK,  CUSTOM_TUTOR_5_LVLCOMPLETE,     CUSTOM_TUTOR_6_LVLCOMPLETE,
        CUSTOM_TUTOR_7_LVLCOMPLETE,    CUSTOM_TUTOR_8_1_ROADPOINT,     CUSTOM_TUTOR_8_1_ROADPOINT_OK,
        CUSTOM_TUTOR_8_LVLCOMPLETE,    CUSTOM_TUTOR_9_1_LOJKA_TAKE,    CUSTOM_TUTOR_9_1_LOJKA_TAKE_OK,
        CUSTOM_TUTOR_9_2_LOJKA_USE,    CUSTOM_TUTOR_9_2_LOJKA_USE_OK,  CUSTOM_TUTOR_9_LVLCOMPLETE,
        CUSTOM_TUTOR_10_LVLCOMPLETE,   CUSTOM_TUTOR_11_LVLCOMPLETE,    CUSTOM_TUTOR_12_1_PREBOMB,
        CUSTOM_TUTOR_12_1_PREBOMB_OK,  CUSTOM_TUTOR_12_2_BOMB,         CUSTOM_TUTOR_12_2_BOMB_OK,
        CUSTOM_TUTOR_12_LVLCOMPLETE,   CUSTOM_TUTOR_13_LVLCOMPLETE,    CUSTOM_TUTOR_14_1_BALL,
        CUSTOM_TUTOR_14_1_BALL_OK,     CUSTOM_TUTOR_14_LVLCOMPLETE,    CUSTOM_TUTOR_15_LVLCOMPLETE};
    return steps;
}

std::string KroStatistics::customTutorLevelComplete(int32_t n) {
    if (n < 1 || n > 15) return {};
    // The text after the number keeps levels apart: for 1 the prefix is "tutor__1_lvlcomplete__",
    // which no step of levels 10 to 15 can start with. The step is returned whole, with whatever
    // follows the prefix.
    const std::string wanted = "tutor__" + std::to_string(n) + "_lvlcomplete__";
    for (const auto& step : tutorSteps())
        if (step.rfind(wanted, 0) == 0) return step;
    return {};
}

// The order of the names is a contract with the track methods, because send pairs names and
// arguments by position. A change here needs the same change in the matching call. An unknown kind
// gets an empty list, so its arguments are not sent.
const std::vector<std::string>& KroStatistics::variableNames(const std::string& kind) {
    static const std::map<std::string, std::vector<std::string>> names = {
        {LAUNCH, {"user_", "gender", "age", "friends", "who_invite_", "c_code", "ab_group"}},
        {SESSION, {}},
        {PAYMENT, {"price", "amount", "level", "real", "item_", "pay_from"}},
        {AD_COMPANIES, {"ref", "type"}},
        {REQUEST, {"user_from_", "user_to_"}},
        {POST, {"type"}},
        {CPU, {"gender", "age", "friends", "c_code", "level", "ab_group"}},
        {MISSION, {"event_type", "mission", "complete"}},
        {USEBOOSTER, {"level", "booster_", "replay"}},
        {CUSTOM, {"type", "add", "sort"}}};
    static const std::vector<std::string> none;
    auto it = names.find(kind);
    return it == names.end() ? none : it->second;
}

StatisticsSettings& KroStatistics::settings() {
    static StatisticsSettings s;
    return s;
}

void KroStatistics::init(const std::string& appId) {
    Log::add("[stat init]:: appId:", appId);
    const auto& s = settings();
    auto key = s.appKeys.find(appId);
    // An unlisted application id sets no key, so on a fresh start later events are logged and
    // dropped.
    if (key == s.appKeys.end()) return;
    app_key = key->second;
    auto secret = s.secrets.find(key->second);
    // A key without a secret is allowed; with no secret held, send leaves out "sig".
    if (secret != s.secrets.end()) secretKey = secret->second;
}

// Joins the values in the order of their names, without separators, appends the secret and keeps
// the first 10 hex digits of the MD5. With b = 2, a = "x" and secret "s" the hashed text is "x2s".
std::string KroStatistics::signature(const nlohmann::json& vars, const std::string& secret) {
    std::vector<std::string> names;
    for (auto it = vars.begin(); it != vars.end(); ++it) names.push_back(it.key());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& name : names) joined += valueText(vars[name]);
    return vexel::md5Hex(joined + secret).substr(0, 10);
}

void KroStatistics::send(const std::string& kind, const std::vector<Arg>& args) {
    if (!app_key) {
        Log::add("[stat] ::", "Not initialized. app_key is null");
        return;
    }
    nlohmann::json vars = nlohmann::json::object();
    vars["app_key"] = *app_key;
    // A request names its sender in its own variable, user_from_, so the common user field is left
    // out.
    if (kind != REQUEST) vars["user_"] = _user;
    const auto& names = variableNames(kind);
    // A skipped argument still uses up its position, so the ones after it keep their names.
    // Arguments beyond the list of names are ignored.
    for (size_t i = 0; i < args.size() && i < names.size(); ++i)
        if (!skipped(args[i])) vars[names[i]] = *args[i];
    // Must be set before signing, since the signature covers every variable present except "sig"
    // itself.
    vars["event"] = kind;
    if (secretKey) vars["sig"] = signature(vars, *secretKey);
    std::vector<vexel::HttpField> fields;
    for (auto it = vars.begin(); it != vars.end(); ++it) fields.emplace_back(it.key(), valueText(*it));
    StatLoader::instance().add(
        vexel::HttpRequest::get(settings().baseAddress + "track.php", std::move(fields)),
        "[stat] :: trackEvent: " + kind + ", args: " + vars.dump());
}

void KroStatistics::trackLaunch(const std::string& userId, Arg gender, Arg age, Arg friends, Arg inviter,
                                Arg countryCode, Arg abGroup) {
    // Set before send, which reads the user from here rather than from the arguments.
    _user = userId;
    // `user_` is the first variable of a launch and the user id fills it already.
    send(LAUNCH, {Arg{}, gender, age, friends, inviter, countryCode, abGroup});
    startSessionTracking();
}

void KroStatistics::setUserID(const std::string& userId) {
    _user = userId;
    startSessionTracking();
}

void KroStatistics::startSessionTracking() {
    auto& timer = sessionTimer();
    // Repeated launches or user changes keep the one timer; each tick sends the user id current at
    // that moment.
    if (timer) return;
    timer = std::make_unique<vexel::Timer>(SESSION_PERIOD_MS);
    sessionTick() = timer->onTick([] {
        // Looked up at each tick, so a change of the flag takes effect without restarting the
        // timer, which keeps running while events are held back.
        const auto it = KroSocApi::flashvars.find("dont_track_cpusess");
        const bool dontTrack = KroSocApi::hasFlashvars() && it != KroSocApi::flashvars.end() &&
                               (it->second == "true" || it->second == "1");
        if (!dontTrack) send(SESSION, {});
    });
    timer->start();
}

bool KroStatistics::sessionTracking() {
    return sessionTimer() && sessionTimer()->running();
}

// A negative number stands for no value: price 10, amount 2 and level -1 send price and amount but
// no level.
void KroStatistics::trackPayment(Arg price, Arg amount, Arg level, Arg real, Arg item, Arg source) {
    send(PAYMENT, {price, amount, level, real, item, source});
}

void KroStatistics::trackAdCompanies(Arg ref, Arg type) {
    send(AD_COMPANIES, {ref, type});
}

void KroStatistics::trackRequest(Arg fromUser, Arg toUser) {
    send(REQUEST, {fromUser, toUser});
}

void KroStatistics::trackPost(const std::string& type) {
    send(POST, {type.substr(0, 100)});
}

void KroStatistics::trackMission(Arg eventType, Arg mission, Arg complete) {
    send(MISSION, {eventType, mission, complete});
}

void KroStatistics::trackUseBooster(Arg level, Arg booster, Arg replay) {
    send(USEBOOSTER, {level, booster, replay});
}

// Without add, a type holding "__" is split into up to three variables: "tutor__3_lvlcomplete__17"
// sends type "tutor", add "3_lvlcomplete" and sort 17. With a single separator, "shop__open" sends
// add "open" and sort 0. In both cases the number from the text replaces the sort argument. A
// given add turns the splitting off.
void KroStatistics::trackCustom(const std::string& type, Arg add, Arg sort) {
    const auto at = type.find("__");
    if (!add && at != std::string::npos) {
        const std::string rest = type.substr(at + 2);
        const auto second = rest.find("__");
        int32_t number = 0;
        if (second != std::string::npos) {
            try {
                number = std::stoi(rest.substr(second + 2));
            } catch (const std::exception&) {
                // A third part that does not start with a number, or is out of range, counts as 0,
                // which is still sent because only values below zero are skipped.
                number = 0;
            }
        }
        send(CUSTOM, {type.substr(0, at), rest.substr(0, second), number});
        return;
    }
    send(CUSTOM, {type, add, sort});
}

void KroStatistics::resetForTests() {
    app_key.reset();
    secretKey.reset();
    _user.clear();
    // The tick subscription is released before its timer. An empty timer holder is also what lets
    // startSessionTracking create a new one.
    sessionTick().reset();
    sessionTimer().reset();
    settings() = StatisticsSettings{};
}

namespace {
const vexel::TestReset resetsKroStatistics{vexel::ResetStage::Services, &KroStatistics::resetForTests};
}  // namespace

}  // namespace nestora
