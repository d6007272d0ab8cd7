#pragma once
// The log-out button of the settings panels: the active network's badge; a tap logs out.

#include <string>

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays "BTN_FB_LOGOUT" once to "finish". Of the badges "BTN_FB", "BTN_OD" and "BTN_MM" it
/// builds only the one of the network the player is logged in to (`MobileApiManager::network`), so an
/// unknown network shows none; its other parts, "BTN_VK" included, are always built.
/// A tap on any of its parts calls `MobileApiManager::LogOut`.
class BtnFbLogout : public OneLayoutElement {
public:
    BtnFbLogout();

    /// The badge part of a network code ("vkm", "okm", "mmm"), or "" for any other.
    static std::string badgeOf(const std::string& network);
    const std::string& activeBadge() const { return activeBadge_; }

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;

private:
    std::string activeBadge_;
};

}  // namespace nestora
