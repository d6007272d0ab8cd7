// Connection's reward commands: free boosters, the daily bonus, the wheel of fortune and the
// bonus tasks.

#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/UserBoosters.h"
#include "game/mobile/Config.h"
#include "game/net/CommandSupport.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/utils/SharedManager.h"

namespace nestora {

namespace {

/// The free boosters taken, which the next login's local progress carries.
void rememberFreeBooster(const std::string& boosterId) {
    // A stored value that is missing or not an array gives way to a fresh array, since push_back
    // on a number or a text would throw. Entries are appended, not merged: taking the same booster
    // twice leaves two of them.
    auto stored = SharedManager::getSettingOfflineData("free_add_booster");
    nlohmann::json list = stored && stored->is_array() ? *stored : nlohmann::json::array();
    list.push_back({{"booster_id", boosterId}, {"count", Config::NUM_FREE_BOOSTER}});
    SharedManager::setSettingOfflineData("free_add_booster", list);
}

/// A task state of the list: entry `index`, 0 when missing.
int32_t taskState(const nlohmann::json& states, size_t index) {
    // The bounds test comes before the access: in a list of two states, index 2 gives 0 instead of
    // reading past the end.
    return states.is_array() && index < states.size() ? JsonValue::toInt(states[index]) : 0;
}

}  // namespace

void Connection::openFreeBooster(const std::string& boosterId) {
    // Only the command depends on the network; the booster is added and remembered either way.
    if (CommandSupport::withNetwork())
        sendCommand("add_free_booster", CommandSupport::toParseResponse(), {{"booster_id", boosterId}});
    UserBoosters::addBooster(boosterId, Config::NUM_FREE_BOOSTER);
    rememberFreeBooster(boosterId);
}

void Connection::setBonusBooster(const std::string& boosterId, int32_t count) {
    UserBoosters::addBooster(boosterId, count);
    sendCommand("buy_booster", CommandSupport::toParseResponse(),
                {{"booster_id", boosterId}, {"count", count}});
}

void Connection::updateUserInfo() {
    // Without a player only this save is skipped. Both local saves come before the network test,
    // so they also happen offline.
    if (User* user = CommandSupport::player("updateUserInfo")) user->setMobileLocalData();
    UserBoosters::saveLocalProgress();
    if (CommandSupport::withNetwork()) sendCommand("buy_booster", CommandSupport::toParseResponse());
}

void Connection::addWheelWin(const nlohmann::json& prize) {
    // Works on a copy, and swaps a prize that is not an object for an empty one, because an array
    // or a number cannot take text keys.
    nlohmann::json fields = prize.is_object() ? prize : nlohmann::json::object();
    fields["win"] = 1;
    // The list travels as JSON text: elements [1,2] become the string "[1,2]". The right side of
    // the assignment runs before the left inserts the key, so the end() test still tells a missing
    // list. Invalid UTF-8 is replaced instead of making dump throw.
    const auto elements = fields.find("elements");
    // A prize without elements books an empty list of them.
    fields["elements"] = elements == fields.end()
                             ? std::string("[]")
                             : elements->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    sendCommand("winInWeel", {}, std::move(fields));
}

void Connection::updateUser() {
    sendCommand("updateInfoUser", CommandSupport::toParseResponse());
}

void Connection::checkBonusQuest(const nlohmann::json& states) {
    if (!CommandSupport::withNetwork()) return;
    // Entry 0 is not sent: states [9,1,0] give q1 = 1 and q2 = 0, and q3 = 0 because index 3 is
    // missing.
    sendCommand("check_bonus_quest", CommandSupport::toParseResponse(),
                {{"friends_list", FriendsAppList::toStr()},
                 {"q1", taskState(states, 1)},
                 {"q2", taskState(states, 2)},
                 {"q3", taskState(states, 3)}});
}

void Connection::checkLikeQuest() {
    if (CommandSupport::withNetwork()) sendCommand("check_like_quest", CommandSupport::toParseResponse());
}

void Connection::completeBonusQuest() {
    sendCommand("complete_bonus_quest", CommandSupport::toParseResponse());
}

}  // namespace nestora
