#pragma once
// One pack button of the egg shop.

#include <cstdint>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The button of part "SHOP_BTN__k": pack 7 - k of the egg-pack table, read once at
/// construction. It shows the pack's eggs (without the bonus), its discount, its price (crossed
/// out beside the new one while an old price of at least 1 is known), the best-value ribbon on
/// pack 6 and the hit badge; the invite-friends form of pack 1 only where the network rewards
/// invitations. Its buy button is routed by the shop that holds it.
class ShopBtn : public BaseVexelDialog {
public:
    static inline const std::string KEY = "SHOP_BTN";
    explicit ShopBtn(int32_t k);

    uint32_t number = 0;
    std::string price;
    std::string localizedPrice;
    std::string bonus;
    std::string egg;
    bool popular = false;
    std::string oldpice = "0";
    std::string proc = "0";
    bool isFreeBoostersAvailable = false;

    /// The pack's eggs in all (bonus included), what a purchase credits.
    int32_t eggsInAll() const;

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;

private:
    bool hasPriceText() const { return !localizedPrice.empty(); }
    bool isFree() const { return isFreeBoostersAvailable && number == 1; }
    bool showsCrossedPrice() const;
    void setLabel(const std::string& partName, const std::string& text);
    void showEggPile();
};

}  // namespace nestora
