#pragma once
// The booster buttons' common base, as far as the screens and carousels use it.

#include <string>

#include "game/gui/dialogs/BaseVexelElement.h"

namespace nestora {

/// The layout-driven booster button of the panels, shops and reward dialogs. Assigning
/// `boosterName` (a booster id) makes the button show that booster: the picture part
/// "GUI_BUSTER" (one frame per booster, in the carousel's order) turns to its frame.
/// Placeholder surface of the boosters' button: `enabled` is only stored (the carousel reads
/// it), and while `destructionEnabled` is false the button survives being taken off the display
/// list (a carousel moves its buttons between containers).
class BaseBtnBooster : public BaseVexelElement {
public:
    static inline const std::string PICTURE_PART = "GUI_BUSTER";

    BaseBtnBooster(std::string key, std::shared_ptr<const nlohmann::json> layout);

    const std::string& boosterName() const { return boosterName_; }
    virtual void setBoosterName(const std::string& name);
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool destructionEnabled() const { return isMustRemove; }
    void setDestructionEnabled(bool on) { isMustRemove = on; }

private:
    std::string boosterName_;
    bool enabled_ = true;
};

}  // namespace nestora
