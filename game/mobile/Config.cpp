/*
 * Turns the entries of game-server replies into typed writes on the process-wide registry, and
 * keeps the setters, platform flags and reset that belong to it. applyReplyKey picks a branch by
 * exact key, coerces the JSON value through numberOf, intOf, flagOf or textOf, then stores it
 * directly or passes it to a setter that checks or converts it. The numeric helpers fall back to 0
 * on unusable input, so a branch needs no type check before calling them. The state is static and
 * unlocked here, and reset() is registered to run between tests.
 */
#include "game/mobile/Config.h"

#include <cmath>
#include <limits>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/utils/Log.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// Build settings of the application's identity.
constexpr const char* BUNDLE_ID = "org.nestora.game";
constexpr const char* APP_STORE_ID = "1400000001";

// A reply value as a real number: numbers as they are, numeric texts parsed, anything else 0.
double numberOf(const nlohmann::json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        try {
            std::size_t used = 0;
            double d = std::stod(s, &used);
            // stod stops at the first character it can't use, so the whole text must be consumed:
            // "12" gives 12, but "12px" gives 0. Empty or out-of-range text throws and ends in the
            // handler below.
            return used == s.size() ? d : 0;
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

// Whole-number stores truncate a fraction and wrap to 32 bits.
uint32_t wrapped32(double d) {
    // NaN and infinity must go first, because casting the NaN that fmod makes of them to an
    // integer is undefined.
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its input, so negatives are shifted up into the unsigned range: -1
    // becomes 4294967295, which intOf then casts back to -1.
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

int32_t intOf(const nlohmann::json& v) {
    return static_cast<int32_t>(wrapped32(numberOf(v)));
}

bool flagOf(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    // Any non-empty text counts as true, even "0" or "false".
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    // Arrays and objects are true even when empty; only null is false here.
    return !v.is_null();
}

std::string textOf(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return LogText::of(v);
}

}  // namespace

// The flag is stored before the event goes out, so a listener that reads isOnline() gets the new
// value.
void Config::setIsOnline(bool value) {
    isOnline_ = value;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::UPDATE_STATUS_ONLINE);
}

void Config::setMAX_NUM_LOCATION(uint32_t value) {
    // A reply value that is not a number arrives here as 0, so it leaves the current count in
    // place.
    if (value == 0) return;
    // This also catches negative replies: -1 has been wrapped to 4294967295 by then.
    if (value > MAX_ACCEPTED_LOCATIONS) {
        Log::add("[Config] refused location count", value);
        return;
    }
    maxNumLocation_ = value;
}

void Config::setTimeNeedLocation(int32_t days) {
    // The product is computed unsigned because signed overflow would be undefined. 120 days give
    // 10368000 seconds, the default.
    timeNeedLocation_ = static_cast<int32_t>(static_cast<uint32_t>(days) * 24u * 60u * 60u);
    // Called after the store so that the countdown can read the new length; the test is needed
    // because calling an empty std::function throws.
    if (restartLocationCountdown) restartLocationCountdown();
}

std::string Config::assetScaleKey() {
    // The limits lie halfway between the scales 0.5, 1 and 2, so a scale in between takes the
    // nearest set: 0.7 gives "MD", 1.4 gives "SD".
    if (assetScaleFactor < 0.75) return "MD";
    if (assetScaleFactor < 1.5) return "SD";
    return "HD";
}

double Config::assetScaleOf(const std::string& key) {
    if (key == "MD") return 0.5;
    if (key == "HD") return 2;
    return 1;
}

std::string Config::appBundleId() {
    return BUNDLE_ID;
}

std::string Config::appId() {
    // Depends on detectPlatform() having run: until it sets isIOS, the bundle id is returned.
    return isIOS ? APP_STORE_ID : BUNDLE_ID;
}

void Config::detectPlatform(const std::string& manufacturer) {
    // Clearing all three first leaves exactly one set afterwards, even on a repeated call.
    // isMobile is not touched here.
    isAndroid = isIOS = isWeb = false;
    if (manufacturer.find("Android") != std::string::npos) {
        isAndroid = true;
        PLATFORM = "android";
    } else if (manufacturer.find("iOS") != std::string::npos) {
        isIOS = true;
        PLATFORM = "ios";
    } else {
        isWeb = true;
        PLATFORM = "web";
    }
}

bool Config::applyReplyKey(const std::string& key, const nlohmann::json& value, const ReplyContext& context) {
    if (key == "freeBooster") {
        // contains() must come first, since operator[] on a const object requires the key to
        // exist. A reply without a booster stores null and so drops an earlier one.
        freeBooster = value.is_object() && value.contains("booster") ? value["booster"] : nlohmann::json();
    } else if (key == "ingame_asset_part") {
        partInGameAsset = value;
    } else if (key == "moderators") {
        moderators = value;
        // An entry that says false names a player who is not (or no longer) a moderator.
        bool listed = value.is_object() && !context.socialUserId.empty() &&
                      value.contains(context.socialUserId) && flagOf(value[context.socialUserId]);
#ifdef NDEBUG
        // A release build never grants moderator mode for a local run.
        bool local = false;
#else
        bool local = context.isLocalhost;
#endif
        if (listed || local) {
            MODERATOR_MODE = true;
            Log::add("I am Moderator with my pocket calculator");
        }
    } else if (key == "first_load") {
        // The presence of the key is the signal; its value is not read.
        firstLoad = true;
        Log::add("[Connection] Config.firstLoad");
    } else if (key == "first_load_today") {
        firstLoadToday = true;
        Log::add("[Connection] Config.firstLoadToday");
    } else if (key == "max_location") {
        setMAX_NUM_LOCATION(wrapped32(numberOf(value)));
    } else if (key == "timeNeedLocation") {
        setTimeNeedLocation(intOf(value));
    } else if (key == "bonusForBestResult") {
        hasBonusForBestResult = flagOf(value);
    } else if (key == "open_dialog_danate") {
        longTimeNotBuy = true;
        longTimeBonusPrices = value;
    } else if (key == "time_live_request") {
        // The reply gives hours and the registry keeps seconds: 24 becomes 86400, the default.
        time_live_request = static_cast<int32_t>(static_cast<uint32_t>(intOf(value)) * 3600u);
    } else if (key == "saleTime") {
        saleTime = static_cast<int32_t>(static_cast<uint32_t>(intOf(value)) * 3600u);
    } else if (key == "bestShop") {
        bestShop = value;
    } else if (key == "show_bonus_booster") {
        showBonusBooster = true;
        Log::add("[Connection] Config.show_bonus_booster !!!");
    } else if (key == "happy_sale_price") {
        HAPPY_SALE_PRICE = true;
    } else if (key == "probabilityName") {
        probabilityName = textOf(value);
    } else if (key == "count_step_add") {
        buy_steps_count = intOf(value);
    } else if (key == "new_game") {
        if (!DISABLE_AUTOMATIC_SMART && value.is_object() && value.contains("smart")) {
            UNIQUE_BLOCK_CHANCE = numberOf(value["smart"]);
            Log::add("!!!!!!!!!!!!!!!!! UNIQUE_BLOCK_CHANCE", UNIQUE_BLOCK_CHANCE);
        }
    } else {
        // False means the key is not known here. True means only that it was recognised: a refused
        // "max_location" still returns true.
        return false;
    }
    return true;
}

bool Config::applyReplyKey(const std::string& key, const nlohmann::json& value) {
    // The empty context has no player id and is not local, so "moderators" is stored but cannot
    // switch on moderator mode through this overload.
    return applyReplyKey(key, value, ReplyContext{});
}

int32_t Config::atlasCount(const std::string& prefix) {
    // find() is used because operator[] would insert an entry for every prefix asked about.
    auto it = atlasCounts_.find(prefix);
    return it == atlasCounts_.end() ? 0 : it->second;
}

// The defaults are repeated by hand from the header, so a changed initial value has to be changed
// here too.
void Config::reset() {
    atlasCounts_.clear();
    stage.reset();
    vexelStage.reset();
    vexel = nullptr;
    mobileMain = nullptr;
    iam.reset();
    firstSynchMobServ = false;
    priceUserBuyEgg.reset();
    stageWidth = stageHeight = 0;
    isPortrait = false;
    scaleFactor = 0;
    assetScaleFactor = 1;
    my_scale = my_dialog_scale = 0;
    contentDir.clear();
    tamagotchiActiveZone.reset();
    isMobile = isIOS = isAndroid = isWeb = false;
    PLATFORM = "web";
    isSocialGUI = false;
    DEBUG_MODE = DEBUG_BLOCK = MODERATOR_MODE = TEST_LEVEL_REQUEST = DISABLE_AUTOMATIC_SMART = false;
    firstLoad = firstLoadToday = sychClickBtn = isIngame = isTamagotchi = isReplay = false;
    gameIsOver = true;
    MAP_MOVE = isMenuFailConnected = false;
    isMenuBocksLostShow = isMenuPetsLostShow = true;
    freeTutorialItem = false;
    timeDeactivation = 0;
    UNIQUE_BLOCK_CHANCE = 15;
    buy_steps_count = 10;
    time_live_request = 86400;
    saleTime = -1;
    saleWhen = 0;
    freeBooster = nullptr;
    partInGameAsset = nullptr;
    probabilityName.clear();
    bestShop = nullptr;
    longTimeNotBuy = false;
    longTimeBonusPrices = nullptr;
    hasBonusForBestResult = showBonusBooster = HAPPY_SALE_PRICE = false;
    moderators = nlohmann::json::object();
    restartLocationCountdown = nullptr;
    // Written directly, since setIsOnline() would announce the change on the event bus during a
    // reset.
    isOnline_ = false;
    maxNumLocation_ = 13;
    timeNeedLocation_ = 10368000;
}

namespace {
const vexel::TestReset resetsConfig{vexel::ResetStage::Shared, &Config::reset};
}  // namespace

}  // namespace nestora
