#pragma once
// Makes and starts the back end of a network code.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/events/EventHub.h"
#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "game/net/socialapi/SocialSettings.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The back-end factory of the mobile edition. "vkm", "okm" and "mmm" give the VK,
/// Odnoklassniki and Mail.ru back ends; another back end may register a row of its own (the code and how to
/// take and start its one back end); "fbm" has no back end, and every other code, none included, gives the
/// offline back end. The factory repeats each "login_logout" of the back ends it handed out on its relay hub.
class MobileSocialApiFactory final {
public:
    MobileSocialApiFactory() = delete;

    /// Takes the network's one back end and runs its start (each call starts it again).
    using Row = std::function<std::shared_ptr<ISocApiNetwork>()>;

    /// The relay hub of the back ends' "login_logout" events.
    static EventHub& GLOBAL_DISPATCHER();

    /// Registers the back end of a code ("vkm", "okm", "mmm").
    static void registerNetwork(const std::string& code, Row row);
    /// Whether a back end is built or registered for the code.
    static bool hasNetwork(const std::string& code);

    /// The applications of this build (SocialSettings; tests may change them).
    static inline std::string VKM_APP_ID = SocialSettings::apps().vkmAppId;
    static inline std::string OKM_APP_ID = SocialSettings::apps().okmAppId;
    static inline std::string OKM_APP_KEY = SocialSettings::apps().okmAppKey;
    static inline std::string MM_APP_ID = SocialSettings::apps().mmAppId;
    static inline std::string MM_APP_KEY = SocialSettings::apps().mmAppKey;

    /// The started back end of the code: null for "fbm", the offline back end for a code
    /// without a row (none included).
    static std::shared_ptr<ISocApiNetwork> createNetwork(const std::string& code);

    static void resetForTests();

private:
    static std::shared_ptr<ISocApiNetwork> createVkm();
    static std::shared_ptr<ISocApiNetwork> createOkm();
    static std::shared_ptr<ISocApiNetwork> createMmm();
    /// The rows of the networks this build has: "vkm", "okm", "mmm".
    static const std::map<std::string, Row>& builtRows();
    static std::map<std::string, Row>& rows();
    static void relayLogins(const std::shared_ptr<ISocApiNetwork>& backEnd);

    struct Relay {
        std::weak_ptr<ISocApiNetwork> backEnd;
        vexel::Subscription logins;
    };
    static inline std::vector<Relay> relays_;
};

}  // namespace nestora
