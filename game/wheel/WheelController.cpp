/*
 * Takes the wheel's prizes from configuration to booked win. setData stores the server's
 * configuration and setConfig the spin history; getWheelData then prepares the list on demand by
 * shuffling it, choosing the winner and replacing amulets. setWinTargetUser books the winner and
 * only flags the list for renewal, so it can still be shown until the next getWheelData.
 * Preparation works inside configWheel itself, with wheelGame_ pointing at its prize array and
 * winTarget an index into it. It reads the spin count and the money flag, so setConfig influences
 * a draw only when it runs before the preparation.
 */
#include "game/wheel/WheelController.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/utils/GameRandom.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
// Mixed with the run's seed, so the wheel's draws never move the gameplay or cosmetic streams.
constexpr uint64_t kWheelStreamKey = 0x77686565ULL;  // "whee"

bool sameKind(const nlohmann::json& a, const nlohmann::json& b) {
    return a.is_object() && b.is_object() && JsonValue::textAt(a, "type") == JsonValue::textAt(b, "type") &&
           JsonValue::textAt(a, "add") == JsonValue::textAt(b, "add");
}

double chanceOf(const nlohmann::json& sector) {
    auto it = sector.find("chance");
    if (it == sector.end() || !it->is_number()) return 0;
    return std::max(0.0, it->get<double>());
}

bool isPrizeList(const nlohmann::json& prizes) {
    if (!prizes.is_array() || prizes.size() != WheelController::SECTORS) return false;
    for (const auto& p : prizes)
        if (!p.is_object()) return false;
    return true;
}
}  // namespace

std::unique_ptr<WheelController>& WheelController::slot() {
    static std::unique_ptr<WheelController> controller;
    return controller;
}

WheelController& WheelController::getInstance() {
    auto& c = slot();
    if (!c) {
        c = std::make_unique<WheelController>(Token{});
        c->seedRandom(GameRandom::runSeed());
        // The hook asks getInstance again at each call instead of capturing the controller, so it
        // holds no pointer that resetForTests would leave dangling.
        LangData::wonJackpotElements = [] {
            return getInstance().objecWin.value("elements", nlohmann::json::array());
        };
    }
    return *c;
}

void WheelController::resetForTests() {
    slot().reset();
}

void WheelController::seedRandom(uint64_t seed) {
    random_ = vexel::keyedStream(seed, kWheelStreamKey);
}

void WheelController::setData(const nlohmann::json& config) {
    if (!config.is_object()) throw std::runtime_error("the wheel configuration is not a record");
    if (!isPrizeList(config.value("prizes", nlohmann::json())))
        throw std::runtime_error("the wheel configuration has no eight prize records");
    // Compared with the untouched copy, because preparation reorders and marks configWheel, which
    // would then differ from an identical message.
    if (configWheel.is_object() && config == received_) return;
    received_ = config;
    configWheel = config;
    // The old pointer led into the replaced array; null makes getWheelData prepare afresh, and -1
    // keeps setWinTargetUser from booking before that.
    wheelGame_ = nullptr;
    winTarget = -1;
}

void WheelController::setConfig(const nlohmann::json& records, const nlohmann::json& today) {
    if (!records.is_array() && !records.is_object())
        throw std::runtime_error("the spin records are not a list");
    int32_t spins = 0;
    for (const auto& r : records)
        if (r.is_object()) spins += JsonValue::intAt(r, "user_wheel");
    cout_user_wheel = spins;
    for (const auto& r : records) {
        if (!r.is_object() || !r.contains("last_date") || !JsonValue::sameValue(r["last_date"], today))
            continue;
        // Set before the event goes out, so a listener that reads the controller already finds the
        // free spin used.
        money = true;
        free = false;
        VexelGlobalEventDispatcher::instance().dispatchEventWith(
            EngineEvents::CHANGE_MOVE_TYPE, false, vexel::Payload(nlohmann::json{{"free", false}}));
    }
}

bool WheelController::checkConfiguration() {
    if (hasConfiguration()) return true;
    if (!noConfigurationLogged_) Log::add("[wheel] no configuration");
    noConfigurationLogged_ = true;
    return false;
}

