/*
 * Keeps sent requests in a JSON array that setList replaces, addToLock extends and isLock scans.
 * Adding does not look for duplicates; a repeated record only lengthens the scan.
 */
#include "game/figures/FriendsLock.h"

#include "game/figures/JsonValue.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

void FriendsLock::setList(const nlohmann::json& list) {
    list_ = list.is_array() ? list : nlohmann::json::array();
}

void FriendsLock::addToLock(const std::string& friendId, int32_t requestType) {
    list_.push_back({{"friend_id", friendId}, {"value", requestType}});
}

bool FriendsLock::isLock(const std::string& friendId, int32_t requestType) {
    // Both fields must match in the same record; entries that lack either are skipped.
    for (const auto& r : list_)
        if (r.is_object() && r.contains("friend_id") && r.contains("value") &&
            JsonValue::sameValue(r["friend_id"], friendId) && JsonValue::sameValue(r["value"], requestType))
            return true;
    return false;
}

nlohmann::json FriendsLock::list_ = nlohmann::json::array();

namespace {
const vexel::TestReset resetsFriendsLock{vexel::ResetStage::Services, &FriendsLock::resetForTests};
}  // namespace

}  // namespace nestora
