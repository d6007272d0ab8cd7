/*
 * Holds what the level kinds share: reading the record, choosing the class for its type, and
 * keeping score from events of the global dispatcher. The base constructor subscribes the score
 * and rocket listeners; subclasses then add theirs through the listen helpers, passing their own
 * counters by reference. Counters change first, and the new totals go out as further events.
 * Subscriptions end with destroy or the destructor, and a shared flag silences callbacks from then
 * on.
 */
#include "game/figures/levels/LevelInfo.h"

#include <algorithm>
#include <cctype>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/levels/BlueLevel.h"
#include "game/figures/levels/GoldenLevel.h"
#include "game/figures/levels/GreenLevel.h"
#include "game/figures/levels/LevelDataRepair.h"
#include "game/figures/levels/PinkLevel.h"
#include "game/figures/levels/YellowLevel.h"
#include "game/mobile/Config.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

// No value means the key is missing or is not a list; an empty list is returned as a present one.
std::optional<nlohmann::json> listAt(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_array()) return std::nullopt;
    return *it;
}

std::string upper(std::string s) {
    // The cast to unsigned char is required: toupper is undefined for negative values, which bytes
    // above 127 become where char is signed.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool LevelInfo::hasKnownType(const nlohmann::json& record) {
    if (!record.is_object()) return false;
    const std::string type = JsonValue::textAt(record, "type");
    // Must name the same types as create: a type missing here is refused there before its branch
    // is reached. The match is case-sensitive.
    return type == "blue" || type == "green" || type == "pink" || type == "yellow" || type == "golden";
}

// Returns null for a record that is no object or has an unknown type, so the constructors reached
// from here get an object.
std::shared_ptr<LevelInfo> LevelInfo::create(const nlohmann::json& record) {
    if (!hasKnownType(record)) return nullptr;
    const std::string type = JsonValue::textAt(record, "type");
    if (type == "blue") return std::make_shared<BlueLevel>(record);
    if (type == "green") return std::make_shared<GreenLevel>(record);
    if (type == "pink") return std::make_shared<PinkLevel>(record);
    if (type == "yellow") return std::make_shared<YellowLevel>(record);
    if (type == "golden") return std::make_shared<GoldenLevel>(record);
    return nullptr;
}

// Subclasses choose through the two flags which optional keys are read. The height parameter hides
// the member, so realHeight takes this->height, the value already cut to the limits. The record
// must be an object, since value() throws on other JSON kinds.
LevelInfo::LevelInfo(const nlohmann::json& record, int32_t height, bool readsRocket, bool readsSpecialBlocks)
    : type(JsonValue::textAt(record, "type")),
      height(LevelDataRepair::height(height)),
      realHeight(this->height) {
    boosters = listAt(record, "boosters");
    fieldData = listAt(record, "fieldData");
    starPoints = listAt(record, "starPoints");
    hasRocket = readsRocket && JsonValue::truthy(record.value("hasRocket", nlohmann::json(false)));
    level = JsonValue::intAt(record, "level");
    // "loc" wins over "location" when both are present, even if its value is unusable.
    location =
        record.contains("loc") ? JsonValue::intAt(record, "loc") : JsonValue::intAt(record, "location");
    colorCount = JsonValue::intAt(record, "colorCount");
    if (auto list = listAt(record, "colors")) {
        colors.emplace();
        // An entry that is no string becomes an empty name, which the repair below drops and
        // counts as left out.
        for (const auto& c : *list)
            colors->push_back(c.is_string() ? upper(c.get<std::string>()) : std::string());
        colors = LevelDataRepair::colours(*colors);
    }
    if (readsSpecialBlocks) {
        // -1 marks a missing key, so it stays distinct from a given 0.
        pracentSpecialBlock =
            record.contains("pracentSpecialBlock") ? JsonValue::intAt(record, "pracentSpecialBlock") : -1;
        if (auto list = listAt(record, "randomBlock")) {
            nlohmann::json kept = nlohmann::json::array();
            // Entries whose "data" is null are dropped first; otherwise the repair would turn each
            // into a plain stone and add it to the draw.
            for (const auto& entry : *list)
                if (!entry.is_object() || !entry.contains("data") || !entry["data"].is_null())
                    kept.push_back(entry);
            randomBlock = LevelDataRepair::randomBlocks(kept, colors ? colors->front() : "RED");
        }
        // The key alone turns special blocks on, whatever its value.
        useSpecialBlock = record.contains("useSpecialBlock");
    }

    listen(EngineEvents::ADD_POINTS_TO_USER, [this](const vexel::Payload& p) {
        const int32_t points = JsonValue::intAt(p.data, "points");
        // Kept in 32 bits for the records; a sum past the limit stays at it instead of wrapping.
        const auto add = [points](int32_t total) {
            // The sum is made in 64 bits and then clamped: 2147483640 plus 100 gives 2147483647.
            return static_cast<int32_t>(std::clamp<int64_t>(int64_t{total} + points, INT32_MIN, INT32_MAX));
        };
        realPoints = add(realPoints);
        pointNOTnestling = add(pointNOTnestling);
        send(EngineEvents::ADD_POINTS_TO_USER_SHARE, {{"point", points}});
    });
    // One cloud event switches the rocket on and the next listener's switches it off; a level
    // without hasRocket ignores both.
    listen(EngineEvents::SHOW_ANGRY_CLOUD, [this](const vexel::Payload&) {
        if (hasRocket) rocketActive_ = true;
    });
    listen(EngineEvents::SHOW_FUNNY_CLOUD, [this](const vexel::Payload&) {
        if (hasRocket) rocketActive_ = false;
    });
}