const nlohmann::json* WheelController::getWheelData() {
    if (!hasConfiguration()) return nullptr;
    if (!wheelGame_ || needUpdateData) initAndShuffle();
    needUpdateData = false;
    return wheelGame_;
}

// Gives a shared empty array for a missing key, a value of another type or a configuration not yet
// set, so callers can loop without further checks.
const nlohmann::json& WheelController::listOf(const char* key) const {
    static const nlohmann::json none = nlohmann::json::array();
    auto it = configWheel.find(key);
    return it != configWheel.end() && it->is_array() ? *it : none;
}

void WheelController::initAndShuffle() {
    nlohmann::json& list = configWheel["prizes"];
    wheelGame_ = &list;
    mySort(list);
    // Chosen after the shuffle, since the result is a position in the list; from here on no step
    // may move sectors.
    winTarget = initTarget(list);
    nlohmann::json& winner = list[static_cast<size_t>(winTarget)];
    winner["money"] = money ? 1 : 0;
    Log::add("WIN = (type)=" + JsonValue::textAt(winner, "type") +
             " (add)  = " + JsonValue::textAt(winner, "add"));
    amuletValid(list);
    nlohmann::json& target = list[static_cast<size_t>(winTarget)];
    // The pass above looks at the sectors only, so amulets nested in a winning jackpot need a pass
    // of their own.
    if (JsonValue::textAt(target, "type") == TYPE_JACKPOT) corectTargetJecpot(target);
}

// An insertion sort stays well defined whatever the comparison answers, so a comparison that
// answers -1, 0 or +1 at random (a third each) gives a random order.
void WheelController::mySort(nlohmann::json& list) {
    for (size_t i = 1; i < list.size(); ++i) {
        for (size_t j = i; j > 0; --j) {
            // Only -1 moves the element on, so it passes each neighbour with a chance of one in
            // three: in its own turn the record at index 2 reaches the front with 1/3 * 1/3 = 1/9.
            const auto answer = static_cast<int>(random_.below(3)) - 1;
            if (answer >= 0) break;
            std::swap(list[j], list[j - 1]);
        }
    }
}

// With three "first" records, counts 0, 1 and 2 get scripted spins and count 3 begins the weighted
// draws. A missing or empty list has size 0, so count 0 already draws by weight.
int32_t WheelController::initTarget(nlohmann::json& list) {
    const auto scripted = static_cast<int32_t>(listOf("first").size());
    return cout_user_wheel >= scripted ? weightedDraw(list) : scriptedSpin(list);
}

// The "buy" list bars kinds from the free spin only, and only in the weighted draw; scripted spins
// do not consult it.
bool WheelController::validRandomThisType(const nlohmann::json& sector) const {
    if (money) return true;
    for (const auto& barred : listOf("buy"))
        if (sameKind(barred, sector)) return false;
    return true;
}

// Each allowed sector draws on its own and the highest draw wins, so the odds are not proportional
// to the chances: with 10 and 20, draws reach up to 110 and 120, and the second wins about 75% of
// the time, not 67%. The shared 100 does not alter the ranking, and on equal draws the earlier
// sector stays.
int32_t WheelController::weightedDraw(nlohmann::json& list) {
    int32_t best = -1;
    double bestDraw = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!validRandomThisType(list[i])) continue;
        const double draw = 100 + random_.unit() * chanceOf(list[i]);
        if (best < 0 || draw > bestDraw) {
            best = static_cast<int32_t>(i);
            bestDraw = draw;
        }
    }
    // When every sector is barred the first one wins after all, so the result is still an index
    // into the list.
    if (best < 0) best = 0;
    list[static_cast<size_t>(best)]["win"] = true;
    return best;
}

