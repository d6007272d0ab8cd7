#pragma once
// The social facade, as far as the shell and the game-server client read it: the active
// network and back end, the player's id in it, the signing key and the social event hub.

#include <map>
#include <memory>
#include <string>

#include "game/events/EventHub.h"
#include "game/net/socialapi/Data/SocApiUser.h"
#include "game/net/socialapi/Networks/ISocApiNetwork.h"

namespace nestora {

/// Static facade of the social networks. Only the state the shell routes and reports by, and
/// what every game-server command carries, is here; the social layer fills in the rest.
class KroSocApi final {
public:
    KroSocApi() = delete;

    /// Code of the active social network ("vkm", "okm", "mmm"); empty while playing offline.
    static std::string network;
    /// The player's user id as the back end reports it; "null" while no back end exists.
    static std::string network_user_id;
    /// The key every game-server command is signed with: the one the game server handed out at
    /// the player's login (or a network supplied). A secret: never written to the log.
    static std::string auth_key;

    /// The launch parameters of the browser editions ("assets_base_url", ...); empty here.
    static inline std::map<std::string, std::string> flashvars;

    /// The player as the network shows them (id, first name, photo address); empty until the
    /// social layer fills it at a login.
    static inline SocApiUser iam;

    /// The active back end; none before the first login.
    static std::shared_ptr<ISocApiNetwork> api;

    /// The back end's language code ("" while there is no back end).
    static std::string language() { return api ? api->getLanguage() : std::string(); }

    /// Stores the player's network id under "soc_" + network + "_id" in the offline store,
    /// unless that key already holds an id: the first id of each network is kept for good.
    static void saveSocUserData();

    /// Keeps the signing key the game server handed out for the active network's player, in
    /// the offline store of this install, and uses it from now on.
    static void keepAuthKey(const std::string& key);
    /// Takes the stored signing key of the active network's player, when one is kept and
    /// `auth_key` is still empty.
    static void restoreAuthKey();

    /// Starts the facade on a network: an empty code leaves none (offline). Only the offline
    /// back end exists in this build; the networks' own back ends come with the social layer.
    static void init(const std::string& networkCode) { network = networkCode; }

    /// Invitations for a bonus exist only in the browser networks "vk", "ok" and "mm".
    static bool canInviteForBonus() { return network == "vk" || network == "ok" || network == "mm"; }

    /// Asks the hosting page to show its dot; phones and tablets have no hosting page.
    static void showCrearaDot() {}

    /// True while a network is active.
    static bool hasNetwork() { return !network.empty(); }
    /// True for the browser editions' codes "vk", "ok" and "mbg"; false on every mobile network.
    static bool getValidRuSoc() { return network == "vk" || network == "ok" || network == "mbg"; }
    /// True for the mobile network codes "vkm", "okm" and "mmm".
    static bool isMobile() { return network == "vkm" || network == "okm" || network == "mmm"; }

    /// The social layer's event hub (logins, loading, failed calls).
    static EventHub& GLOBAL_DISPATCHER() {
        auto& hub = hubSlot();
        if (!hub) hub = std::make_unique<EventHub>();
        return *hub;
    }

    /// Back to offline with no back end and an empty hub, for tests.
    static void resetForTests() {
        network.clear();
        network_user_id = "null";
        auth_key.clear();
        flashvars.clear();
        iam = SocApiUser{};
        api.reset();
        hubSlot() = std::make_unique<EventHub>();
    }

private:
    static std::unique_ptr<EventHub>& hubSlot() {
        static std::unique_ptr<EventHub> hub;
        return hub;
    }
};

}  // namespace nestora
