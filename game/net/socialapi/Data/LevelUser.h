#pragma once
// A friend's position on the saga map.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// One marker of the map, made from a server record {level, loc, user_id}: the player's own
/// (the id is the player's) or a friend's.
class LevelUser {
public:
    LevelUser() = default;
    explicit LevelUser(const nlohmann::json& record);

    int32_t level = 0;
    int32_t location = 0;
    std::string id_network;
    /// The player's own marker, or a friend already sent a life.
    bool heard = false;
    /// The player's record for the own marker, else the friend's; none for a friend missing
    /// from the loaded friends.
    std::optional<SocApiUser> social;
};

}  // namespace nestora
