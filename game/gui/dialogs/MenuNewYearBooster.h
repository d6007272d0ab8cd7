#pragma once
// The holiday gift of boosters the game server announces.

#include <array>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "MENU_NEWYEAR_PRESENT": the server's holiday gift (pick x5, spring x3, rainbow x1) on three
/// gift elements. It changes no counts (the server has credited them). "Gift for a friend"
/// asks the network to invite friends and stays; closing clears `Config::showBonusBooster` and
/// brings the next start-up dialog.
class MenuNewYearBooster : public BaseVexelDialog {
public:
    struct Gift {
        std::string name;
        int32_t count;
    };
    static const std::array<Gift, 3> boosters;

    MenuNewYearBooster();

    /// Plays in up to "finish".
    void start();
    void closeDialog() override { hide(); }
    void hide(Callback onCompleted = nullptr) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;

private:
    bool hiding_ = false;
};

}  // namespace nestora
