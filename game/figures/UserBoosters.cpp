/*
 * Holds the booster catalogue and the player's owned records in static maps that share one key
 * form, produced by normalId. setDataBoosters has to fill the catalogue first, because infoById
 * and infoByName, on which the name, price and title getters rest, throw for an unknown booster.
 * Adding and deleting change a record in owned_, write the whole list through saveLocalProgress
 * and dispatch CHANGE_BOOSTER_COUNT with the booster's name. loadLocalProgress replaces owned_
 * with the stored list, while setList lays counts over the records already there.
 */
#include "game/figures/UserBoosters.h"

#include <stdexcept>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/gui/dialogs/DataBooster.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

const char* const STORE_KEY = "UserBoosters";

// While Config::iam is null, new records are made for user "1".
std::string currentUserId() {
    return Config::iam ? Config::iam->user_id : std::string("1");
}

void announceCount(const std::string& name, int32_t count) {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::CHANGE_BOOSTER_COUNT, false, nlohmann::json{{"type", name}, {"count", count}});
}

}  // namespace

std::string UserBoosters::normalId(const std::string& id) {
    // "03" and "3" name the same booster: ids are numbers carried as text.
    const int32_t n = JsonValue::toInt(nlohmann::json(id), INT32_MIN);
    // INT32_MIN marks text that gave no number. Such an id is kept unchanged, so different
    // non-numeric ids do not collapse into one key.
    return n == INT32_MIN ? id : std::to_string(n);
}

void UserBoosters::setDataBoosters(const nlohmann::json& entries) {
    // The counter starts over on each call, but the maps keep earlier entries and replace only
    // those with the same id or name.
    countTypeBooster = 0;
    if (!entries.is_object() && !entries.is_array()) return;
    for (const auto& entry : entries) {
        if (!entry.is_object()) continue;
        // Both maps point to this one object, so a lookup by id and one by name read the same
        // data.
        auto info = std::make_shared<BoosterInfo>(entry);
        byId_[normalId(info->id)] = info;
        byName_[info->name] = info;
        ++countTypeBooster;
    }
}

void UserBoosters::setList(const nlohmann::json& list) {
    if (list.is_array()) {
        for (const auto& entry : list) {
            if (!entry.is_object()) continue;
            const std::string id = normalId(JsonValue::textAt(entry, "booster_id"));
            if (id == "0" || id.empty()) continue;
            const int32_t count = JsonValue::intAt(entry, "count");
            // An entry with count 0 is skipped, so a record already held keeps its count. Boosters
            // absent from the list are left alone as well.
            if (count == 0) continue;
            getUserBoosterById(id).count = std::max(0, count);
        }
    }
    saveLocalProgress();
}

// Finds the record or creates it with count 0, so even getCountById leaves a record behind that
// the next save writes out. The reference survives later insertions, as std::map does not move its
// nodes, but not the clearing in loadLocalProgress.
UserBooster& UserBoosters::getUserBoosterById(const std::string& rawId) {
    const std::string id = normalId(rawId);
    auto it = owned_.find(id);
    if (it == owned_.end()) it = owned_.emplace(id, UserBooster(id, currentUserId())).first;
    return it->second;
}

int32_t UserBoosters::getCountById(const std::string& id) {
    return getUserBoosterById(id).count;
}

std::string UserBoosters::getImageBoosterByName(const std::string& name) {
    return infoByName(name).image;
}

int32_t UserBoosters::getCountByName(const std::string& name) {
    return getCountById(std::to_string(getBoosterIdByName(name)));
}

// The returned reference points into the catalogue. Do not hold it across setDataBoosters, which
// may replace the entry, or across resetForTests.
const BoosterInfo& UserBoosters::infoByName(const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        Log::add("[ERROR] UsersBooster. {No have booster with name - " + name +
                 " in _listBoostersInfoByName.}");
        throw std::runtime_error("No have booster with name - " + name + " in _listBoostersInfoByName. ");
    }
    return *it->second;
}

