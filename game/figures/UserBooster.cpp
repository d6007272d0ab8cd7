/*
 * Converts one owned booster between its members and its stored JSON object: a non-object leaves
 * the defaults, a negative count is raised to zero, and a missing hasFree counts as false.
 */
#include "game/figures/UserBooster.h"

#include "game/figures/JsonValue.h"

namespace nestora {

UserBooster::UserBooster(const nlohmann::json& stored) {
    if (!stored.is_object()) return;
    booster_id = JsonValue::textAt(stored, "booster_id");
    user_id = JsonValue::textAt(stored, "user_id");
    count = std::max(0, JsonValue::intAt(stored, "count"));
    hasFree = JsonValue::truthy(stored.value("hasFree", nlohmann::json(false)));
}

nlohmann::json UserBooster::getDynamicObjectData() const {
    return {{"booster_id", booster_id}, {"user_id", user_id}, {"count", count}, {"hasFree", hasFree}};
}

}  // namespace nestora
