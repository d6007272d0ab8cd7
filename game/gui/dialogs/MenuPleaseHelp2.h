#pragma once
// The thanks to the friends who opened the next location, before the player moves on to it.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "MENU_PLEASE_HELP2": up to three friends who unlocked the next location (taken from the
/// list the game server sent), in the slots "FRIEND_HELP__1".."3". Closing it moves the player to
/// level 1 of the next location; it ends the start-up queue's run instead of opening its next.
class MenuPleaseHelp2 : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_PLEASE_HELP2";
    static constexpr int SLOTS = 3;

    MenuPleaseHelp2();

    /// Shows the dialog (called by the dialog manager once it owns the dialog).
    void start();
    void closeDialog() override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;

private:
    void showHelpers();
    static void moveOn();

    bool hiding_ = false;
};

}  // namespace nestora