const BoosterInfo& UserBoosters::infoById(const std::string& rawId) {
    auto it = byId_.find(normalId(rawId));
    if (it == byId_.end()) {
        Log::add("[ERROR] UsersBooster. {No have booster with id - " + rawId + " in _listBoostersInfoById.}");
        throw std::runtime_error("No have booster with id - " + rawId + " in _listBoostersInfoById. ");
    }
    return *it->second;
}

// Turning the id into a number and back gives the key form normalId uses, so "03" in the catalogue
// still finds the record under "3". find is used because operator[] would insert one.
int32_t UserBoosters::ownedCountByName(const std::string& name) {
    auto it = owned_.find(std::to_string(getBoosterIdByName(name)));
    return it == owned_.end() ? 0 : it->second.count;
}

int32_t UserBoosters::getBoosterIdByName(const std::string& name) {
    return JsonValue::toInt(nlohmann::json(infoByName(name).id));
}

std::string UserBoosters::getBoosterNameById(const std::string& id) {
    return infoById(id).name;
}

void UserBoosters::addBooster(const std::string& rawId, int32_t amount, bool add) {
    const int32_t n = JsonValue::toInt(nlohmann::json(rawId));
    // Ids outside 1 to 100 end here, before getUserBoosterById could create a record for them.
    if (n > 100 || n <= 0) return;
    UserBooster& owned = getUserBoosterById(rawId);
    // With add false the amount replaces the count. The sum is taken in 64 bits and then clamped:
    // 2147483640 plus 10 is stored as 2147483647, and 3 plus -5 as 0.
    const int64_t next = add ? int64_t{owned.count} + amount : amount;
    owned.count = static_cast<int32_t>(std::clamp<int64_t>(next, 0, INT32_MAX));
    saveLocalProgress();
    const std::string name = getBoosterNameById(rawId);
    announceCount(name, owned.count);
}

void UserBoosters::addBoosterByName(const std::string& name, int32_t amount) {
    addBooster(std::to_string(getBoosterIdByName(name)), amount, true);
}

void UserBoosters::deleteBooster(const std::string& rawId, int32_t amount, bool tellServer) {
    UserBooster& owned = getUserBoosterById(rawId);
    // At most the owned count is taken: with 2 owned, an amount of 5 takes 2, and a negative
    // amount takes nothing. std::clamp needs a count not below zero, which loading, setList and
    // addBooster keep.
    const int32_t taken = std::clamp(amount, 0, owned.count);
    owned.count -= taken;
    const std::string name = getBoosterNameById(rawId);
    if (tellServer) {
        // A hook set in decreaseOnServer takes the place of the Connection call; the two are not
        // both made.
        if (decreaseOnServer)
            decreaseOnServer(owned.booster_id);
        else
            Connection::decreaseCountBooster(owned.booster_id);
    }
    announceCount(name, owned.count);
    saveLocalProgress();
}

void UserBoosters::deleteBoosterByName(const std::string& name, int32_t amount, bool tellServer) {
    deleteBooster(std::to_string(getBoosterIdByName(name)), amount, tellServer);
}

// Takes one booster without telling the server, unlike deleteBooster with its default arguments.
// At count 0 it returns without a save or an event.
void UserBoosters::removeBoosterByName(const std::string& name) {
    UserBooster& owned = getUserBoosterById(std::to_string(getBoosterIdByName(name)));
    if (owned.count == 0) return;
    --owned.count;
    saveLocalProgress();
    announceCount(name, owned.count);
}

int32_t UserBoosters::getNeedLevelBoosterById(const std::string& id) {
    return infoById(id).need;
}
int32_t UserBoosters::getNeedLevelBoosterByName(const std::string& name) {
    return infoByName(name).need;
}
int32_t UserBoosters::getPriceBoosterById(const std::string& id) {
    return infoById(id).price;
}
std::string UserBoosters::getNameBoosterById(const std::string& id) {
    return infoById(id).name;
}
int32_t UserBoosters::getCountBoosterInfoById(const std::string& id) {
    return infoById(id).count;
}
int32_t UserBoosters::getShareBoosterById(const std::string& id) {
    return infoById(id).share;
}
int32_t UserBoosters::getCountUsesOnLevelBoosterInfoById(const std::string& id) {
    return infoById(id).count_uses_on_level;
}

