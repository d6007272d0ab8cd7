/*
 * Keeps a filtered copy of the received location records and answers lookups by scanning it from
 * the front, so the first match wins and 0 means no match. initList replaces the whole list and
 * has to run before the level lookups can find anything, while the map zones are fixed here and do
 * not depend on it. One instance, made on first use, holds the list until a test reset drops it.
 */
#include "game/figures/LocationList.h"

#include "game/figures/JsonValue.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
std::unique_ptr<LocationList>& slot() {
    static std::unique_ptr<LocationList> s;
    return s;
}
}  // namespace

LocationList& LocationList::getInstance() {
    if (!slot()) slot() = std::make_unique<LocationList>();
    return *slot();
}

void LocationList::resetForTests() {
    slot().reset();
}

void LocationList::initList(const nlohmann::json& records) {
    list_.clear();
    // An object is walked by its values, so keyed and listed records load alike.
    if (records.is_object() || records.is_array())
        for (const auto& r : records)
            if (r.is_object()) list_.push_back(r);
}

int32_t LocationList::levelOfLocation(int32_t n) const {
    // A missing bound falls back to the extreme that fails its comparison, so an incomplete record
    // covers no ordinary level.
    for (const auto& r : list_)
        if (JsonValue::intAt(r, "from", INT32_MAX) <= n && n <= JsonValue::intAt(r, "to", INT32_MIN))
            return JsonValue::intAt(r, "id");
    return 0;
}

int32_t LocationList::firstLevelOfLocation(int32_t n) const {
    // The contains check keeps a record without "from" from matching level 0 through the default
    // fallback.
    for (const auto& r : list_)
        if (r.contains("from") && JsonValue::intAt(r, "from") == n) return JsonValue::intAt(r, "id");
    return 0;
}

int32_t LocationList::lastLevelOfLocation(int32_t n) const {
    for (const auto& r : list_)
        if (r.contains("to") && JsonValue::intAt(r, "to") == n) return JsonValue::intAt(r, "id");
    return 0;
}

int32_t LocationList::getLastLevel(int32_t id) const {
    for (const auto& r : list_)
        if (r.contains("id") && JsonValue::intAt(r, "id") == id) return JsonValue::intAt(r, "to");
    return 0;
}

std::optional<std::vector<LocationList::Zone>> LocationList::getAreaById(int32_t id) const {
    switch (id) {
        case 2:
            return std::vector<Zone>{{750, 1250, 0.8, 0.75, std::nullopt, "zone_2"}};
        case 3:
            return std::vector<Zone>{{580, 570, 0.9, std::nullopt, std::nullopt, "zone_3"}};
        case 4:
            return std::vector<Zone>{{0, 620, 0.8, 0.75, std::nullopt, "zone_4"}};
        case 5:
            return std::vector<Zone>{{0, 0, 0.75, std::nullopt, 0.7, "zone_5_1"},
                                     {660, 30, 0.8, std::nullopt, 0.7, "zone_5_2"}};
        default:
            return std::nullopt;
    }
}

namespace {
const vexel::TestReset resetsLocationList{vexel::ResetStage::Services, &LocationList::resetForTests};
}  // namespace

}  // namespace nestora
