/*
 * Collects friends' help in the asker's stored state and later reports the result to the asker.
 * The helper's command loads, changes and saves the asker's state in its own transaction; with
 * enough helpers it moves the asker on and leaves their ids under kUnlocked. A later command of
 * the asker moves that list into the reply.
 */
#include "server/game/LocationKeys.h"

#include <algorithm>

#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {

constexpr const char* kKeys = "location_keys";
constexpr const char* kUnlocked = "friends_unlocked_loc";

// The location an "episode" mail asks to open: its request data, a location number.
std::optional<int> askedLocation(const nlohmann::json& mail, int maxLocation) {
    const auto loc = optionalInt(mail.value("request_data", nlohmann::json()));
    // The last location is refused as well, since none follows it: with a maximum of 10, 9 is the
    // highest accepted.
    if (!loc || *loc < 1 || *loc >= maxLocation) return std::nullopt;
    return static_cast<int>(*loc);
}

// Locked: asked to open the next location from the last level of this one and refused.
bool standsLockedAt(const PlayerState& state, int loc) {
    return state.user.value("isLockedOnLocation", false) && intField(state.user, "loc", 1) == loc &&
           intField(state.user, "level", 1) == PlayerModel::kLevelsInLocation;
}

}  // namespace

void giveLocationKey(CommandContext& c, const std::string& askerId, const nlohmann::json& mail) {
    const auto loc = askedLocation(mail, c.model.maxLocation());
    auto asker = c.tx.findPlayerByNetwork(c.network, askerId);
    if (!loc || !asker) return;
    PlayerState theirs = c.tx.loadState(asker->id);
    auto& keys = theirs.extra[kKeys];
    if (!keys.is_object()) keys = nlohmann::json::object();
    auto& helpers = keys[std::to_string(*loc)];
    if (!helpers.is_array()) helpers = nlohmann::json::array();
    const nlohmann::json helper = c.userId;
    // A helper counts once for a location, however many mails they take.
    if (std::find(helpers.begin(), helpers.end(), helper) == helpers.end() &&
        static_cast<int>(helpers.size()) < c.settings.maxFriends)
        helpers.push_back(helper);
    const int needed = c.settings.friendsUnlockLocation;
    // A needed count of zero or less turns opening off, while keys are still recorded. Keys given
    // before the asker stands locked are kept, but this test runs only when a friend takes a mail.
    if (needed > 0 && static_cast<int>(helpers.size()) >= needed && standsLockedAt(theirs, *loc)) {
        theirs.user["loc"] = *loc + 1;
        theirs.user["level"] = 1;
        theirs.user["isLockedOnLocation"] = false;
        // Copied before the erase below, because `helpers` refers into the entry that is erased.
        theirs.extra[kUnlocked] = helpers;
        keys.erase(std::to_string(*loc));
        c.log("game: friends opened location " + std::to_string(*loc + 1) + " for " + c.network + ":" +
              askerId);
    }
    c.tx.saveState(asker->id, theirs, c.now);
}

void putFriendsUnlockedLocation(CommandContext& c) {
    auto it = c.state().extra.find(kUnlocked);
    if (it == c.state().extra.end()) return;
    c.reply[kUnlocked] = *it;
    // Erasing after the copy is what makes the news appear only once.
    c.state().extra.erase(it);
    c.reply["user"] = c.model.userView();
}

}  // namespace nestora::server
