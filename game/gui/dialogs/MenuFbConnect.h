#pragma once
// The animated connect dialog of the key "fbConnect01".

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// Plays named states of "FB_CONNECT" and makes no login call. Right after a finished location
/// (`User::isNewLoc`) it plays to "pause_2"; otherwise from "stop_1" to "connecting_in" and
/// then the connecting sequence: to "connecting", then "pause_2" after a new location, else
/// from "loading_menu" to "menu". "BTN_CLOSE_BODY" and the dim layer close it; "BTN_BLUE_4"
/// and "BTN_BLUE_4__2" play from "play_2" to "stop_2", "BTN_BLUE_4__3" plays on to "stop_2",
/// "BTN_CYAN_1" plays to "stop_1" and connects again.
class MenuFbConnect : public BaseVexelDialog {
public:
    static inline const std::string KEY = "FB_CONNECT";

    MenuFbConnect();

    /// Opens as the user's state says.
    void start();
    /// The label of the state the dialog stands at ("" between states).
    std::string stateShown() const;

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void closeDialog() override;
    void onTouchHeader(const std::string& partName) override;

private:
    void connecting();
    static bool afterNewLocation();
};

}  // namespace nestora