LevelInfo::~LevelInfo() {
    *alive_ = false;
    listeners_.clear();
}

// Subclasses call this at the end of their own constructors, because during the base constructor
// className would not yet resolve to the subclass.
void LevelInfo::announceCreated() const {
    Log::add("CREATE LEVEL_INFO", className());
}

// Each callback holds its own copy of the alive flag, so one that is still called after the level
// ended reads false and never touches the level's members.
void LevelInfo::listen(const std::string& eventType, std::function<void(const vexel::Payload&)> fn) {
    listeners_.push_back({eventType, VexelGlobalEventDispatcher::instance().addEventListener(
                                         eventType, [alive = alive_, fn = std::move(fn)](const GameEvent& e) {
                                             if (*alive) fn(e.data);
                                         })});
}

void LevelInfo::send(const std::string& eventType, const nlohmann::json& data) {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(eventType, false, vexel::Payload(data));
}

// The installed hook decides first. Without it, a "block" object in the payload is asked for
// "realType", then "type"; without such an object the payload's own "type" is used.
std::string LevelInfo::ownTypeOfLost(const vexel::Payload& payload) {
    if (lostBlockRealType) return lostBlockRealType(payload);
    const auto& d = payload.data;
    if (d->is_object() && d->contains("block") && d["block"].is_object()) {
        const auto& b = d["block"];
        return b.contains("realType") ? JsonValue::textAt(b, "realType") : JsonValue::textAt(b, "type");
    }
    return JsonValue::textAt(d, "type");
}

// Freezes the totals of added blocks and nestlings, while deletions, losses and moves are still
// counted.
void LevelInfo::stopCountingNewBlocks() {
    std::erase_if(listeners_, [](const Listener& l) { return l.type == EngineEvents::ADD_BLOCK; });
}

// Runs once; later calls return at the flag. Since starPoints is released here, isWin answers
// false and getStarsCount 0 afterwards, so results must be read before.
void LevelInfo::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    *alive_ = false;
    Log::add("DESTROY LEVEL_INFO", className());
    listeners_.clear();
    boosters.reset();
    fieldData.reset();
    starPoints.reset();
    colors.reset();
}

bool LevelInfo::isWin() {
    const bool have = starPoints && starPoints->size() >= 1;
    Log::add("REAL_POINTS: ", realPoints, " NEED POINTS: ", have ? JsonValue::toInt((*starPoints)[0]) : 0);
    // Fewer than three thresholds: no win rather than a read past the list.
    if (!starPoints || starPoints->size() < 3) return false;
    // The third threshold is the one that wins: with 9000, 6000 and 3000, a score of 3000 is
    // enough.
    return realPoints >= JsonValue::toInt((*starPoints)[2]);
}

