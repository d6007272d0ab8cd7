/*
 * Ties three network buttons and their numbered bonus parts to network codes through one constant
 * table. A host panel reports each part it builds to onPartBuilt, which writes the price and hides
 * the bonus where an earlier login is recorded. Taps go to logInFromButton, which finds the code
 * and starts the login.
 */
#include "game/gui/social/FirstConnectBonus.h"

#include <array>
#include <utility>

#include "game/figures/BalanceData.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"

namespace nestora {

namespace {

struct NetworkParts {
    // Held by reference, so the string it is bound to must outlive the table.
    const std::string& code;
    const char* button;
    const char* number;
};

const std::array<NetworkParts, 3>& networks() {
    static const std::array<NetworkParts, 3> table{
        {{KroSocApi::MMM, "BTN_MM", "1"}, {KroSocApi::VKM, "BTN_VK", "2"}, {KroSocApi::OKM, "BTN_OD", "3"}}};
    return table;
}

// Splits "COINS__2" into "COINS" and "2", which matches the row of "BTN_VK". A name without "__"
// or with an unlisted number gives null, and the check of the head keeps out other numbered parts
// such as "BTN_BLUE_4__2".
const NetworkParts* byNumber(const std::string& partName) {
    const size_t tail = partName.find("__");
    if (tail == std::string::npos) return nullptr;
    const std::string head = partName.substr(0, tail);
    if (head != "TEXT_PRICE" && head != "COINS" && head != "MOB_SHADOW_COIN") return nullptr;
    for (const auto& network : networks())
        if (partName.substr(tail + 2) == network.number) return &network;
    return nullptr;
}

bool connectedBefore(const NetworkParts& network) {
    return KroSocApi::checkConnectIsNetwork(network.code).has_value();
}

void hidePart(BaseConstructor& panel, const std::string& partName) {
    if (auto part = panel.part(partName)) part->setVisible(false);
}

}  // namespace

std::optional<std::string> FirstConnectBonus::networkOfButton(const std::string& partName) {
    for (const auto& network : networks())
        if (partName == network.button) return network.code;
    return std::nullopt;
}

std::optional<std::string> FirstConnectBonus::networkOfBonusPart(const std::string& partName) {
    const NetworkParts* network = byNumber(partName);
    return network ? std::optional<std::string>(network->code) : std::nullopt;
}

void FirstConnectBonus::onPartBuilt(BaseConstructor& panel, const std::string& partName) {
    const NetworkParts* network = byNumber(partName);
    if (!network) return;
    const std::string price = std::string("TEXT_PRICE__") + network->number;
    if (partName == price)
        TextDialogCreater::setText(panel.dialog().get(), panel.dialogKey, partName, "",
                                   std::to_string(BalanceData::firstConnectBonus),
                                   TextDialogCreater::SET_THIS);
    if (!connectedBefore(*network)) return;
    // The price goes with the coins, whichever of them was built first.
    hidePart(panel, partName);
    // For "COINS__2" this also hides "TEXT_PRICE__2". If that price is not built yet, hidePart
    // skips it, and the price is hidden when its own turn comes.
    hidePart(panel, price);
}

// The result says whether the part was a network button, not whether the login succeeded.
bool FirstConnectBonus::logInFromButton(const std::string& partName) {
    const auto code = networkOfButton(partName);
    if (!code) return false;
    MobileApiManager::LogIn(*code);
    return true;
}

}  // namespace nestora
