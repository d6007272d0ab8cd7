#pragma once
// Makes and starts the back end of a network code.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/events/EventHub.h"
#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The back-end factory of the mobile edition. A network's back end registers its row (the
/// code and how to take and start its one back end); "fbm" has no back end, and every other
/// code, none included, gives the offline back end. The factory repeats each "login_logout" of
/// the back ends it handed out on its relay hub.
class MobileSocialApiFactory final {
public:
    MobileSocialApiFactory() = delete;

    /// Takes the network's one back end and runs its start (each call starts it again).
    using Row = std::function<std::shared_ptr<ISocApiNetwork>()>;

    /// The relay hub of the back ends' "login_logout" events.
    static EventHub& GLOBAL_DISPATCHER();

    /// Registers the back end of a code ("vkm", "okm", "mmm").
    static void registerNetwork(const std::string& code, Row row);
    /// Whether a back end is registered for the code.
    static bool hasNetwork(const std::string& code) { return rows().count(code) != 0; }

    /// The started back end of the code: null for "fbm", the offline back end for a code
    /// without a row (none included).
    static std::shared_ptr<ISocApiNetwork> createNetwork(const std::string& code);

    static void resetForTests();

private:
    static std::map<std::string, Row>& rows();
    static void relayLogins(const std::shared_ptr<ISocApiNetwork>& backEnd);

    struct Relay {
        std::weak_ptr<ISocApiNetwork> backEnd;
        vexel::Subscription logins;
    };
    static inline std::vector<Relay> relays_;
};

}  // namespace nestora