// Expects the highest threshold first and stops at the first one reached. With 9000, 6000 and
// 3000, a score of 7000 meets the second, at index 1, and gives 3 - 1 = 2 stars.
int32_t LevelInfo::getStarsCount() const {
    if (!starPoints) return 0;
    const auto n = static_cast<int32_t>(starPoints->size());
    for (int32_t i = 0; i < n; ++i)
        if (realPoints >= JsonValue::toInt((*starPoints)[static_cast<size_t>(i)], INT32_MAX)) return n - i;
    return 0;
}

// A level without a booster list, or with an empty one, offers none. Entries that are not strings
// are skipped.
bool LevelInfo::isBoosterAvailable(const std::string& boosterId) const {
    if (!boosters || boosters->empty()) return false;
    return std::any_of(boosters->begin(), boosters->end(), [&](const nlohmann::json& b) {
        return b.is_string() && b.get<std::string>() == boosterId;
    });
}

bool LevelInfo::validCalculateSpecialBlock() const {
    return randomBlock && !randomBlock->empty();
}

int32_t LevelInfo::mapLvl() const {
    // Locations count from 1, so in location 1 the result is the level itself, and each further
    // location adds one full set of levels.
    return level + (location - 1) * Config::LEVELS_IN_ONE_LOCATION;
}

bool LevelInfo::isBigLevel() const {
    return realHeight > static_cast<int32_t>(Config::FIELD_SIZE);
}

// Subclasses call this while building the base class's arguments, so it must work from the record
// alone. With a maximum of 9, 0 and 12 give 9 and 7 stays 7; a negative height passes through and
// is raised to 0 by the constructor.
int32_t LevelInfo::heightUpTo(const nlohmann::json& record, int32_t max) {
    const int32_t h = JsonValue::intAt(record, "height");
    return (h == 0 || h > max) ? max : h;
}

// The counter is captured by reference, so a new limit or a restored state takes effect from the
// next move. The new count is announced before the end check, so listeners see 0 before the game
// ends.
void LevelInfo::listenMoves(int32_t& movesLeft) {
    listen(EngineEvents::DO_STEP, [&movesLeft](const vexel::Payload&) {
        --movesLeft;
        send(EngineEvents::CHANGE_STEPS, {{"count", movesLeft}});
        if (movesLeft <= 0 && handleGameEnd) handleGameEnd();
    });
}

// Both listeners skip types that are not countable, so the two totals can be compared as a share.
// The events carry the running total, not the difference.
void LevelInfo::listenCountableBlocks(int32_t& added, int32_t& deleted) {
    listen(EngineEvents::ADD_BLOCK, [&added](const vexel::Payload& p) {
        if (!GameUtils::isBlockCountable(JsonValue::textAt(p.data, "type"))) return;
        ++added;
        send(EngineEvents::CHANGE_BLOCK_COUNT, {{"count", added}});
    });
    listen(EngineEvents::DELETE_BLOCK, [&deleted](const vexel::Payload& p) {
        if (!GameUtils::isBlockCountable(JsonValue::textAt(p.data, "type"))) return;
        ++deleted;
        send(EngineEvents::CHANGE_BLOCK_DELETE_COUNT, {{"count", deleted}});
    });
}

void LevelInfo::listenNestlingsAdded(int32_t& count) {
    listen(EngineEvents::ADD_BLOCK, [&count](const vexel::Payload& p) {
        if (!GameUtils::typeIsNestling(JsonValue::textAt(p.data, "type"))) return;
        ++count;
        send(EngineEvents::CHANGE_EGGS_COUNT, {{"count", count}});
    });
}

// Subclasses add their keys to this object. The level's own data, such as thresholds and colours,
// is not included, so a state belongs on a level built from the same record.
nlohmann::json LevelInfo::copyState() const {
    return {{"realPoints", realPoints},
            {"pointNOTnestling", pointNOTnestling},
            {"minusForOutCombination", minusForOutCombination},
            {"rocketActive", rocketActive_}};
}

// A missing key keeps the current value, but a state that is no object, or a value of the wrong
// kind, makes value() throw.
void LevelInfo::restoreState(const nlohmann::json& state) {
    realPoints = state.value("realPoints", realPoints);
    pointNOTnestling = state.value("pointNOTnestling", pointNOTnestling);
    minusForOutCombination = state.value("minusForOutCombination", minusForOutCombination);
    rocketActive_ = state.value("rocketActive", rocketActive_);
}

}  // namespace nestora
