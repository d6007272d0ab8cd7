#pragma once
// The golden-egg panel of the map's indicator panel.

#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Shows the player's eggs ("MAP_INDIKATORS_ADD2", no orientation form): once shown it writes
/// the egg text into "TEXT_MONEY" and again on every "changeMoney". Both of its buttons open
/// the coin shop.
class MoneyPanel : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MAP_INDIKATORS_ADD2";
    /// The dialog its buttons open (the coin shop).
    static inline const std::string SHOW_BUY_COINS_GOLD = "showBuyCoinsGold";

    MoneyPanel();

    const std::vector<std::string>& btnEffectExceptionList() const override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    void onShown();
    void writeMoney();

    vexel::Subscription moneyChanged_;
    bool started_ = false;
};

}  // namespace nestora
