#pragma once
// The booster buttons' common base, as far as the screen framework uses it.

#include <string>

#include "game/gui/dialogs/BaseVexelElement.h"

namespace nestora {

/// The layout-driven booster button of the panels, shops and reward dialogs. Assigning
/// `boosterName` (a booster id) makes the button show that booster.
class BaseBtnBooster : public BaseVexelElement {
public:
    using BaseVexelElement::BaseVexelElement;

    const std::string& boosterName() const { return boosterName_; }
    virtual void setBoosterName(const std::string& name) { boosterName_ = name; }

private:
    std::string boosterName_;
};

}  // namespace nestora
