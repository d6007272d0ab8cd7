#pragma once
// The egg counter with its add button of the in-browser layouts.

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The part "BTN_EGGS" of the browser layouts, playing "BTN_EGGS_SN": the player's eggs in
/// "TEXT_EGGS", refreshed on every change of the eggs; "BTN_MAIN_MENU_ADD" opens the egg shop
/// without a callback. (The phone panels' "BTN_EGGS" is the bare plate: a layout of that name
/// would be played there as an animation, its egg drawn behind the heart.)
class BtnEgss : public BaseVexelDialog {
public:
    BtnEgss();
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    void showEggs();
    vexel::Subscription money_;
};

/// "BTN_SHOP_EGGS", the bonus-tasks button of the map's indicator panel (VK browser edition):
/// plays to "pause" with "TEXT_BONUS" in capitals, then covers its bounds with an invisible
/// touchable rectangle and takes the part's name itself, so that a tap anywhere on it reaches
/// the panel as "BTN_SHOP_EGGS". `instance` is the live button.
class BtnShopEggs : public BaseVexelDialog {
public:
    static inline const std::string NAME = "BTN_SHOP_EGGS";
    static inline BtnShopEggs* instance = nullptr;
    BtnShopEggs();
    ~BtnShopEggs() override;
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;
    static void resetForTests() { instance = nullptr; }

private:
    void showed();
};

}  // namespace nestora
