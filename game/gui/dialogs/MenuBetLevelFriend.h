#pragma once
// The notice that the player has moved past a friend on the saga map.

#include <optional>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// "MENU_PASSED_FRIEND": the player's photo in a gold egg beside the overtaken friend's in a
/// grey egg, with a share button that posts the overtaking on the friend's wall. It waits in the
/// dialog queue and tests the connection when its turn comes; the share parts show only with a
/// connection (after a login: exactly while online).
class MenuBetLevelFriend : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_PASSED_FRIEND";

    MenuBetLevelFriend();

    /// Enters the dialog queue (called by the dialog manager once it owns the dialog).
    void start();
    void closeDialog() override;
    /// Plays the hide, then the queue moves on; a function passed here is not called.
    void hide(Callback callback = nullptr) override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void login() override;
    void destructor() override;

    /// The player's and the friend's egg parts of the layouts in use.
    std::string EGG_GOLD() const;
    std::string EGG_GREY() const;

    const std::optional<SocApiUser>& friends() const { return friend_; }
    bool isInternet = false;

private:
    void showStep();
    void share();
    void setShareVisible(bool visible);

    std::optional<SocApiUser> friend_;
    bool hiding_ = false;
};

}  // namespace nestora
