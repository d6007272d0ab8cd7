#include "game/net/socialapi/Data/LevelUser.h"

#include "game/figures/FriendsLock.h"
#include "game/figures/JsonValue.h"

namespace nestora {

LevelUser::LevelUser(const nlohmann::json& record, bool mine) {
    level = JsonValue::intAt(record, "level");
    location = JsonValue::intAt(record, "loc");
    id_network = JsonValue::textAt(record, "user_id");
    // Request type 3 is "send a life".
    heard = mine || FriendsLock::isLock(id_network, 3);
}

}  // namespace nestora
