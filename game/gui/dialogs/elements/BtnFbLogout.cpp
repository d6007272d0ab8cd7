#include "game/gui/dialogs/elements/BtnFbLogout.h"

#include <array>

#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"

namespace nestora {

namespace {
const std::array<std::string, 4> kBadges{"BTN_VK", "BTN_OD", "BTN_MM", "BTN_FB"};
}

std::string BtnFbLogout::badgeOf(const std::string& network) {
    if (network == "vkm") return "BTN_VK";
    if (network == "okm") return "BTN_OD";
    if (network == "mmm") return "BTN_MM";
    return "";
}

// Parts are built from the first frame pass on, after the badge is chosen here.
BtnFbLogout::BtnFbLogout() : OneLayoutElement("BTN_FB_LOGOUT"), activeBadge_(badgeOf(KroSocApi::network)) {}

bool BtnFbLogout::elementIsEnabledToAdd(const std::string& partName) {
    for (const auto& badge : kBadges)
        if (partName == badge) return partName == activeBadge_;
    return true;
}

void BtnFbLogout::onTouchHeader(const std::string&) {
    MobileApiManager::LogOut();
}

}  // namespace nestora
