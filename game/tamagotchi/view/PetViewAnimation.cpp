#include "game/tamagotchi/view/PetViewAnimation.h"

#include "game/tamagotchi/PetKinds.h"

namespace nestora {

PetViewAnimation::PetViewAnimation(std::shared_ptr<const nlohmann::json> clip, std::string species)
    : BaseVexelElement("PET_VIEW_ANIMATION", std::move(clip)), species_(std::move(species)) {
    show(KEY_FINISH);  // a clip without labels starts on its last frame
    curFrame_ = 1;
    resumeFramePasses();
}

void PetViewAnimation::updateBaseDialogPosition() {
    // The parts are placed at their layout point minus half the stage; the inner container at
    // half the stage puts them back where the layout says, so both follow the new stage size.
    setPositionForDialog();
    BaseVexelElement::tick();
}

bool PetViewAnimation::elementIsEnabledToAdd(const std::string& partName) {
    if (partName == "PITOMNIK_OWL") return species_ == PetSpecies::OWL;
    if (partName == "PITOMNIK_PAVLIN") return species_ == PetSpecies::PAVLIN;
    return true;
}

void PetViewAnimation::tick() {
    if (!active_ || !layout_) return;
    BaseVexelElement::tick();
    curFrame_ = curFrame_ >= layout_->totalFrames() ? 1 : curFrame_ + 1;
}

void PetViewAnimation::destructor() {
    if (isDestroyed()) return;
    stopFramePasses();
    BaseVexelElement::destructor();
}

}  // namespace nestora
