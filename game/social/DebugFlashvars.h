#pragma once
// The VK launch parameters a mobile build carries for its VK back end.

#include <string>

namespace nestora {

/// The VK launch parameters of the mobile edition, by their launch names. Only `auth_key` is
/// ever read, by the VK mobile back end when it is made. This build carries no values: no key
/// is built into the program, and the game server's commands are signed with the key it hands
/// out at the player's login (KroSocApi::auth_key).
struct DebugFlashvars {
    std::string api_id;
    std::string viewer_id;
    std::string secret;
    std::string language = "1";
    std::string auth_key;
    std::string sid;
};

}  // namespace nestora
