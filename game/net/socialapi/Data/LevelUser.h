#pragma once
// A friend's position on the saga map.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// One friend's map position, made from a server record {level, loc, user_id}.
class LevelUser {
public:
    LevelUser() = default;
    explicit LevelUser(const nlohmann::json& record, bool mine = false);

    int32_t level = 0;
    int32_t location = 0;
    std::string id_network;
    /// The player's own entry, or a life was already sent to that friend.
    bool heard = false;
    nlohmann::json social;
};

}  // namespace nestora
