#pragma once
// The amulet shop around the amulet carousel.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

class BaseAmulethPanel;

/// "MENU_SHOP_AMULETH": the carousel with the front amulet's name, description and price and its
/// buy or owned state, refreshed after every turn of the ring and every purchase through it. Its
/// buy buttons run the carousel's purchase; its close button closes it (the dim layer does not),
/// without touching the dialog queue.
class MenuShopAmuleth : public BaseVexelDialog {
public:
    MenuShopAmuleth();

    /// Plays in up to "pause".
    void start();
    /// The carousel, once its part is built.
    const std::shared_ptr<BaseAmulethPanel>& amulethPanel() const { return amulethPanel_; }
    /// Fills the texts and the buy or owned state for the carousel's front amulet.
    void updateCurrentAmuletGUI();

    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    bool exceptionNamElements(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void RotateDlg() override {}
    void validCloseDialog(const vexel::TouchEvent&) override {}
    void destructor() override;

private:
    void setState(const std::string& partName, bool shown, bool touchable);

    std::shared_ptr<BaseAmulethPanel> amulethPanel_;
};

}  // namespace nestora
