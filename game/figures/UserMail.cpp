/*
 * Keeps three JSON arrays in memory: incoming mail, outgoing mail and the ids of friends who
 * unlocked a location. The setters replace a whole array and turn anything that is not an array
 * into an empty one, so the readers can iterate without checking. Nothing here writes to storage.
 */
#include "game/figures/UserMail.h"

#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/mobile/Config.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
// Keeps only the objects of an array, which lets later code look up fields in each record.
nlohmann::json listOf(const nlohmann::json& v) {
    nlohmann::json out = nlohmann::json::array();
    if (v.is_array())
        for (const auto& r : v)
            if (r.is_object()) out.push_back(r);
    return out;
}
const char* const OPEN_LOC = "new_friend_open_loc";
}  // namespace

void UserMail::setInMail(const nlohmann::json& list) {
    in_ = listOf(list);
}
void UserMail::setOutMail(const nlohmann::json& list) {
    out_ = listOf(list);
}
std::vector<std::string> UserMail::takeUnlockersFriends(size_t count) {
    std::vector<std::string> taken;
    // Takes ids from the front in their stored order and stops early when the list runs out, so
    // fewer than count may come back.
    while (!unlockers_.empty() && taken.size() < count) {
        taken.push_back(JsonValue::toText(unlockers_.front()));
        unlockers_.erase(unlockers_.begin());
    }
    return taken;
}

void UserMail::setUnlockersFriends(const nlohmann::json& ids) {
    unlockers_ = ids.is_array() ? ids : nlohmann::json::array();
}

void UserMail::addOutMail(const std::string& toUserId, int32_t requestId, const std::string& value,
                          int32_t status, const std::string& requestData) {
    out_.push_back({{"user_id", Config::iam ? Config::iam->user_id : std::string("1")},
                    {"to_user_id", toUserId},
                    {"request_id", requestId},
                    {"value", value},
                    {"status", status},
                    {"request_data", requestData}});
}

// True when one outgoing record meets all four conditions: this friend, the current location
// number as text in request_data, value "episode" and status 1. Without a user, location 1 is
// assumed.
bool UserMail::checkSendMessageOpenLoc(const std::string& friendId) {
    const std::string location = std::to_string(Config::iam ? Config::iam->loc() : 1);
    for (const auto& m : out_)
        if (m.contains("to_user_id") && JsonValue::sameValue(m["to_user_id"], friendId) &&
            JsonValue::textAt(m, "request_data") == location && JsonValue::textAt(m, "value") == "episode" &&
            JsonValue::intAt(m, "status") == 1)
            return true;
    return false;
}

nlohmann::json UserMail::getMail() {
    // Incoming records come first, so an index below the size of in_ means the same record here
    // and in delMail.
    nlohmann::json all = in_;
    for (const auto& m : out_) all.push_back(m);
    return all;
}

bool UserMail::isThereUnlockMessage() {
    for (const auto& m : in_)
        if (JsonValue::textAt(m, "value") == OPEN_LOC) return true;
    return false;
}

void UserMail::delMail(size_t index) {
    if (index < in_.size()) in_.erase(index);
}

void UserMail::delMailRecord(const nlohmann::json& record) {
    for (auto it = in_.begin(); it != in_.end(); ++it) {
        if (*it == record) {
            // Erasing invalidates the iterator, so the loop must end here.
            in_.erase(it);
            return;
        }
    }
}

void UserMail::delCurrentMailOpenLocation() {
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& m : in_)
        if (JsonValue::textAt(m, "value") != OPEN_LOC) kept.push_back(m);
    in_ = kept;
}

void UserMail::resetForTests() {
    in_ = nlohmann::json::array();
    out_ = nlohmann::json::array();
    unlockers_ = nlohmann::json::array();
}

namespace {
const vexel::TestReset resetsUserMail{vexel::ResetStage::Services, &UserMail::resetForTests};
}  // namespace

}  // namespace nestora
