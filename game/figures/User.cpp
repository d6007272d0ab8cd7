/*
 * Holds the player's coins, lives, position and difficulty and mirrors them in one "dataUser"
 * record, which is JSON text stored as bytes. The coin and life setters announce the change and
 * write the record at once. getMobileLocalData goes the other way: it copies the stored fields in,
 * bounds coins and lives, and then credits the lives earned while away. The countdown to the next
 * life is shared with the ticker through my_time, while life_time is what survives a restart.
 */
#include "game/figures/User.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <map>

#include "game/config/PriceBuyEgg.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/figures/JsonValue.h"
#include "game/figures/Smart.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/Userlevels.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "vexel/codec/Json.h"
#include "vexel/runtime/Clock.h"
#include "vexel/services/StoreValue.h"

namespace nestora {

namespace {

const char* const DATA_USER = "dataUser";
const char* const RESERV_LIFE = "reservLife";

int32_t nowSeconds() {
    return static_cast<int32_t>(vexel::clock().epochMs() / 1000);
}

void dispatch(const std::string& type) {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(type);
}

/// Days since 1970-01-01 of the local calendar date of a moment.
int64_t localDayNumber(int64_t epochMs) {
    const std::time_t t = static_cast<std::time_t>(epochMs / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Days from civil (proleptic Gregorian), so month lengths and leap years count right.
    int64_t y = tm.tm_year + 1900;
    const int64_t m = tm.tm_mon + 1;
    const int64_t d = tm.tm_mday;
    // The year is counted from March, so January and February belong to the year before and the
    // leap day comes last.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down to their
    // 400-year era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day within the March-based year: 1 March gives 0 and 1 January gives 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days. For 1970-01-01 era is 4 and doe is 135080, so 584388 + 135080 -
    // 719468 gives day 0.
    return era * 146097 + doe - 719468;
}

// Encodes one code point as one to four bytes; 0xE9, for example, becomes 0xC3 0xA9. Surrogates
// and values above 0x10FFFF are not checked here, so the caller has to keep them out.
std::string utf8Of(uint32_t cp) {
    std::string s;
    if (cp < 0x80)
        s += static_cast<char>(cp);
    else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

// The fields read back from the stored record. To survive a restart a field needs an entry here, a
// line in dataUserRecord and a branch in assignStored.
const std::vector<std::string>& User::DATA_USER_NAMES() {
    static const std::vector<std::string> names = {"user_id",
                                                   "score",
                                                   "_money",
                                                   "_life",
                                                   "max_life",
                                                   "life_time",
                                                   "_loc",
                                                   "_level",
                                                   "oldLevel",
                                                   "anotherLoc",
                                                   "anotherLvl",
                                                   "isLockedOnLocation",
                                                   "stat_cur_repeat",
                                                   "currentSmart",
                                                   "_lastActivityDate",
                                                   "_countBuy"};
    return names;
}

// Starts with the configured coins. On the first offline mobile run it also writes the initial
// record, so the rest of the game finds one.
User::User() : money_(BalanceData::start_game) {
    Log::add("[User Init]~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~");
    if (!Config::isOnline() && Config::isMobile) {
        const auto firstLoad = SharedManager::getSettingOfflineData("firstLoad");
        // Just a stored boolean false marks a later run; a missing value or one of another type
        // counts as a first start.
        if (!(firstLoad && firstLoad->is_boolean() && !firstLoad->get<bool>())) {
            Config::firstLoad = true;
            // The catch-up does nothing while life_time is 0, so the first run gives it a starting
            // moment before the record is written.
            life_time = nowSeconds();
            setMobileLocalData();
            SharedManager::setSettingOfflineData("firstLoad", false);
        }
    }
}

User::~User() = default;

// The raw number may run past the last location and is stored that way; readers get it capped.
int32_t User::loc() const {
    const auto max = static_cast<int64_t>(Config::MAX_NUM_LOCATION());
    return loc_ > max ? static_cast<int32_t>(max) : loc_;
}

// Past the last location this gives the final level, to match the capped loc(): together they read
// as the very end of the map.
int32_t User::level() const {
    return loc_ > static_cast<int64_t>(Config::MAX_NUM_LOCATION()) ? Config::LEVELS_IN_ONE_LOCATION : level_;
}

// Zero means not set yet. The first call fixes the present level, so later progress does not
// change the answer by itself.
int32_t User::lastLevl() {
    if (lastLevel_ == 0) lastLevel_ = level();
    return lastLevel_;
}

int32_t User::lastLocaton() {
    if (lastLocation_ == 0) lastLocation_ = loc();
    return lastLocation_;
}

int32_t User::totalLevels() const {
    return Config::LEVELS_IN_ONE_LOCATION * static_cast<int32_t>(Config::MAX_NUM_LOCATION());
}

void User::setMoney(int32_t value) {
    money_ = value;
    dispatch(EngineEvents::CHANGE_MONEY);
    setMobileLocalData();
}

// Charges a purchase and lets it ease the difficulty, then asks for the progress to be saved.
void User::payGold(int32_t amount) {
    // The difference is taken in 64 bits and clamped, as a large or negative amount could overflow
    // 32.
    setMoney(static_cast<int32_t>(std::clamp<int64_t>(int64_t{money_} - amount, INT32_MIN, INT32_MAX)));
    // Raised before luckyBuy, so the first purchase arrives there as 1 and gets the first-purchase
    // reduction.
    ++countBuy_;
    Smart::instance().luckyBuy(countBuy_);
    // setMoney has already written the record, but the purchase count and the difficulty have
    // changed since.
    setMobileLocalData();
    dispatch(EngineEvents::SAVE_PROGRESS);
}

void User::setLife(int32_t value) {
    life_ = value;
    dispatch(EngineEvents::CHANGE_LIFES_COUNT);
    setMobileLocalData();
}

// The pet's bonus is added to the base period if a model exists; asking does not create one.
int32_t User::time_regeneration() const {
    return timeRegeneration_ + (tamagotchiModel_ ? tamagotchiModel_->abilityRegeneration() : 0);
}

void User::setTime_regeneration(int32_t value) {
    timeRegeneration_ = value;
    dispatch(EngineEvents::CHANGE_LIFES_COUNT);
}

void User::initTimeRegeneration() {
    bool owns = false;
    // The amulet lookup can throw when the catalogue lacks it. That counts as not owning it, so
    // the ordinary period applies and the start goes on.
    try {
        owns = UserAmuletes::isHasAmulet("regeneration");
    } catch (const std::exception& e) {
        Log::add("[User] no regeneration amulet in the catalogue:", e.what());
    }
    timeRegeneration_ = owns ? Config::LIFE_REGENERATION_AMULET : Config::LIFE_REGENERATION;
}

// Credits the lives that came back since life_time, once per object. A life_time of 0 leaves the
// flag unset, so a later call can still do it.
void User::lifeTimeCalc() {
    if (lifeCatchUpDone_ || life_time == 0) return;
    lifeCatchUpDone_ = true;
    my_time = timeRegeneration_;
    int64_t elapsed = int64_t{nowSeconds()} - life_time;
    bool gained = false;
    while (life_ < max_life && elapsed > 0) {
        // A step covers at most one period and so brings at most one life. The floor of 1 keeps
        // the loop moving when the period is 0 or less.
        const int64_t step = std::min<int64_t>(elapsed, std::max(1, time_regeneration()));
        elapsed -= step;
        my_time = static_cast<int32_t>(my_time - step);
        // A life comes when the countdown drops below 0, as in the ticker. With a period of 300
        // and 700 s away, two lives are added and my_time ends at 200.
        if (my_time < 0) {
            setLife(life_ + 1);
            my_time += time_regeneration();
            gained = true;
            dispatch(EngineEvents::CHANGE_LIFES_COUNT);
        }
    }
    // With nothing gained the stored start still holds, and at full lives there is no countdown to
    // record.
    if (gained && life_ < max_life) noteCountdownStart(time_regeneration());
}

void User::noteCountdownStart(int32_t period) {
    // Dates the start back by the part already counted: a period of 300 with 200 left stores the
    // moment 100 s ago, so the next catch-up goes on from there.
    life_time = static_cast<int32_t>(int64_t{nowSeconds()} - (period - my_time));
    setMobileLocalData();
}

void User::updateMobileTime() {
    life_time = nowSeconds();
    setMobileLocalData();
}

void User::reservLife(int32_t count) {
    // Calls add up, and the stored value is the running total, not the latest count.
    reservLife_ += count;
    SharedManager::setSettingOfflineData(RESERV_LIFE, reservLife_);
    // On disk at once: the reserve is for a run that dies in the level, before any later save.
    SharedManager::flush();
}

// Takes a reserve left in the store off the player's lives and then clears it, so that it is
// charged once. A missing, unreadable or negative count does nothing.
void User::checkReservLife() {
    const auto stored = SharedManager::getSettingOfflineData(RESERV_LIFE);
    const int32_t reserve = stored ? JsonValue::toInt(*stored) : 0;
    if (reserve <= 0) return;
    // At full lives no countdown was running, so a whole period starts now; below the cap the
    // present one goes on.
    if (life_ == max_life) {
        my_time = time_regeneration();
        updateMobileTime();
    }
    // A damaged stored count takes no more than every life.
    life_ = std::max(0, life_ - reserve);
    dispatch(EngineEvents::CHANGE_LIFES_COUNT);
    clearReservLife();
}

void User::clearReservLife() {
    reservLife_ = 0;
    SharedManager::setSettingOfflineData(RESERV_LIFE, 0);
}

// Replaces the list, so pointers from getLevelByFriend do not outlive this call. Input that is
// neither a list nor an object leaves it empty.
void User::setFriend_levels(const nlohmann::json& records) {
    friendLevels_.clear();
    if (!records.is_array() && !records.is_object()) return;
    for (const auto& r : records)
        if (r.is_object()) friendLevels_.emplace_back(r);
}

// True when the player stands on the last level of this location, has already won it with at least
// one star, and a further location exists to be opened.
bool User::isLockedOnThisLocation(int32_t location) const {
    if (location != loc() || level() != Config::LEVELS_IN_ONE_LOCATION) return false;
    const auto* record = Userlevels::getLevelById(location, Config::LEVELS_IN_ONE_LOCATION);
    return record && JsonValue::intAt(*record, "star") > 0 &&
           location < static_cast<int64_t>(Config::MAX_NUM_LOCATION());
}

// Compares by value, so a recipient stored as the number 42 matches the id "42".
bool User::isUserLockForUnlockLocation(const std::string& friendId) const {
    if (!mail_complete.is_array()) return false;
    for (const auto& m : mail_complete)
        if (m.is_object() && m.contains("to_user_id") && JsonValue::sameValue(m["to_user_id"], friendId))
            return true;
    return false;
}

// The pointer leads into the friends list and holds until that list is replaced; null means no
// such friend.
const LevelUser* User::getLevelByFriend(const std::string& networkId) const {
    for (const auto& f : friendLevels_)
        if (f.id_network == networkId) return &f;
    return nullptr;
}

// Ranks friends and player by full level number, highest first. With 15 levels to a location,
// location 2 level 3 counts as 18.
nlohmann::json User::currentLevelFriend() const {
    std::vector<nlohmann::json> list;
    for (const auto& f : friendLevels_)
        list.push_back({{"user_id", f.id_network},
                        {"current_lvl", (f.location - 1) * Config::LEVELS_IN_ONE_LOCATION + f.level}});
    // Added last, so with the stable sort friends on the same level stand before the player.
    list.push_back({{"user_id", user_id}, {"current_lvl", currentLvl()}});
    std::stable_sort(list.begin(), list.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return JsonValue::intAt(a, "current_lvl") > JsonValue::intAt(b, "current_lvl");
    });
    return list;
}

// Collects the scores for one level, best first. Level and location are compared by value, so a
// numeric text matches the number.
nlohmann::json User::getFriendsByLevel(const nlohmann::json& location, const nlohmann::json& level,
                                       bool withMine) const {
    std::vector<nlohmann::json> list;
    if (friend_score.is_array())
        for (const auto& r : friend_score)
            if (r.is_object() && r.contains("level") && r.contains("loc") &&
                JsonValue::sameValue(r["level"], level) && JsonValue::sameValue(r["loc"], location))
                list.push_back(r);
    // The player's own record goes in last, which puts a friend with the same score ahead of it.
    if (withMine)
        if (const auto* mine = Userlevels::getLevelById(JsonValue::toInt(location), JsonValue::toInt(level)))
            list.push_back(*mine);
    std::stable_sort(list.begin(), list.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        // A record without a score sorts as 0.
        return JsonValue::toNumber(a.value("score", nlohmann::json(0))) >
               JsonValue::toNumber(b.value("score", nlohmann::json(0)));
    });
    return list;
}

// The list is sorted best first, so its head is the best score among friends and player; "0"
// stands for no result at all.
std::string User::getBestResultForLevel() const {
    const auto list = getFriendsByLevel(lastLocation_, lastLevel_, true);
    if (list.empty()) return "0";
    return JsonValue::toText(list[0].value("score", nlohmann::json(0)));
}

// Copies matching friends in list order until the limit is reached; a limit of 0 or less gives
// none.
std::vector<LevelUser> User::getFriendsInLevelLoc(int32_t location, int32_t level, int32_t limit) const {
    std::vector<LevelUser> out;
    for (const auto& f : friendLevels_) {
        if (static_cast<int32_t>(out.size()) >= limit) break;
        if (f.location == location && f.level == level) out.push_back(f);
    }
    return out;
}

// Overtaking needs a current level without a result yet and a friend standing on the remembered
// last level. Asking may fix the remembered level and location if they were still unset.
bool User::ValidOvertakingInLevelFriends() {
    if (Userlevels::getLevelById(loc(), level())) return false;
    const int32_t location = lastLocaton();
    return !getFriendsInLevelLoc(location, lastLevl()).empty();
}

TamagotchiModel& User::tamagotchiModel() {
    return *sharedTamagotchiModel();
}

// Made on the first request. From then on time_regeneration() includes the pet's bonus.
std::shared_ptr<TamagotchiModel> User::sharedTamagotchiModel() {
    if (!tamagotchiModel_) tamagotchiModel_ = std::make_shared<TamagotchiModel>();
    return tamagotchiModel_;
}

// Does not create the model; one without a positive pet id counts as no pet.
bool User::hasTamagotchi() const {
    return tamagotchiModel_ && tamagotchiModel_->petID() > 0;
}

// Group 1 gives "A" and 26 gives "Z"; higher groups run on through the code points that follow.
// Groups below 1 and values that are no valid code point give nothing.
std::optional<std::string> User::ab_group_letter() const {
    if (ab_group < 1) return std::nullopt;
    const int64_t cp = int64_t{'A'} + ab_group - 1;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return utf8Of(static_cast<uint32_t>(cp));
}

// Rounds up to the location holding a full level: with 15 levels each, 15 gives 1 and 16 gives 2.
// Numbers of 0 and below are rounded up as well, so -20 gives -1.
int32_t User::getLocByFullLevel(int32_t n) {
    const int32_t L = Config::LEVELS_IN_ONE_LOCATION;
    return n > 0 ? (n + L - 1) / L : -((-n) / L);
}

// A multiple is the last level of its location, not level 0: with 15 levels each, 30 gives 15 and
// 31 gives 1.
int32_t User::getLevelByFullLevel(int32_t n) {
    const int32_t r = n % Config::LEVELS_IN_ONE_LOCATION;
    return r == 0 ? Config::LEVELS_IN_ONE_LOCATION : r;
}

// The ordered type keeps the fields in the sequence written here. Location and level go in raw,
// without the cap that loc() and level() apply.
nlohmann::ordered_json User::dataUserRecord() const {
    nlohmann::ordered_json r;
    r["user_id"] = user_id;
    r["score"] = score;
    r["_money"] = money_;
    r["_life"] = life_;
    r["max_life"] = max_life;
    r["life_time"] = life_time;
    r["_loc"] = loc_;
    r["_level"] = level_;
    r["oldLevel"] = oldLevel;
    r["anotherLoc"] = anotherLoc;
    r["anotherLvl"] = anotherLvl;
    r["isLockedOnLocation"] = isLockedOnLocation;
    r["stat_cur_repeat"] = stat_cur_repeat;
    r["currentSmart"] = currentSmart;
    // No known activity is stored as null, which loading does not take for a date.
    r["_lastActivityDate"] = lastActivityDate_
                                 ? nlohmann::ordered_json(vexel::StoreValue::date(*lastActivityDate_))
                                 : nlohmann::ordered_json();
    r["_countBuy"] = countBuy_;
    return r;
}

// Writes the whole record on every call, so a change to one field also saves the others as they
// stand.
void User::setMobileLocalData() {
    const std::string text = dataUserRecord().dump();
    SharedManager::setSetting(DATA_USER,
                              vexel::StoreValue::bytes(std::vector<uint8_t>(text.begin(), text.end())));
}

void User::assignStored(const std::string& name, const nlohmann::json& v) {
    // The present value serves as the fallback, so an unreadable number leaves the field
    // unchanged.
    auto toInt = [&](int32_t& field) { field = JsonValue::toInt(v, field); };
    if (name == "user_id")
        user_id = JsonValue::toText(v);
    else if (name == "score")
        toInt(score);
    else if (name == "_money")
        toInt(money_);
    else if (name == "_life")
        toInt(life_);
    else if (name == "max_life") {
        // The cap is 8, or 12 with the life amulet; anything else is damage and would make
        // the catch-up count lives for ever.
        const int32_t cap = JsonValue::toInt(v, max_life);
        if (cap >= 1 && cap <= Config::MAX_LIFE_AMULET)
            max_life = cap;
        else
            Log::add("[User] stored max_life refused:", cap);
    } else if (name == "life_time")
        toInt(life_time);
    else if (name == "_loc")
        toInt(loc_);
    else if (name == "_level")
        toInt(level_);
    else if (name == "oldLevel")
        toInt(oldLevel);
    else if (name == "anotherLoc")
        toInt(anotherLoc);
    else if (name == "anotherLvl")
        toInt(anotherLvl);
    else if (name == "isLockedOnLocation")
        isLockedOnLocation = JsonValue::truthy(v);
    else if (name == "stat_cur_repeat")
        toInt(stat_cur_repeat);
    else if (name == "currentSmart") {
        toInt(currentSmart);
        // The loaded difficulty is put into use at once and announced, as Smart does for its own
        // changes.
        Config::UNIQUE_BLOCK_CHANCE = currentSmart;
        dispatch(EngineEvents::CHANGE_MY_LEVEL_SMART);
    } else if (name == "_lastActivityDate") {
        if (auto ms = vexel::StoreValue::asDate(v)) lastActivityDate_ = *ms;
    } else if (name == "_countBuy")
        toInt(countBuy_);
}

// Play never makes coins negative nor lives leave 0..cap (the server holds them there too); a
// stored record that says otherwise is damaged or edited, and its coins and lives would show as
// such and be spent as such.
void User::refuseStoredOutOfRange() {
    if (money_ < 0) {
        Log::add("[User] stored _money refused:", money_);
        money_ = 0;
    }
    // The cap has been loaded by now, and a stored cap below 1 was refused, so lives are held to
    // the range that will really apply.
    if (life_ < 0 || life_ > max_life) {
        Log::add("[User] stored _life refused:", life_);
        life_ = std::clamp(life_, 0, max_life);
    }
}

// Loads the stored record into this player. Without a usable record the current values are written
// out instead, and the catch-up and the idle-day count are skipped.
void User::getMobileLocalData() {
    const auto stored = SharedManager::getSetting(DATA_USER);
    if (!stored || stored->is_null()) {
        setMobileLocalData();
        return;
    }
    const auto bytes = vexel::StoreValue::asBytes(*stored);
    std::optional<nlohmann::json> map;
    // The view is built from pointer and size, because the stored bytes carry no terminating zero.
    if (bytes)
        map = vexel::parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!map || !map->is_object()) {
        // A damaged record is refused; the defaults take its place.
        Log::add("[User] stored dataUser is damaged; writing the current record");
        setMobileLocalData();
        return;
    }
    // A name missing from the record keeps its current value, so a record with fewer fields still
    // loads.
    for (const auto& name : DATA_USER_NAMES())
        if (map->contains(name)) assignStored(name, (*map)[name]);
    refuseStoredOutOfRange();
    // Has to follow the range check: the catch-up counts from life_ up to max_life, and a hugely
    // negative count would make it hand out lives for the whole absence.
    lifeTimeCalc();
    const int64_t nowMs = vexel::clock().epochMs();
    // Counts calendar days, not spans of 24 hours: last seen at 23:50 and back at 00:10 makes 1. A
    // clock set back gives 0 instead of a negative number.
    numAfkDays = lastActivityDate_ ? static_cast<int32_t>(std::max<int64_t>(
                                         0, localDayNumber(nowMs) - localDayNumber(*lastActivityDate_)))
                                   : 0;
    // Set after the comparison above, which needs the previous date. It reaches the store with the
    // next write of the record.
    lastActivityDate_ = nowMs;
}

void User::setFirstConnect() {
    SharedManager::setSettingOfflineData("firstConnect", true);
}

bool User::getFirstConnect() const {
    const auto v = SharedManager::getSettingOfflineData("firstConnect");
    return v && JsonValue::truthy(*v);
}

void User::setShowBlock(bool shown) {
    SharedManager::setSetting("BlocLostShow", shown);
}
void User::setShowPet(bool shown) {
    SharedManager::setSetting("PetLostShow", shown);
}

// Anything but a stored true counts as not shown and is written back as false, so the setting
// exists after the first question.
bool User::getInfoBlockShow() {
    const auto v = SharedManager::getSetting("BlocLostShow");
    if (v && v->is_boolean() && v->get<bool>()) return true;
    SharedManager::setSetting("BlocLostShow", false);
    return false;
}

// Same rule as for the block notice, under its own key.
bool User::getInfoPetShow() {
    const auto v = SharedManager::getSetting("PetLostShow");
    if (v && v->is_boolean() && v->get<bool>()) return true;
    SharedManager::setSetting("PetLostShow", false);
    return false;
}

// Existing prices are kept, so calling this for a replacement player does not reset them.
void User::initPrice() {
    if (!Config::priceUserBuyEgg) Config::priceUserBuyEgg = std::make_shared<PriceBuyEgg>();
}

// Sets a member chosen by its name and answers false, changing nothing, when the name is not in
// the table.
bool User::assignMember(const std::string& name, const nlohmann::json& v) {
    using Setter = std::function<void(User&, const nlohmann::json&)>;
    // Unreadable input keeps the old number.
    auto integer = [](int32_t User::*field) {
        return Setter(
            [field](User& u, const nlohmann::json& x) { u.*field = JsonValue::toInt(x, u.*field); });
    };
    auto flag = [](bool User::*field) {
        return Setter([field](User& u, const nlohmann::json& x) { u.*field = JsonValue::truthy(x); });
    };
    auto text = [](std::string User::*field) {
        return Setter([field](User& u, const nlohmann::json& x) { u.*field = JsonValue::toText(x); });
    };
    auto list = [](nlohmann::json User::*field) {
        return Setter([field](User& u, const nlohmann::json& x) {
            // Anything but an array becomes an empty array, so these members stay lists.
            u.*field = x.is_array() ? x : nlohmann::json::array();
        });
    };
    // Built once and shared between players, which works because the setters receive the player as
    // an argument and capture none. Money and life go through their methods, so assigning them
    // also announces the change and writes the record; the plain fields are just set.
    static const std::map<std::string, Setter> setters = {
        {"user_id", text(&User::user_id)},
        {"score", integer(&User::score)},
        {"lastLevelwasWon", flag(&User::lastLevelwasWon)},
        {"lastLevelscore", integer(&User::lastLevelscore)},
        {"lastLevelPassedFriend", text(&User::lastLevelPassedFriend)},
        {"isNewLoc", flag(&User::isNewLoc)},
        {"isReset", flag(&User::isReset)},
        {"life_time", integer(&User::life_time)},
        {"my_time", integer(&User::my_time)},
        {"oldLevel", integer(&User::oldLevel)},
        {"ab_group", integer(&User::ab_group)},
        {"bonusquests", integer(&User::bonusquests)},
        {"friendsQuest", text(&User::friendsQuest)},
        {"hasLiked", integer(&User::hasLiked)},
        {"isAnotherLvl", flag(&User::isAnotherLvl)},
        {"anotherLoc", integer(&User::anotherLoc)},
        {"anotherLvl", integer(&User::anotherLvl)},
        {"needUpdateMap", flag(&User::needUpdateMap)},
        {"isLockedOnLocation", flag(&User::isLockedOnLocation)},
        {"buyOpenLocation", flag(&User::buyOpenLocation)},
        {"numAfkDays", integer(&User::numAfkDays)},
        {"stat_cur_repeat", integer(&User::stat_cur_repeat)},
        {"currentSmart", integer(&User::currentSmart)},
        {"max_life", integer(&User::max_life)},
        {"mail_complete", list(&User::mail_complete)},
        {"friend_score", list(&User::friend_score)},
        {"new_friend", list(&User::new_friend)},
        {"loc", [](User& u, const nlohmann::json& x) { u.setLoc(JsonValue::toInt(x, u.loc_)); }},
        {"level", [](User& u, const nlohmann::json& x) { u.setLevel(JsonValue::toInt(x, u.level_)); }},
        {"lastLevl",
         [](User& u, const nlohmann::json& x) { u.setLastLevl(JsonValue::toInt(x, u.lastLevel_)); }},
        {"lastLocaton",
         [](User& u, const nlohmann::json& x) { u.setLastLocaton(JsonValue::toInt(x, u.lastLocation_)); }},
        {"money", [](User& u, const nlohmann::json& x) { u.setMoney(JsonValue::toInt(x, u.money_)); }},
        {"life", [](User& u, const nlohmann::json& x) { u.setLife(JsonValue::toInt(x, u.life_)); }},
        {"time_regeneration",
         [](User& u, const nlohmann::json& x) {
             // The stored base is the fallback here, not time_regeneration(), which would work the
             // pet's bonus into the base.
             u.setTime_regeneration(JsonValue::toInt(x, u.timeRegeneration_));
         }},
        {"friend_levels", [](User& u, const nlohmann::json& x) { u.setFriend_levels(x); }},
    };
    auto it = setters.find(name);
    if (it == setters.end()) return false;
    it->second(*this, v);
    return true;
}

}  // namespace nestora
