#pragma once
// The offer to buy moves that the score panel brings in when few moves are left.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The buy-moves offer ("PANEL_BUY_MOVES"; parts "PANEL_BUY_MOVES", "PANEL_BUY_MOVES2"). It
/// tells the price ("TEXT_5_MOVES") and the moves one purchase adds ("TEXT_GET"). A tap on
/// its plate ("PANEL_5_MOVES") buys when the player has the price, else opens the coin shop
/// and buys when the shop closes with enough coins. Every attempt reports "buyMovesResult"
/// {isBuy}.
class PanelBuyMoves2 : public BaseVexelDialog {
public:
    static inline const std::string KEY = "PANEL_BUY_MOVES";
    static inline const std::string PLATE = "PANEL_5_MOVES";

    PanelBuyMoves2();

    /// The outcome of the last purchase attempt.
    bool isBuy() const { return _isBuy; }

    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;

private:
    void showed();
    void buy();
    /// The coin shop has closed: buys when the coins now suffice.
    void recheck();
    void report();

    bool _isBuy = false;
    bool tapsOn_ = false;
};

}  // namespace nestora
