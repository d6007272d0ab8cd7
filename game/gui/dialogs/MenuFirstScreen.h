#pragma once
// The welcome screen of a first start in the browser layouts.

#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The welcome screen: the browser layouts' "MENU_FIRST_SCREEN" (taken by its exact key),
/// played to "pause". Its one button "BTN_PINK" reports "tutor__welcome_oked__10" and closes
/// it; once closed, level 1 of location 1 starts on the next frame. Only the browser layouts
/// open it: the phone's first start goes straight to that level.
class MenuFirstScreen : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_FIRST_SCREEN";
    static inline const std::string _BTN_PINK = "BTN_PINK";

    MenuFirstScreen();

    void start();
    /// The Back key: the same as the button, so the first level is never lost.
    void closeDialog() override;
    void validCloseDialog(const vexel::TouchEvent&) override {}
    void onTouchHeader(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;

private:
    bool closing_ = false;
};

}  // namespace nestora
