// Connection's social commands: requests and gifts between friends, texts the server forwards
// to friends, the wheel's gift to a friend, and the message poll.

#include <sstream>

#include "game/com/kontagent/KontagentApiWrapper.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/FriendsLock.h"
#include "game/figures/JsonValue.h"
#include "game/net/CommandSupport.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/statistics/KroStatistics.h"
#include "game/utils/LangData.h"

namespace nestora {

namespace {

/// Each friend of a comma-joined list is locked for the request kind on their own, so a later
/// look-up of one of them finds the lock.
void lockFriends(const std::string& friendIds, int32_t requestId) {
    // Splits at commas without trimming: "12,,15" locks 12 and 15, while "12, 15" would lock " 15"
    // with its space.
    std::istringstream ids(friendIds);
    std::string id;
    while (std::getline(ids, id, ','))
        if (!id.empty()) FriendsLock::addToLock(id, requestId);
}

}  // namespace

void Connection::friendRequest(const std::string& friendId, int32_t requestId, const std::string& giftCode,
                               const std::string& requestData) {
    // An empty gift code ends the call before any lock, event or command.
    if (giftCode.empty()) return;
    if (giftCode == GiftType::LIFE) {
        // The locks are set before the event, so its listeners can already find them. One event
        // goes out for the whole list: for "12,15" its uid is "12,15", not a single id.
        lockFriends(friendId, requestId);
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::FRIEND_BECAME_LOCKED, false,
                                                                 nlohmann::json{{"uid", friendId}});
    }
    nlohmann::json fields = {{"friend_id", friendId}, {"request_id", requestId}, {"value", giftCode}};
    // Without request data the key is left out rather than sent empty.
    if (!requestData.empty()) fields["request_data"] = requestData;
    sendCommand("request", CommandSupport::toParseResponse(), std::move(fields));
}

void Connection::acceptGift(const std::string& giftCode, const std::string& friendId, int32_t requestId) {
    nlohmann::json fields = {{"request_id", requestId}, {"friend_id", friendId}};
    // An accept without a gift code is still sent, only lacking "value"; friendRequest stops in
    // that case.
    if (!giftCode.empty()) fields["value"] = giftCode;
    sendCommand("accept_gift", CommandSupport::toParseResponse(), std::move(fields));
}

void Connection::sendNotification(const std::string& receivers, const std::string& text) {
    // The wire codec keeps 8 bits a character: the text travels URL-encoded, as pet names do.
    sendCommand("send_api_request", CommandSupport::toParseResponse(),
                {{"users_id", receivers}, {"message", encodeMessage(text)}});
}

void Connection::sendFrindBooster(const std::string& friendId, const nlohmann::json& gift) {
    nlohmann::json fields = gift.is_object() ? gift : nlohmann::json::object();
    // Set after the copy, so the friend's id replaces any "id" the gift itself carries.
    fields["id"] = friendId;
    sendCommand("sendBoosterFiren", {}, std::move(fields));
}

void Connection::addFriends(const nlohmann::json& friends) {
    // Acts on exactly one friend: an empty list, or one of two or more, does nothing.
    if (!friends.is_array() || friends.size() != 1) return;
    const nlohmann::json& friendRecord = friends.front();
    // "network_id" wins and "id" serves only when it is empty; a record with neither posts and
    // tracks nothing.
    std::string id = JsonValue::textAt(friendRecord, "network_id");
    if (id.empty()) id = JsonValue::textAt(friendRecord, "id");
    if (id.empty()) return;
    // The wall request gets the text looked up for the language, while the Kontagent call below
    // gets the bare key.
    WallPostManager::instance().requesAddFriend(id, LangData::get("wall_need_money"));
    KroStatistics::trackRequest(KroSocApi::network_user_id, id);
    KontagentApiWrapper::instance().trackRequest(id, "wall_need_money");
}

void Connection::inviteFriends(const nlohmann::json& friends) {
    sendCommand("invite_friends", CommandSupport::toParseResponse(), {{"friends", friends}});
}

void Connection::getMbgRefferer() {
    sendCommand("mbg_refferer", CommandSupport::toParseResponse());
}

void Connection::updateMsg() {
    // Goes out before the command is sent, whereas UPDATE_STATUS_ONLINE waits for a reply.
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::STATUS_CONNECT);
    sendCommand("updatemsg", [](const std::string& text) {
        // The reply is handled first, so listeners of the event run after parseResponse has
        // returned. The callback captures nothing, so it holds no pointer to this Connection.
        parseResponse(text);
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::UPDATE_STATUS_ONLINE);
    });
}

}  // namespace nestora
