#pragma once
// The looping clip of one pet state.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelElement.h"

namespace nestora {

/// A state clip of the pet: built from its clip layout, shown on its last frame at once, then
/// one frame per display frame, from frame 1 again after the last, while `active`.
class PetViewAnimation : public BaseVexelElement {
public:
    PetViewAnimation(std::shared_ptr<const nlohmann::json> clip, std::string species);

    /// Places the parts again for the current stage size.
    void updateBaseDialogPosition();
    bool active() const { return active_; }
    void setActive(bool on) { active_ = on; }
    const std::string& species() const { return species_; }

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void tick() override;
    void destructor() override;

private:
    std::string species_;
    bool active_ = true;
};

}  // namespace nestora
