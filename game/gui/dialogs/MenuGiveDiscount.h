#pragma once
// The long-time-no-purchase offer: a pack of eggs at a discount.

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// "MENU_GIVEDISCOUNT": the offer the game server makes to a player who has not bought eggs for
/// a long time ("open_dialog_danate"). Its pink button asks the server whether the offer may
/// still be taken and, on yes, takes it through the store (the server credits the eggs); then
/// the offer ends, the map's sale sign goes ("finishTimeSale") and the dialog closes. While the
/// question is out both its buttons are ignored; an answer that comes after the dialog has
/// closed is dropped, so eggs are never credited behind a closed dialog. Every close runs the
/// opener's callback first, then plays the closing animation.
class MenuGiveDiscount : public BaseVexelDialog {
public:
    explicit MenuGiveDiscount(DialogData::Callback callback);

    /// Plays in up to "pause".
    void start();
    void closeDialog() override;
    void destructor() override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;

    /// The server is being asked whether the offer may be taken, or the store is taking it.
    bool isBusy = false;

    /// The won dialog has opened the offer since the application started.
    static inline bool shownInThisSession = false;
    static void resetForTests() { shownInThisSession = false; }

private:
    void takeOffer();
    void onCanBuy(bool yes);
    void onTaken(bool granted, const std::string& reason);

    DialogData::Callback _callback;
    bool closing_ = false;
};

}  // namespace nestora
