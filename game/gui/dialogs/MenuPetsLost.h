#pragma once
// The notice that nestlings fell over the field's top edge, with a bird to buy back.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The lost-nestlings notice ("MENU_PETS_LOST_PLAYON"): stops the field, waits in the dialog
/// queue and offers a bird for `BalanceData::buyBird` coins (through the coin shop when they
/// are short). A bought bird leaves the field stopped until the player drops it on an empty
/// cell; without one the level record decides whether the level goes on (the field starts
/// again) or is lost.
class MenuPetsLost : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_PETS_LOST_PLAYON";

    MenuPetsLost();

    /// Stops the field and queues the notice (called by the dialog manager once it owns it).
    void start();
    void closeDialog() override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;

    /// A bird was bought.
    bool buy = false;
    /// Always set: the play-on layout is the one shown.
    bool validBuyBirds = true;

private:
    void buyBird();
    void afterCoinShop();
    void purchase();
    void closeNotice();

    bool closing_ = false;
    bool shopOpen_ = false;
};

}  // namespace nestora
