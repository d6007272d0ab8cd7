#include "game/gui/dialogs/elements/BtnFbLogout.h"

#include <array>

#include "game/net/socialapi/Managers/MobileApiManager.h"

namespace nestora {

namespace {
// "BTN_VK" is no badge: it is built always, whichever network is active.
const std::array<std::string, 3> kBadges{"BTN_FB", "BTN_OD", "BTN_MM"};
}  // namespace

std::string BtnFbLogout::badgeOf(const std::string& network) {
    if (network == "vkm") return "BTN_VK";
    if (network == "okm") return "BTN_OD";
    if (network == "mmm") return "BTN_MM";
    return "";
}

// Parts are built from the first frame pass on, after the badge is chosen here.
BtnFbLogout::BtnFbLogout()
    : OneLayoutElement("BTN_FB_LOGOUT"), activeBadge_(badgeOf(MobileApiManager::network)) {}

bool BtnFbLogout::elementIsEnabledToAdd(const std::string& partName) {
    for (const auto& badge : kBadges)
        if (partName == badge) return partName == activeBadge_;
    return true;
}

void BtnFbLogout::onTouchHeader(const std::string&) {
    MobileApiManager::LogOut();
}

}  // namespace nestora
