#pragma once
// The social facade: the active network and back end, the player's identity in it, the signing
// key, the loading of the player and the friends, and the social event hub.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/events/EventHub.h"
#include "game/net/socialapi/Data/SocApiUser.h"
#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "game/net/socialapi/browser/IPageBridge.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Static facade of the social networks. The login manager installs each back end with init();
/// on the back end's "api_ready" the facade loads the player's profile, the ids of the playing
/// friends and all friends, then announces "init_ok" on its hub.
class KroSocApi final {
public:
    KroSocApi() = delete;

    // Network codes. The browser editions use the short codes, the mobile edition appends "m".
    static inline const std::string _nVKONTAKTE = "vk";
    static inline const std::string _nFACEBOOK = "fb";
    static inline const std::string _nODNOKLASSNIKI = "ok";
    static inline const std::string _nMOIMIR = "mm";
    static inline const std::string _nMOBAGE = "mbg";
    static inline const std::string _nFACEBOOKMOBILE = "fbm";
    static inline const std::string FBM = "fbm";
    static inline const std::string VKM = "vkm";
    static inline const std::string OKM = "okm";
    static inline const std::string MMM = "mmm";
    static inline const std::string NOM = "";
    static inline const std::string GCM = "gcm";
    static inline const std::string GAME_CENTER = "gamecenter";
    /// The mobile codes, the only input of isMobile().
    static inline const std::vector<std::string> MOBILE_SOC = {"vkm", "okm", "mmm", ""};

    /// Code of the active social network; empty while no network is active (the offline code
    /// "" is never kept: init turns it into none).
    static std::string network;
    /// The player's id: the back end's getUserNetworkId(), kept in step at each init and each
    /// "api_ready"; "null" while no back end is set.
    static std::string network_user_id;
    /// The key every game-server command is signed with: the one the game server handed out at
    /// the player's login (or a network supplied). A secret: never written to the log.
    static std::string auth_key;

    /// The group, its page and the application's page in the network (browser editions).
    static inline std::optional<std::string> APP_GROUP_ID;
    static inline std::optional<std::string> APP_GROUP_URL;
    static inline std::optional<std::string> APP_URL;

    /// The launch parameters of the browser editions ("assets_base_url", ...); empty here.
    static inline std::map<std::string, std::string> flashvars;
    /// Whether launch parameters were given at all (never in the mobile edition).
    static bool hasFlashvars() { return hasFlashvars_; }

    /// The player as the network shows them; an empty record until the back end answers.
    static inline SocApiUser iam;
    static SocApiUser& socApiUser() { return iam; }

    /// The active back end; none before the first login.
    static std::shared_ptr<ISocApiNetwork> api;

    /// Installs a back end for a code ("" or none: no network) with an empty player record,
    /// applies the launch parameters when the code is empty, and waits for the next "api_ready"
    /// to load the player and the friends (a later init replaces the wait).
    static void init(std::shared_ptr<ISocApiNetwork> backEnd, const std::string& networkCode = "");
    /// Applies the launch parameters of a browser edition; none (the mobile edition) changes nothing.
    static void initNetwork(const std::optional<std::map<std::string, std::string>>& parameters);
    /// Forgets the player's record and the key of the player's login (kept in the store for
    /// that network's next login), so that nothing signs for the player once logged out.
    static void LogOut() {
        iam = SocApiUser{};
        auth_key.clear();
    }

    /// The back end's language code ("" while there is no back end).
    static std::string language() { return api ? api->getLanguage() : std::string(); }
    /// The first two letters of the language in upper case; none for a shorter language.
    static std::optional<std::string> language_iso3166_1_alpha_2();
    /// The back end's login data ("" while there is no back end).
    static std::string loginData() { return api ? api->loginData() : std::string(); }

    /// Stores the player's network id under "soc_" + network + "_id" in the offline store,
    /// unless that key already holds an id: the first id of each network is kept for good.
    static void saveSocUserData();
    /// The first id kept for that network; none when the player never logged into it.
    static std::optional<std::string> checkConnectIsNetwork(const std::string& networkCode);

    /// Keeps the signing key the game server handed out for the active network's player, in
    /// the offline store of this install, and uses it from now on.
    static void keepAuthKey(const std::string& key);
    /// Takes the stored signing key of the active network's player, when one is kept and
    /// `auth_key` is still empty.
    static void restoreAuthKey();

    /// The CRC-32 of the id's UTF-8 bytes (network_user_id when none is given) as an unsigned
    /// decimal number: the player's analytics id.
    static std::string KT_network_user_id(const std::optional<std::string>& id = std::nullopt);

    /// True while a network is active.
    static bool hasNetwork() { return !network.empty(); }
    /// True for "vkm", "okm" and "mmm" (the offline code is never kept, so never for it).
    static bool isMobile();
    /// True for the browser editions' codes "vk", "ok" and "mbg".
    static bool getValidRuSoc() { return network == "vk" || network == "ok" || network == "mbg"; }
    /// Invitations for a bonus exist only in the browser networks "vk", "ok" and "mm".
    static bool canInviteForBonus() { return network == "vk" || network == "ok" || network == "mm"; }
    /// True when the active back end is the browser Mobage one.
    static bool isMobage();
    static bool isFb() { return network == "fb"; }

    /// Logs an action of the Facebook edition ("fbAction(currently not working): ...") while
    /// the network is "fb"; nothing otherwise. The image is the picture kind's name.
    static void fbAction(const std::string& actionName, const std::string& name, const std::string& image,
                         const std::string& desc = "");
    /// The hosting page of a browser edition; none in the mobile edition (and on the desktop).
    static inline std::shared_ptr<IPageBridge> page;
    /// The bug report of the browser editions: the page's "bugreportPopup" with the report's
    /// record, then the upload of the screenshot (JPEG 50) and the log. Nothing without a page.
    static void submit_to_support();
    /// Calls the hosting page's "showCrearaDot" until it has once run in this run; nothing
    /// without a page.
    static void showCrearaDot();
    /// Set once the page's dot ran in this run.
    static inline bool _showCrearaDot_once = false;

    // Accessors over the launch parameters.
    /// Their "http" entry, else "https"; "http" without launch parameters.
    static std::string getHttp();
    /// Whether the program runs in a sandbox for trusted local files (never here).
    static bool isLocal() { return false; }
    static std::string getVkReferrer();
    static std::string privateKey();
    /// The campaign id: the referrer after its first "_", "" without one.
    static std::string advId();
    /// The advertising tag of the browser VK and Odnoklassniki back ends; none otherwise.
    static std::optional<std::string> getAD() { return std::nullopt; }
    /// False when the launch parameter "dont_track_launch" is the whole number 1.
    static bool needToTrackLaunch();

    /// The social layer's event hub (logins, loading, failed calls).
    static EventHub& GLOBAL_DISPATCHER() {
        auto& hub = hubSlot();
        if (!hub) hub = std::make_unique<EventHub>();
        return *hub;
    }

    /// Back to offline with no back end and an empty hub, for tests.
    static void resetForTests();

private:
    static void onApiReady();
    static void onUserInfo(const std::vector<SocApiUser>& users);
    static void onAppFriends(const nlohmann::json& ids);
    static void onAllFriends(const std::vector<SocApiUser>& friends);
    static void refreshUserId();

    static inline bool hasFlashvars_ = false;
    static inline vexel::Subscription apiReady_;

    static std::unique_ptr<EventHub>& hubSlot() {
        static std::unique_ptr<EventHub> hub;
        return hub;
    }
};

}  // namespace nestora
