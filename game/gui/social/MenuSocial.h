#pragma once
// The fold-out network menu of the map, shown only while the player is offline.

#include <map>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Plays "MENU_SOCIAL" to "start" (folded) and stays there, visible exactly while the game is
/// offline. A login under way ("startTransmision") hides it; its end ("stopTransmision") shows
/// it again while still offline. Each "showSocialMenu" while it shows folds it out (to
/// "pause") or back in (to "finish", then "start"). The network buttons are built only while
/// offline, "TEXT_PRICE", "TEXT_CONNECT" and "COINS" only before a first social connect; each
/// part's lot is decided when it is first built. A network button logs in to its network.
class MenuSocial : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_SOCIAL";
    static inline const std::string KEY_START = "start";

    MenuSocial();

    /// Folded out.
    bool isOpen() const { return open_; }

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    void onStarted();
    void appear();
    void disappear();
    void fold();

    bool open_ = false;
    bool started_ = false;
    std::map<std::string, bool> decided_;
    vexel::Subscription folds_;
    vexel::Subscription loginStarts_;
    vexel::Subscription loginEnds_;
};

}  // namespace nestora
