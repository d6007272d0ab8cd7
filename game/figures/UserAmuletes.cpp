/*
 * Answers amulet questions by scanning two shared JSON containers in order: a catalogue supplied
 * from outside and a list of owned records. Ownership checks by name first turn the name into a
 * catalogue id, then look for that id among the owned records, so the catalogue has to be set
 * before them. Replacing or loading the list touches the saved setting, while adding or removing a
 * record changes memory only and needs a separate save. Lookups that cannot do without an entry
 * log and throw, and the others return null, an empty string, zero or -1.
 */
#include "game/figures/UserAmuletes.h"

#include <stdexcept>

#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"

namespace nestora {

namespace {
const char* const STORE_KEY = "UserAmuletes";
std::string currentUserId() {
    // Without a live player the id is "1", the same default that User::user_id starts with.
    return Config::iam ? Config::iam->user_id : std::string("1");
}

// Being noreturn, it lets callers dereference the entry right after their check and end without a
// return value.
[[noreturn]] void fail(const std::string& text) {
    Log::add("[ERROR] UserAmuletes.", text);
    throw std::runtime_error(text);
}
}  // namespace

void UserAmuletes::setDataAmulet(const nlohmann::json& catalogue) {
    // Replacing the catalogue invalidates entry pointers handed out earlier, since they point into
    // it.
    catalogue_ = (catalogue.is_object() || catalogue.is_array()) ? catalogue : nlohmann::json::object();
    amount_ = static_cast<int32_t>(catalogue_.size());
}

void UserAmuletes::setList(const nlohmann::json& owned) {
    owned_ = nlohmann::json::array();
    if (owned.is_array())
        for (const auto& r : owned)
            if (r.is_object()) owned_.push_back(r);
    // Saved at once, so input that is not an array also empties the stored list.
    saveLocalProgress();
}

const nlohmann::json* UserAmuletes::entryById(int32_t id) {
    for (const auto& e : catalogue_)
        if (e.is_object() && e.contains("id") && JsonValue::sameValue(e["id"], id)) return &e;
    return nullptr;
}

const nlohmann::json* UserAmuletes::getAmuletByName(const std::string& name) {
    for (const auto& e : catalogue_)
        if (e.is_object() && JsonValue::textAt(e, "name") == name) return &e;
    return nullptr;
}

int32_t UserAmuletes::getAmuletIdByName(const std::string& name) {
    const auto* e = getAmuletByName(name);
    if (!e || !e->contains("id"))
        fail("No id's amulet in amulet with name - " + name + ", or no amulet with this name !");
    return JsonValue::intAt(*e, "id");
}

bool UserAmuletes::isHasAmulet(const std::string& name) {
    const int32_t id = getAmuletIdByName(name);
    // The INT32_MIN fallback keeps a record without an id from matching a real one; the record's
    // user is not compared.
    for (const auto& r : owned_)
        if (JsonValue::intAt(r, "amulete_id", INT32_MIN) == id) return true;
    return false;
}

bool UserAmuletes::ownsAmulet(const std::string& name) {
    const auto* e = getAmuletByName(name);
    // Checking the entry and its id first keeps isHasAmulet from throwing.
    return e && e->contains("id") && isHasAmulet(name);
}

// Stricter than isHasAmulet: the record must also belong to the current user, and id 0 counts as
// not owned.
bool UserAmuletes::thereIsAmulByName(const std::string& name) {
    const int32_t id = getAmuletIdByName(name);
    if (id == 0) return false;
    const std::string user = currentUserId();
    for (const auto& r : owned_)
        if (JsonValue::intAt(r, "amulete_id", INT32_MIN) == id && JsonValue::textAt(r, "user_id") == user)
            return true;
    return false;
}

// Returns 1 or -1, both true as a condition, so compare the value.
int32_t UserAmuletes::thereIsAmuletByUser(int32_t id) {
    for (const auto& r : owned_)
        if (JsonValue::intAt(r, "amulete_id", INT32_MIN) == id) return 1;
    return -1;
}

int32_t UserAmuletes::getAmuletByIdUser(const std::string& userId) {
    for (const auto& r : owned_)
        if (r.contains("user_id") && JsonValue::sameValue(r["user_id"], userId))
            return JsonValue::intAt(r, "amulete_id", -1);
    return -1;
}

// A petId of -1 matches a record for any pet but is stored as 0. So adding 3 and then 3 for pet 2
// leaves two records, while the reverse order leaves one.
void UserAmuletes::addAmulete(int32_t id, int32_t petId) {
    for (const auto& r : owned_)
        if (JsonValue::intAt(r, "amulete_id", INT32_MIN) == id &&
            (petId == -1 || JsonValue::intAt(r, "pet_id") == petId))
            return;
    owned_.push_back({{"amulete_id", id}, {"user_id", currentUserId()}, {"pet_id", petId == -1 ? 0 : petId}});
}

void UserAmuletes::removeAmulete(int32_t id) {
    for (auto it = owned_.begin(); it != owned_.end(); ++it)
        if (JsonValue::intAt(*it, "amulete_id", INT32_MIN) == id) {
            // Erasing invalidates the iterator, so the loop must end here; a second record with
            // the same id stays.
            owned_.erase(it);
            return;
        }
}

std::string UserAmuletes::getAmuletNameById(int32_t id) {
    const auto* e = entryById(id);
    return e ? JsonValue::textAt(*e, "name") : std::string();
}

double UserAmuletes::getPriceAmulByName(const std::string& name) {
    const auto* e = getAmuletByName(name);
    if (!e || !e->contains("price"))
        fail("No price's amulet in amulet with name - " + name + ", or no amulet with this name !");
    return JsonValue::toNumber((*e)["price"]);
}

double UserAmuletes::getPriceAmulById(int32_t id) {
    const auto* e = entryById(id);
    if (!e || !e->contains("price"))
        fail("No price's amulet in amulet with id - " + std::to_string(id) + ", or no amulet with this id !");
    return JsonValue::toNumber((*e)["price"]);
}

std::string UserAmuletes::getTitleAmuletById(int32_t id) {
    const auto* e = entryById(id);
    if (!e || !e->contains("title"))
        fail("No title's amulet in amulet with id - " + std::to_string(id) + ", or no amulet with this id !");
    return JsonValue::textAt(*e, "title");
}

int32_t UserAmuletes::getNeedLevelAmulById(int32_t id) {
    const auto* e = entryById(id);
    if (!e || !e->contains("need"))
        fail("No need level for amulet in amulet with id - " + std::to_string(id) +
             ", or no amulet with this id !");
    return JsonValue::intAt(*e, "need");
}

// Reads the same "need" as getNeedLevelAmulById, but gives 0 for an unknown id instead of
// throwing.
int32_t UserAmuletes::getStarsNeedById(int32_t id) {
    const auto* e = entryById(id);
    return e ? JsonValue::intAt(*e, "need") : 0;
}

std::string UserAmuletes::getAmulNameByLvl(int32_t level) {
    for (const auto& e : catalogue_)
        if (e.is_object() && e.contains("need") && JsonValue::intAt(e, "need") == level)
            return JsonValue::textAt(e, "name");
    fail("No name's amulet in amulet with need level - " + std::to_string(level));
}

// True only on an exact match: with needs of 10 and 20, level 15 matches neither. An id missing
// before the match is found throws.
bool UserAmuletes::isUnlocked(int32_t level) {
    for (int32_t id = 1; id <= 5; ++id)
        if (getNeedLevelAmulById(id) == level) return true;
    return false;
}

bool UserAmuletes::isPetAmulet(int32_t id) {
    const auto* e = entryById(id);
    return e && e->contains("is_pet") && JsonValue::intAt(*e, "is_pet") == 1;
}

void UserAmuletes::loadLocalProgress() {
    const auto stored = SharedManager::getSetting(STORE_KEY);
    owned_ = nlohmann::json::array();
    if (stored && stored->is_array() && !stored->empty()) {
        for (const auto& r : *stored)
            if (r.is_object()) owned_.push_back(r);
        return;
    }
    // Reached when the setting is absent, empty or not an array, and writes an empty list.
    saveLocalProgress();
}

void UserAmuletes::saveLocalProgress() {
    SharedManager::setSetting(STORE_KEY, owned_);
}

// Clears memory only; the saved setting stays and a later load brings it back.
void UserAmuletes::resetForTests() {
    catalogue_ = nlohmann::json::object();
    amount_ = 0;
    owned_ = nlohmann::json::array();
}

}  // namespace nestora
