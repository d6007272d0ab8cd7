/*
 * Keeps two static stores: list_, the player's results per level, and definitions_, the level
 * definitions by location and level. Changes to results recount the star totals through
 * updateStars, and addLevel and keepOwnWins then save the list. The player's position follows from
 * the length of list_: n records mean that level n + 1 is current, which setUsersLevel writes to
 * the user. Definitions come either through pending_ and merge or straight from setDataLevels, and
 * are handed out as shared pointers, not copies.
 */
#include "game/figures/Userlevels.h"

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/AssetObjects.h"
#include "game/figures/JsonValue.h"
#include "game/figures/Smart.h"
#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

const char* const STORE_KEY = "UserLevels";
constexpr int32_t L = Config::LEVELS_IN_ONE_LOCATION;

// A missing loc or level reads as INT32_MIN, so an incomplete record is not mistaken for one with
// the value 0.
bool isRecord(const nlohmann::json& r, int32_t location, int32_t level) {
    return r.is_object() && JsonValue::intAt(r, "loc", INT32_MIN) == location &&
           JsonValue::intAt(r, "level", INT32_MIN) == level;
}

}  // namespace

// Replaces the records and recounts the stars but does not save, which lets loadLocalProgress use
// it without writing the same data back.
void Userlevels::setLevels(const nlohmann::json& records) {
    list_ = nlohmann::json::array();
    if (records.is_array())
        for (const auto& r : records)
            if (r.is_object()) list_.push_back(r);
    updateStars();
}

// The pointer leads into list_, so use it before the next change to the list; an added record can
// move the array's elements.
const nlohmann::json* Userlevels::getLevelById(int32_t location, int32_t level) {
    for (const auto& r : list_)
        if (isRecord(r, location, level)) return &r;
    return nullptr;
}

int32_t Userlevels::myScoreInLevel(int32_t level, int32_t location) {
    const auto* r = getLevelById(location, level);
    return r ? JsonValue::intAt(*r, "score") : 0;
}

// True when the level has no record or fewer stars than given: with 2 stored, 3 gives true and 2
// gives false. Ask before addLevel, which raises the stored stars and so turns the answer to
// false.
bool Userlevels::isGetMoneyByLevel(int32_t location, int32_t level, int32_t stars) {
    const auto* r = getLevelById(location, level);
    return !r || JsonValue::intAt(*r, "star") < stars;
}

void Userlevels::addLevel(int32_t location, int32_t level, int32_t score, int32_t stars,
                          int32_t savedNestlings) {
    bool found = false;
    for (auto& r : list_) {
        if (!isRecord(r, location, level)) continue;
        // Score and stars keep their best values separately: 500 points with 3 stars, replayed for
        // 800 points with 1 star, becomes 800 with 3. The other fields stay as the first win wrote
        // them.
        r["score"] = std::max(JsonValue::intAt(r, "score"), score);
        r["star"] = std::max(JsonValue::intAt(r, "star"), stars);
        found = true;
        break;
    }
    if (!found) {
        const User* u = Config::iam.get();
        list_.push_back({{"loc", location},
                         {"level", level},
                         {"score", score},
                         {"star", stars},
                         {"savepets", savedNestlings},
                         {"smart", u ? u->currentSmart : 0},
                         {"repeat", u ? u->stat_cur_repeat : 0}});
    }
    Log::add("[addLevel] loc:", location, "level:", level);
    updateStars();
    Smart::instance().updateSmartRepeat(location, level);
    saveLocalProgress();
}

// Merges the given records into list_ and returns how many were added or improved. Records found
// only in list_ stay, and no value is lowered.
int32_t Userlevels::keepOwnWins(const nlohmann::json& own) {
    if (!own.is_array()) return 0;
    int32_t changed = 0;
    for (const auto& mine : own) {
        if (!mine.is_object()) continue;
        const int32_t location = JsonValue::intAt(mine, "loc", INT32_MIN);
        const int32_t level = JsonValue::intAt(mine, "level", INT32_MIN);
        auto it = std::find_if(list_.begin(), list_.end(),
                               [&](const nlohmann::json& r) { return isRecord(r, location, level); });
        if (it == list_.end()) {
            list_.push_back(mine);
            ++changed;
            continue;
        }
        bool better = false;
        for (const char* key : {"score", "star"}) {
            // Each key is compared on its own: 700 points with 2 stars against a held 500 with 3
            // gives 700 with 3, and counts as one change.
            if (JsonValue::intAt(mine, key) <= JsonValue::intAt(*it, key)) continue;
            (*it)[key] = JsonValue::intAt(mine, key);
            better = true;
        }
        if (better) ++changed;
    }
    // With nothing changed, the store and the user's position are left untouched.
    if (changed == 0) return 0;
    updateStars();
    // Added records lengthen list_, so the user is moved when the current level no longer equals
    // the number of records plus one.
    if (Config::iam && Config::iam->currentLvl() != static_cast<int64_t>(list_.size()) + 1) setUsersLevel();
    saveLocalProgress();
    return changed;
}

