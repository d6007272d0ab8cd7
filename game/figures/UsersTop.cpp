/*
 * Answers lookups by scanning one static list in the order given; setList replaces that list as a
 * whole.
 */
#include "game/figures/UsersTop.h"

#include "game/figures/JsonValue.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

// Gives one id per record, so duplicate records give duplicate ids.
std::vector<std::string> UsersTop::getIdPlayers() {
    std::vector<std::string> ids;
    for (const auto& r : list_) ids.push_back(JsonValue::textAt(r, "user_id"));
    return ids;
}

int32_t UsersTop::getNumStartById(int32_t id) {
    for (const auto& r : list_)
        if (r.is_object() && r.contains("user_id") && JsonValue::toInt(r["user_id"], INT32_MIN) == id)
            return JsonValue::intAt(r, "star_num");
    // -1 tells an absent player from one listed with 0 stars.
    return -1;
}

nlohmann::json UsersTop::list_ = nlohmann::json::array();

namespace {
const vexel::TestReset resetsUsersTop{vexel::ResetStage::Services, &UsersTop::resetForTests};
}  // namespace

}  // namespace nestora
