#pragma once
// Friends' keys to the next location: a player locked at a location asks friends for help
// ("episode" requests); each friend who takes such a request hands over one key.

#include <string>

#include "server/game/CommandContext.h"

namespace nestora::server {

/// The helper (the command's player) takes the asker's "episode" mail: records the helper's key
/// for the location the mail names and, when the asker stands locked there with enough keys,
/// opens the next location for the asker. The asker's state is saved here.
void giveLocationKey(CommandContext& helper, const std::string& askerId, const nlohmann::json& mail);

/// Puts `friends_unlocked_loc` (the helpers' ids) and the player's record into the reply once,
/// after friends opened a location for the player.
void putFriendsUnlockedLocation(CommandContext& context);

}  // namespace nestora::server