int32_t Userlevels::totalLevelScore() {
    // The sum runs in 64 bits and is clamped on return, because adding many int32 scores could
    // overflow. The two totals below work the same way.
    int64_t sum = 0;
    for (const auto& r : list_) sum += JsonValue::intAt(r, "score");
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int32_t Userlevels::totalSavePets() {
    int64_t sum = 0;
    for (const auto& r : list_) sum += JsonValue::intAt(r, "savepets");
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int32_t Userlevels::totalUseBooster() {
    int64_t sum = 0;
    for (const auto& r : list_) sum += JsonValue::intAt(r, "booster");
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

nlohmann::json Userlevels::getSmartData(int32_t count) {
    nlohmann::json out = nlohmann::json::array();
    // The minimum complexity entry comes first, so the result is not empty even without records or
    // with a count of 0.
    out.push_back({{"smart", Config::MIN_COMPLEXITY_LIMIT}, {"repeat", 0}});
    const auto n = static_cast<int64_t>(list_.size());
    // Walks back from the end of the list: with 5 records and a count of 2 it adds those at index
    // 4 and then 3.
    for (int64_t i = n - 1, taken = 0; i >= 0 && taken < count; --i, ++taken) {
        const auto& r = list_[static_cast<size_t>(i)];
        out.push_back({{"smart", JsonValue::intAt(r, "smart")}, {"repeat", JsonValue::intAt(r, "repeat")}});
    }
    return out;
}

void Userlevels::updateStars() {
    // The totals are rebuilt from zero, not adjusted, so they match list_ after any kind of
    // change. Code that edits list_ has to call this afterwards.
    total_stars = top_levels = top_locations = 0;
    loc_stars.clear();
    for (const auto& r : list_) {
        const int32_t star = JsonValue::intAt(r, "star");
        total_stars += star;
        loc_stars[JsonValue::intAt(r, "loc")] += star;
        if (star == 3) ++top_levels;
    }
    // A location counts as top only when its stars add up to three for each of its L levels, so
    // one level short of that is enough to miss it.
    for (const auto& [loc, stars] : loc_stars)
        if (stars == 3 * L) ++top_locations;
}

void Userlevels::setUsersLevel() {
    if (!Config::iam) return;
    User& u = *Config::iam;
    const auto n = static_cast<int32_t>(std::min<size_t>(list_.size(), INT32_MAX));
    // Positions start at 1. With n equal to L - 1 the user stands at location 1, level L; with n
    // equal to L, at location 2, level 1.
    u.setLoc(n / L + 1);
    u.setLevel(n % L + 1);
    Log::add("[Userlevls -> setUsersLevel]", n, u.level());
}

void Userlevels::loadLocalProgress() {
    const auto stored = SharedManager::getSetting(STORE_KEY);
    if (stored && stored->is_array()) {
        setLevels(*stored);
        // The stored records decide: a user whose current level disagrees with their number is
        // moved to fit.
        if (Config::iam && Config::iam->currentLvl() != static_cast<int64_t>(list_.size()) + 1)
            setUsersLevel();
        return;
    }
    // Only a non-null value of the wrong type is logged as damage. A missing one is normal, and
    // both cases store an empty list.
    if (stored && !stored->is_null()) Log::add("[Userlevels] stored list is damaged, starting empty");
    setLevels(nlohmann::json::array());
    saveLocalProgress();
}

void Userlevels::saveLocalProgress() {
    SharedManager::setSetting(STORE_KEY, list_);
}

void Userlevels::loadLevelsForLocation(int32_t location) {
    // On mobile the queue is refilled from the assets for this location. Otherwise merge works on
    // what setRoadPoint queued before.
    if (Config::isMobile) {
        pending_.clear();
        for (auto& [n, record] : AssetObjects::getlevelsData(location)) pending_.push_back(record);
    }
    merge();
}

// Only queues copies of the definitions; they become visible to readers once loadRoadPoint or
// loadLevelsForLocation runs merge. Each call discards the previous queue, even when the input is
// unusable.
void Userlevels::setRoadPoint(const nlohmann::json& definitions) {
    pending_.clear();
    if (!definitions.is_object() && !definitions.is_array()) return;
    for (const auto& d : definitions)
        if (d.is_object()) pending_.push_back(std::make_shared<nlohmann::json>(d));
}

void Userlevels::loadRoadPoint() {
    merge();
}

// Puts the queued definitions under their own location and level, replacing those already there,
// and skips any without both numbers. The queue is not emptied, so a repeated merge writes the
// same definitions again.
void Userlevels::merge() {
    for (const auto& d : pending_) {
        const int32_t location = JsonValue::intAt(*d, "location", INT32_MIN);
        const int32_t level = JsonValue::intAt(*d, "level", INT32_MIN);
        if (location == INT32_MIN || level == INT32_MIN) continue;
        definitions_[location][level] = d;
    }
}

// Here the location and level come from the object's keys, not from fields inside the definition.
// Keys that are not numbers are skipped, and definitions at other positions stay.
void Userlevels::setDataLevels(const nlohmann::json& byLocation) {
    Log::add("Setting data levels");
    if (!byLocation.is_object()) return;
    for (const auto& [locKey, levels] : byLocation.items()) {
        const int32_t location = JsonValue::toInt(nlohmann::json(locKey), INT32_MIN);
        if (location == INT32_MIN || !levels.is_object()) continue;
        for (const auto& [levelKey, def] : levels.items()) {
            const int32_t level = JsonValue::toInt(nlohmann::json(levelKey), INT32_MIN);
            if (level != INT32_MIN && def.is_object())
                definitions_[location][level] = std::make_shared<nlohmann::json>(def);
        }
    }
}

void Userlevels::setTestLevel(const nlohmann::json& record) {
    // Anything but an object clears the test level, after which getLevelInfo falls back to the
    // asset in test mode.
    testLevel_ = record.is_object() ? std::make_shared<nlohmann::json>(record) : nullptr;
}

Userlevels::Definition Userlevels::getLevelInfo(int32_t location, int32_t level) {
    // In test mode the requested location and level are ignored.
    if (Config::TEST_LEVEL_REQUEST)
        return testLevel_ ? testLevel_ : AssetObjects::object("location-0-level-0");
    auto loc = definitions_.find(location);
    if (loc != definitions_.end()) {
        // A definition that is found gets loc and level written into the shared object itself, so
        // other holders of the same pointer see these fields too.
        auto it = loc->second.find(level);
        if (it != loc->second.end() && it->second) {
            (*it->second)["loc"] = location;
            (*it->second)["level"] = level;
            return it->second;
        }
    }
    const std::string text =
        "No have info for level - " + std::to_string(location) + ", level - " + std::to_string(level);
    // Debug mode stops on a missing definition. Otherwise it is logged and a null pointer
    // returned, so callers must check the result.
    if (Config::DEBUG_MODE) throw std::runtime_error(text);
    Log::add("[ERROR] Userslevel. {" + text + "}");
    return nullptr;
}

// Asks the same question as getLevelInfo without logging, throwing or writing into the definition.
bool Userlevels::hasLevelInfo(int32_t location, int32_t level) {
    if (Config::TEST_LEVEL_REQUEST)
        return testLevel_ || AssetObjects::object("location-0-level-0") != nullptr;
    const auto* levels = getLevelsByLocation(location);
    if (!levels) return false;
    auto it = levels->find(level);
    return it != levels->end() && it->second;
}

// The colour is the definition's "type" field. Test mode is not considered here, and a missing
// definition or field is logged and gives nullopt.
std::optional<std::string> Userlevels::getLevelColor(int32_t location, int32_t level) {
    auto loc = definitions_.find(location);
    if (loc != definitions_.end()) {
        auto it = loc->second.find(level);
        if (it != loc->second.end() && it->second && it->second->contains("type"))
            return JsonValue::textAt(*it->second, "type");
    }
    Log::add("[ERROR] Userslevel. {No have color for level - " + std::to_string(location) + ", level - " +
             std::to_string(level) + "}");
    return std::nullopt;
}

// Null when the location has no definitions. The pointer refers to the live map, so later merges
// show through it.
const std::map<int32_t, Userlevels::Definition>* Userlevels::getLevelsByLocation(int32_t location) {
    auto it = definitions_.find(location);
    return it == definitions_.end() ? nullptr : &it->second;
}

nlohmann::json Userlevels::getBoostersByLevel(int32_t location, int32_t level) {
    auto loc = definitions_.find(location);
    if (loc != definitions_.end()) {
        auto it = loc->second.find(level);
        // A definition without a "boosters" field gives an empty array; only a missing definition
        // throws, whatever the debug mode.
        if (it != loc->second.end() && it->second)
            return it->second->value("boosters", nlohmann::json::array());
    }
    throw std::runtime_error("No have boosters for location - " + std::to_string(location) + ", level - " +
                             std::to_string(level));
}

// Returns the running number of the first level whose boosters include the name. One found at
// location 2, level 3 gives L + 3.
int32_t Userlevels::getBoosterMinLevel(const std::string& boosterName) {
    int32_t running = 0;
    for (int32_t location = 1; location <= 99; ++location) {
        auto loc = definitions_.find(location);
        // The search ends at the first location without definitions, so a booster listed only
        // beyond such a gap is not found.
        if (loc == definitions_.end()) break;
        for (int32_t level = 1; level <= L; ++level) {
            // Counted before the checks below, so a level without a definition still takes up its
            // number.
            ++running;
            auto it = loc->second.find(level);
            if (it == loc->second.end() || !it->second) continue;
            const auto boosters = it->second->value("boosters", nlohmann::json::array());
            if (!boosters.is_array()) continue;
            for (const auto& b : boosters)
                if (b.is_string() && b.get<std::string>() == boosterName) return running;
        }
    }
    // The largest int32 stands for "in no level", so a comparison with a player's level treats the
    // booster as not yet reached.
    return std::numeric_limits<int32_t>::max();
}

void Userlevels::debugOpenLevels(int32_t location, int32_t level) {
    if (!Config::iam) return;
    User& u = *Config::iam;
    int32_t full = User::getFullLevelByLoc(location, level);
    // A request beyond the last level is cut to it, and location and level are worked out again to
    // agree with the new number.
    if (full > u.totalLevels()) {
        full = u.totalLevels();
        location = User::getLocByFullLevel(full);
        level = User::getLevelByFullLevel(full);
    }
    u.setLoc(location);
    u.setLevel(level);
    // The last played level is the one before: for location 3, level 1 it is level L of location
    // 2.
    if (level == 1) {
        u.setLastLocaton(location - 1);
        u.setLastLevl(L);
    } else {
        u.setLastLocaton(location);
        u.setLastLevl(level - 1);
    }
    list_ = nlohmann::json::array();
    // Stops before full, leaving full - 1 records, so the rule that the current level is the
    // number of records plus one holds for the new position.
    for (int32_t n = 1; n < full; ++n)
        addLevel(User::getLocByFullLevel(n), User::getLevelByFullLevel(n), 99999, 3);
    updateStars();
    // Set after the loop, because each addLevel call copies the current values into its record and
    // also runs updateSmartRepeat.
    u.currentSmart = Config::MAX_COMPLEXITY_LIMIT;
    u.stat_cur_repeat = Config::CEIL_REPEAT;
    saveLocalProgress();
    u.setMobileLocalData();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SAVE_PROGRESS);
    // The hook is optional and runs last, when the position, the records and the saved data are
    // already in place.
    if (showMapAfresh) showMapAfresh();
}

void Userlevels::resetForTests() {
    total_stars = top_levels = top_locations = 0;
    loc_stars.clear();
    list_ = nlohmann::json::array();
    definitions_.clear();
    pending_.clear();
    testLevel_.reset();
    showMapAfresh = nullptr;
}

namespace {
// A static object that hands resetForTests to the test reset under the Services stage, so the
// static stores do not carry over between tests.
const vexel::TestReset resetsUserlevels{vexel::ResetStage::Services, &Userlevels::resetForTests};
}  // namespace

}  // namespace nestora
