#pragma once
// The social facade, as far as the shell reads it: the active network and the player's id in it.

#include <string>

namespace nestora {

/// Static facade of the social networks. Only the state the shell routes and reports by is
/// here; the social layer fills in the rest.
class KroSocApi final {
public:
    KroSocApi() = delete;

    /// Code of the active social network ("vkm", "okm", "mmm"); empty while playing offline.
    static inline std::string network;
    /// The player's user id as the back end reports it; "null" while no back end exists.
    static inline std::string network_user_id = "null";

    /// True while a network is active.
    static bool hasNetwork() { return !network.empty(); }
    /// Back to offline with no back end, for tests.
    static void resetForTests() {
        network.clear();
        network_user_id = "null";
    }
};

}  // namespace nestora
