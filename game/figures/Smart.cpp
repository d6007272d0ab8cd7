/*
 * Moves the difficulty in User::currentSmart up or down, and after wins, idle days and purchases
 * also copies it into Config::UNIQUE_BLOCK_CHANCE and announces the change. calcUserSmart, used at
 * level start, returns the value without doing either. The minimum taken from a level record stays
 * in force for later levels until another record brings its own.
 */
#include "game/figures/Smart.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/mobile/Config.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

std::unique_ptr<Smart>& slot() {
    static std::unique_ptr<Smart> s;
    return s;
}

void announce() {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_MY_LEVEL_SMART);
}

}  // namespace

Smart& Smart::instance() {
    if (!slot()) slot() = std::make_unique<Smart>();
    return *slot();
}

void Smart::resetForTests() {
    slot().reset();
}

int32_t Smart::clamp(int32_t value) {
    if (value >= Config::MAX_COMPLEXITY_LIMIT) value = Config::MAX_COMPLEXITY_LIMIT;
    // Checked after the upper limit, so the minimum wins if a level sets it above that limit.
    if (value <= minimum_) value = minimum_;
    if (Config::iam) Config::iam->currentSmart = value;
    return value;
}

// Gives the extra raise when every recent record shows fewer than CEIL_REPEAT repeats at the
// present difficulty; one record is too little to judge by. It answers true even when the value
// already stands at the limit, which ends calcUserSmart early.
bool Smart::hardMode() {
    User& u = *Config::iam;
    const nlohmann::json history = Userlevels::getSmartData(Config::LEVEL_REPEAT);
    if (history.size() < 2) return false;
    for (const auto& entry : history)
        if (JsonValue::intAt(entry, "repeat") >= Config::CEIL_REPEAT ||
            JsonValue::intAt(entry, "smart") != u.currentSmart)
            return false;
    if (u.currentSmart < Config::MAX_COMPLEXITY_LIMIT) u.currentSmart += Config::INCREASE_COMPLEXITY;
    return true;
}

int32_t Smart::calcUserSmart(int32_t loc, int32_t level, const nlohmann::json& record) {
    if (!Config::iam) return Config::MIN_COMPLEXITY_LIMIT;
    User& u = *Config::iam;
    if (Config::DISABLE_AUTOMATIC_SMART) return u.currentSmart;
    const int32_t n = (loc - 1) * Config::LEVELS_IN_ONE_LOCATION + level;
    if (record.is_object() && record.contains("min_smart")) minimum_ = JsonValue::intAt(record, "min_smart");
    const int32_t fixed = JsonValue::intAt(record, "static_smart");
    // A non-zero "static_smart" skips the adjustment below and is stored as it is, without
    // clamping.
    if (fixed != 0) {
        u.currentSmart = fixed;
        return fixed;
    }
    int32_t s = u.currentSmart;
    const int32_t r = u.stat_cur_repeat;
    const int32_t c = u.currentLvl();
    if (c > Config::CHECK_AUTO_LEVEL_COMPLEXITY) {
        if (c == n) {
            if (r == 0) {
                if (hardMode()) return u.currentSmart;
                s += Config::INCREASE_COMPLEXITY;
                u.resetCountBuy();
            }
            s = clamp(s);
        }
        // One step down at each multiple of CEIL_REPEAT: with a ceiling of 5, at repeats 5, 10 and
        // 15. This also applies when the level is not the player's current one.
        if (r != 0 && r % Config::CEIL_REPEAT == 0 && s > minimum_) {
            s -= Config::INCREASE_COMPLEXITY;
            u.resetCountBuy();
            s = clamp(s);
        }
        if (s < minimum_) s = minimum_;
    }
    return s;
}

void Smart::updateSmartRepeat(int32_t loc, int32_t level) {
    if (!Config::iam) return;
    User& u = *Config::iam;
    // The current level must have moved on before this call: finishing full level 7 matches when
    // currentLvl() is 8.
    if ((loc - 1) * Config::LEVELS_IN_ONE_LOCATION + level + 1 == u.currentLvl()) {
        u.stat_cur_repeat = 0;
        int32_t best = -1;
        int32_t value = 0;
        // Finds the largest key not above the current level: with keys 1, 10 and 20, level 12
        // takes the value of 10. A key that is no number reads as -1 and is passed over.
        for (const auto& [key, v] : Config::LEVEL_COMPLEXITY.items()) {
            const int32_t k = JsonValue::toInt(nlohmann::json(key), -1);
            if (k <= u.currentLvl() && k > best) {
                best = k;
                value = JsonValue::toInt(v);
            }
        }
        u.currentSmart = value;
        if (u.currentLvl() > Config::CHECK_AUTO_LEVEL_COMPLEXITY)
            u.currentSmart = Config::MIN_COMPLEXITY_LIMIT;
    }
    Config::UNIQUE_BLOCK_CHANCE = u.currentSmart;
    announce();
}

void Smart::checkAfkMode() {
    if (!Config::iam) return;
    User& u = *Config::iam;
    if (u.numAfkDays < Config::AFK_DAY_LIMIT) return;
    Config::UNIQUE_BLOCK_CHANCE = clamp(u.currentSmart - Config::AFK_INCREASE_COMPLEXITY);
    announce();
}

void Smart::luckyBuy(int32_t count) {
    if (!Config::iam) return;
    User& u = *Config::iam;
    int32_t s = u.currentSmart;
    if (count == 1)
        s -= Config::FIRST_DONATE;
    else if (count > 1)
        s -= Config::DONATE_CONTINUES;
    Config::UNIQUE_BLOCK_CHANCE = clamp(s);
    announce();
}

namespace {
const vexel::TestReset resetsSmart{vexel::ResetStage::Services, &Smart::resetForTests};
}  // namespace

}  // namespace nestora
