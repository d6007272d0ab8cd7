#pragma once
// The egg counts of the discount offer.

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "EGG_DISCOUNT": the eggs the offer's price bought before ("TEXT_DISCOUNT1", "egg_was", 0 when
/// the offer names none) beside the eggs it gives now ("TEXT_DISCOUNT2", "egg"); loops.
class DiscountEgg : public BaseVexelDialog {
public:
    DiscountEgg();
    void onNewElementAdded(const std::string& partName) override;
};

}  // namespace nestora
