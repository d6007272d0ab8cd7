#pragma once
// The first-connect coin bonus shown beside the network buttons of the login controls.

#include <optional>
#include <string>

#include "game/gui/dialogs/BaseConstructor.h"

namespace nestora {

/// The network buttons ("BTN_MM", "BTN_VK", "BTN_OD") and their numbered bonus parts
/// ("TEXT_PRICE__N", "COINS__N", "MOB_SHADOW_COIN__N": 1 Mail.ru, 2 VK, 3 Odnoklassniki). A price
/// part shows `BalanceData::firstConnectBonus`; a network the player has logged in to before
/// (`KroSocApi::checkConnectIsNetwork`) shows neither its coins nor its price.
class FirstConnectBonus final {
public:
    FirstConnectBonus() = delete;

    /// The network code of a button part, or none.
    static std::optional<std::string> networkOfButton(const std::string& partName);
    /// The network code of a numbered bonus part, or none.
    static std::optional<std::string> networkOfBonusPart(const std::string& partName);
    /// A newly built part of `panel`: fills a price, hides the bonus of a network used before.
    static void onPartBuilt(BaseConstructor& panel, const std::string& partName);
    /// A tap on a network button logs in to that network; true when it was one.
    static bool logInFromButton(const std::string& partName);
};

}  // namespace nestora