int32_t WheelController::scriptedSpin(nlohmann::json& list) {
    auto& first = configWheel["first"];
    nlohmann::json& record = first[random_.below(static_cast<uint32_t>(first.size()))];
    record["win"] = true;
    const auto count = static_cast<int32_t>(list.size());
    int32_t matching = -1;
    int32_t lastJackpot = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (sameKind(list[static_cast<size_t>(i)], record)) matching = i;
        if (JsonValue::textAt(list[static_cast<size_t>(i)], "type") == TYPE_JACKPOT) lastJackpot = i;
    }
    // Without a jackpot sector the record goes on sector 0.
    int32_t placing = lastJackpot < 0 ? 0 : lastJackpot + 1;
    // The last sector is not used for placing: a jackpot at 3 gives 4, while one at 6 or 7 gives 7
    // or 8 and wraps to 0.
    if (placing >= count - 1) placing = 0;
    const bool even = validAfterJackpot();
    // No sector has the scripted prize, so the record overwrites one: the sector at the placing
    // position on even spins, a random one on odd spins.
    if (matching < 0) {
        const int32_t at = even ? placing : static_cast<int32_t>(random_.below(static_cast<uint32_t>(count)));
        list[static_cast<size_t>(at)] = record;
        return at;
    }
    // On an even spin the prize trades places with the sector at the placing position, so no
    // record is lost and the returned index follows the move.
    if (even && matching != placing) {
        std::swap(list[static_cast<size_t>(matching)], list[static_cast<size_t>(placing)]);
        list[static_cast<size_t>(placing)]["win"] = true;
        return placing;
    }
    return matching;
}

nlohmann::json WheelController::getRanmodAmulet() {
    std::vector<const nlohmann::json*> open;
    for (const auto& amulet : listOf("randomAmulets"))
        if (amulet.is_object() && !UserAmuletes::ownsAmulet(JsonValue::textAt(amulet, "add")))
            open.push_back(&amulet);
    // With no listed amulet left to win, the "moneyAmulet" record takes its place, or an empty
    // record if that is missing too.
    if (open.empty()) return configWheel.value("moneyAmulet", nlohmann::json::object());
    return *open[random_.below(static_cast<uint32_t>(open.size()))];
}

void WheelController::amuletValid(nlohmann::json& list) {
    for (auto& record : list) {
        if (!record.is_object() || JsonValue::textAt(record, "type") != TYPE_AMULET) continue;
        const std::string add = JsonValue::textAt(record, "add");
        if (add == RANDOM) {
            record = getRanmodAmulet();
            record["random"] = true;
        } else if (UserAmuletes::ownsAmulet(add)) {
            record = getRanmodAmulet();
        }
    }
}

void WheelController::corectTargetJecpot(nlohmann::json& jackpot) {
    auto it = jackpot.find("elements");
    if (it != jackpot.end() && it->is_array()) amuletValid(*it);
}

void WheelController::setWinTargetUser() {
    if (!wheelGame_ || winTarget < 0 || static_cast<size_t>(winTarget) >= wheelGame_->size()) {
        Log::add("[wheel] no prepared prize to book");
        return;
    }
    const nlohmann::json& record = (*wheelGame_)[static_cast<size_t>(winTarget)];
    Connection::addWheelWin(record);
    money = true;
    free = false;
    // A copy, because the next preparation shuffles and alters the list the record lives in.
    objecWin = record;
    needUpdateData = true;
}

void WheelController::setWinTargetFriends(const std::string& friendId) {
    userId = friendId;
    const auto& presents = listOf("randomFriendBooster");
    if (presents.empty()) {
        Log::add("[wheel] no presents configured");
        return;
    }
    const nlohmann::json present = presents[random_.below(static_cast<uint32_t>(presents.size()))];
    try {
        // Called only for the exception it throws when the lookup fails; the id is not used.
        UserBoosters::getBoosterIdByName(JsonValue::textAt(present, "add"));
    } catch (const std::exception&) {
        return;  // the catalogue lookup has logged it; neither the post nor the command goes out
    }
    WallPostManager::instance().sendPresent(friendId, present);
    Connection::sendFrindBooster(friendId, present);
}

namespace {
const vexel::TestReset resetsWheelController{vexel::ResetStage::Services, &WheelController::resetForTests};
}  // namespace

}  // namespace nestora
