#pragma once
// The booster, pet-item and amulet icon of the shop and reward dialogs.

#include <string>

#include "game/gui/buttons/BaseBtnBooster.h"

namespace nestora {

/// The icon of "BTN_SHOP_BUSTER" ("_V"/"_H" too) in the shop and reward dialogs, with the
/// base tap rule. No dialog moves it between containers, so it is torn down (and stops
/// following the count) when its dialog releases it.
class BtnShopBoosters : public BaseBtnBooster {
public:
    static inline const std::string KEY = "BTN_SHOP_BUSTER";
    BtnShopBoosters() : BaseBtnBooster(KEY, nullptr) { setDestructionEnabled(true); }
};

}  // namespace nestora
