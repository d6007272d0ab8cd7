#include "game/net/socialapi/Managers/MobileSocialApiFactory.h"

#include <algorithm>

#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/NoNetworkMobile.h"
#include "game/net/socialapi/Networks/vk/VKConnect.h"
#include "game/net/socialapi/Networks/vk/VKMNetwork.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
std::unique_ptr<EventHub>& relayHub() {
    static std::unique_ptr<EventHub> hub;
    return hub;
}
}  // namespace

EventHub& MobileSocialApiFactory::GLOBAL_DISPATCHER() {
    auto& hub = relayHub();
    if (!hub) hub = std::make_unique<EventHub>();
    return *hub;
}

std::map<std::string, MobileSocialApiFactory::Row>& MobileSocialApiFactory::rows() {
    static std::map<std::string, Row> table;
    return table;
}

void MobileSocialApiFactory::registerNetwork(const std::string& code, Row row) {
    rows()[code] = std::move(row);
}

std::shared_ptr<ISocApiNetwork> MobileSocialApiFactory::createNetwork(const std::string& code) {
    if (code == KroSocApi::FBM) return nullptr;
    if (code == KroSocApi::VKM) {
        auto backEnd = createVkm();
        relayLogins(backEnd);
        return backEnd;
    }
    if (const auto row = rows().find(code); row != rows().end()) {
        auto backEnd = row->second();
        relayLogins(backEnd);
        return backEnd;
    }
    auto offline = NoNetworkMobile::shared();
    offline->init();
    return offline;
}

std::shared_ptr<ISocApiNetwork> MobileSocialApiFactory::createVkm() {
    // The application id is set before the back end is first made: it keeps the id it saw.
    VKConnect::app_id = VKM_APP_ID;
    auto backEnd = VKMNetwork::shared();
    backEnd->init();
    return backEnd;
}

void MobileSocialApiFactory::relayLogins(const std::shared_ptr<ISocApiNetwork>& backEnd) {
    if (!backEnd) return;
    std::erase_if(relays_, [](const Relay& relay) { return relay.backEnd.expired(); });
    const bool relayed = std::any_of(relays_.begin(), relays_.end(), [&backEnd](const Relay& relay) {
        return relay.backEnd.lock() == backEnd;
    });
    if (relayed) return;
    auto logins = backEnd->dispatcher().addEventListener(NetworkEvent::LOGIN, [](const GameEvent& event) {
        GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::LOGIN, false, event.data);
    });
    relays_.push_back({backEnd, std::move(logins)});
}

void MobileSocialApiFactory::resetForTests() {
    relays_.clear();
    rows().clear();
    VKM_APP_ID = SocialSettings::apps().vkmAppId;
    OKM_APP_ID = SocialSettings::apps().okmAppId;
    MM_APP_ID = SocialSettings::apps().mmAppId;
    MM_APP_KEY = SocialSettings::apps().mmAppKey;
    relayHub() = std::make_unique<EventHub>();
}

namespace {
const vexel::TestReset resetsFactory{vexel::ResetStage::Services, &MobileSocialApiFactory::resetForTests};
}  // namespace

}  // namespace nestora