std::string UserBoosters::getTitleBoosterById(const std::string& id) {
    return LangData::get("name_" + infoById(id).name);
}

std::string UserBoosters::getTitleBoostesrByName(const std::string& name) {
    return LangData::get("name_" + infoByName(name).name);
}

// Walks only byId_, since each booster also sits in byName_ and would otherwise be counted twice.
int32_t UserBoosters::getCountBoosterByType(const std::string& type) {
    int32_t n = 0;
    for (const auto& [id, info] : byId_)
        if (info->type == type) ++n;
    return n;
}

DataBooster UserBoosters::getSaleBoosterById(const std::string& id, int32_t pack) {
    return DataBooster(&infoById(id), pack);
}

std::optional<std::string> UserBoosters::getUnlockedBooster(int32_t location, int32_t level) {
    // Turns the pair into one running level number: location 3, level 2 gives 2 *
    // LEVELS_IN_ONE_LOCATION + 2, the scale on which need is compared.
    const int32_t full = (location - 1) * Config::LEVELS_IN_ONE_LOCATION + level;
    // Only boosters with a record in owned_ are considered, in text order of their ids, so "10"
    // comes before "2". One name is returned per call; a second booster with the same need comes
    // out on the next call.
    for (auto& [id, owned] : owned_) {
        if (JsonValue::toInt(nlohmann::json(id)) >= 100) continue;
        auto info = byId_.find(id);
        if (info == byId_.end()) continue;
        if (info->second->need == full && !owned.hasFree) {
            // Marked in memory only; the flag reaches the store with the next saveLocalProgress.
            owned.hasFree = true;
            return info->second->name;
        }
    }
    return std::nullopt;
}

int32_t UserBoosters::countAllBooster() {
    // Summed in 64 bits and capped at INT32_MAX, so many large counts cannot overflow. A record
    // under id "0" is left out.
    int64_t sum = 0;
    for (const auto& [id, owned] : owned_)
        if (id != "0") sum += owned.count;
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

nlohmann::json UserBoosters::localBoosterInfo() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, owned] : owned_) list.push_back(owned.getDynamicObjectData());
    return list;
}

void UserBoosters::loadLocalProgress() {
    owned_.clear();
    const auto stored = SharedManager::getSetting(STORE_KEY);
    // A missing, empty or non-array value resets the store to an empty list. Only a non-null value
    // of the wrong type is logged as damage.
    if (!stored || !stored->is_array() || stored->empty()) {
        if (stored && !stored->is_array() && !stored->is_null())
            Log::add("[UserBoosters] stored list is damaged, starting empty");
        SharedManager::setSetting(STORE_KEY, nlohmann::json::array());
        return;
    }
    for (const auto& entry : *stored) {
        if (!entry.is_object()) continue;
        UserBooster record(entry);
        // Keys must have the normalId form or later lookups would miss them. Stored records "03"
        // and "3" therefore meet under one key, and the later one wins.
        record.booster_id = normalId(record.booster_id);
        if (record.booster_id.empty()) continue;
        owned_[record.booster_id] = record;
    }
}

void UserBoosters::saveLocalProgress() {
    SharedManager::setSetting(STORE_KEY, localBoosterInfo());
}

void UserBoosters::resetForTests() {
    countTypeBooster = 0;
    byId_.clear();
    byName_.clear();
    owned_.clear();
    decreaseOnServer = nullptr;
}

namespace {
const vexel::TestReset resetsUserBoosters{vexel::ResetStage::Services, &UserBoosters::resetForTests};
}  // namespace

}  // namespace nestora
