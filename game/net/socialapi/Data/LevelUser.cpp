/*
 * Builds a map marker from a server record, taking the player's data from KroSocApi and a friend's
 * from FriendsAllList and FriendsLock.
 */
#include "game/net/socialapi/Data/LevelUser.h"

#include "game/figures/FriendsLock.h"
#include "game/figures/JsonValue.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/KroSocApi.h"

namespace nestora {

LevelUser::LevelUser(const nlohmann::json& record) {
    level = JsonValue::intAt(record, "level");
    location = JsonValue::intAt(record, "loc");
    id_network = JsonValue::textAt(record, "user_id");
    // KroSocApi::iam must already hold the player's record here, or the own marker is looked up as
    // a friend's.
    if (id_network == KroSocApi::iam.network_id) {
        heard = true;
        social = KroSocApi::iam;
    } else {
        heard = FriendsLock::isLock(id_network, RequestType::SEND_LIFE);
        social = FriendsAllList::getFriendById(id_network);
    }
}

}  // namespace nestora
