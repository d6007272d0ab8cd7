#pragma once
// One booster offer of the holiday gift dialog.

#include <optional>
#include <string>

#include "game/gui/dialogs/DataBooster.h"
#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays "BONUS_BOOSTERSGIFT" once to "finish" and shows one offer: the booster `name` of
/// `dataBooster` in its booster button "BTN_SHOP_BUSTER" and the count (`cout`) in its label
/// "TEXT_10_ADD_3". The offer, the button and the label each count one arrival; the third
/// arrival fills both parts when an offer is stored. An offer set after both parts have
/// arrived is never filled in.
class Bonus_Boostersgift : public OneLayoutElement {
public:
    Bonus_Boostersgift() : OneLayoutElement("BONUS_BOOSTERSGIFT") {}

    const std::optional<DataBooster>& dataBooster() const { return dataBooster_; }
    /// Stores the offer and counts its arrival (without filling).
    void setDataBooster(const DataBooster& offer);
    /// Arrivals counted so far.
    int init() const { return arrivals_; }

    void onNewElementAdded(const std::string& partName) override;

private:
    /// Counts one part's arrival; fills the parts on the third.
    void countArrival();
    void fill();

    std::optional<DataBooster> dataBooster_;
    int arrivals_ = 0;
};

}  // namespace nestora
