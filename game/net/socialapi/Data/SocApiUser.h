#pragma once
// One social user, as far as the game's dialogs read it.

#include <string>

namespace nestora {

/// A social network's user: the id in the network, the first name and the photo address ("" for
/// none). The social layer fills it; only the fields the dialogs read are here.
struct SocApiUser {
    std::string network_id;
    std::string first_name;
    std::string photo;
};

}  // namespace nestora
