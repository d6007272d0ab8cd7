#pragma once
// One pack offer of a booster in the booster purchase dialog.

#include <cstdint>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/DataBooster.h"

namespace nestora {

/// "BONUS_BOOSTERS": the booster's picture, "x" and the pack's count, the price with the coin
/// and, for a pack on sale, the balloons with the sale figure. The host sets the record (and
/// `free`) before the first frame. A tap anywhere on the offer announces "buy_booster"
/// {buy, dataBooster} on the game bus (buy: the player has the price), or, for a free offer,
/// asks a friend and announces "freeBoosteInFrend" {boosterId} when the network confirms.
class BonusBooster : public BaseVexelDialog {
public:
    BonusBooster();

    /// The pack on offer (the id and index are the record's own).
    void setDataBonusBooster(const DataBooster& offer, const std::string& boosterId = "", int32_t index = 0);

    DataBooster dataBooster;
    bool free = false;

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    /// What a tap does, whatever part reported it.
    void buyBooster();

private:
    void showed();
    bool showsFreeLabel() const;
};

}  // namespace nestora
