/*
 * Turns a network code into a started back end and forwards the back ends' LOGIN events to one
 * hub. createNetwork picks a row, the row sets up and starts the one shared back end of its
 * network, and relayLogins then subscribes to it. Since a back end is shared and started again by
 * each call, the relay list keeps it from being subscribed twice.
 */
#include "game/net/socialapi/Managers/MobileSocialApiFactory.h"

#include <algorithm>

#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/NoNetworkMobile.h"
#include "game/net/socialapi/Networks/mm/MMMNetwork.h"
#include "game/net/socialapi/Networks/ok/OKConnect.h"
#include "game/net/socialapi/Networks/ok/OKMNetwork.h"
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

// resetForTests destroys this hub and makes another, so a reference must not be kept across it.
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

// "fbm" gives null, so callers must test the result. For "okm" a registered row wins, else the
// built one runs; a code in neither table ends at the offline back end.
std::shared_ptr<ISocApiNetwork> MobileSocialApiFactory::createNetwork(const std::string& code) {
    if (code == KroSocApi::FBM) return nullptr;
    // A registered row stands in for the build's own one.
    const std::map<std::string, Row>& table = rows().count(code) != 0 ? rows() : builtRows();
    if (const auto row = table.find(code); row != table.end()) {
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

std::shared_ptr<ISocApiNetwork> MobileSocialApiFactory::createOkm() {
    OKConnect::app_id = OKM_APP_ID;
    OKConnect::application_key = OKM_APP_KEY;
    auto backEnd = OKMNetwork::shared();
    backEnd->init();
    return backEnd;
}

std::shared_ptr<ISocApiNetwork> MobileSocialApiFactory::createMmm() {
    auto backEnd = MMMNetwork::shared();
    backEnd->init(MM_APP_ID, MM_APP_KEY);
    return backEnd;
}

// Kept apart from rows(), so clearing the registered rows brings these back into use.
const std::map<std::string, MobileSocialApiFactory::Row>& MobileSocialApiFactory::builtRows() {
    static const std::map<std::string, Row> table = {
        {KroSocApi::VKM, &createVkm}, {KroSocApi::OKM, &createOkm}, {KroSocApi::MMM, &createMmm}};
    return table;
}

bool MobileSocialApiFactory::hasNetwork(const std::string& code) {
    return builtRows().count(code) != 0 || rows().count(code) != 0;
}

void MobileSocialApiFactory::relayLogins(const std::shared_ptr<ISocApiNetwork>& backEnd) {
    if (!backEnd) return;
    // The weak pointers do not keep back ends alive; entries whose back end is gone are removed
    // before the search.
    std::erase_if(relays_, [](const Relay& relay) { return relay.backEnd.expired(); });
    const bool relayed = std::any_of(relays_.begin(), relays_.end(), [&backEnd](const Relay& relay) {
        return relay.backEnd.lock() == backEnd;
    });
    // A second createNetwork("okm") gets the same back end and stops here; without this check its
    // next LOGIN would be repeated twice.
    if (relayed) return;
    auto logins = backEnd->dispatcher().addEventListener(NetworkEvent::LOGIN, [](const GameEvent& event) {
        GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::LOGIN, false, event.data);
    });
    relays_.push_back({backEnd, std::move(logins)});
}

void MobileSocialApiFactory::resetForTests() {
    relays_.clear();
    rows().clear();
    // Tests may change the application ids and keys, so they are read again from SocialSettings.
    VKM_APP_ID = SocialSettings::apps().vkmAppId;
    OKM_APP_ID = SocialSettings::apps().okmAppId;
    OKM_APP_KEY = SocialSettings::apps().okmAppKey;
    MM_APP_ID = SocialSettings::apps().mmAppId;
    MM_APP_KEY = SocialSettings::apps().mmAppKey;
    relayHub() = std::make_unique<EventHub>();
}

namespace {
const vexel::TestReset resetsFactory{vexel::ResetStage::Services, &MobileSocialApiFactory::resetForTests};
}  // namespace

}  // namespace nestora
