/*
 * Plays the clip of a pet in its nest in a loop, letting in only two bird parts.
 */
#include "game/tamagotchi/view/elements/PetInNestAmination.h"

#include "game/gui/ScreenSources.h"

namespace nestora {

// The base class is built before petSpecies, so species is still whole when the names are made and
// is moved only afterwards.
PetInNestAmination::PetInNestAmination(std::string species)
    : BaseVexelElement("PITOMNIK_" + species, ScreenSources::object("PITOMNIK_" + species)),
      petSpecies(std::move(species)) {
    show(KEY_FINISH);
    curFrame_ = 1;
    resumeFramePasses();
}

bool PetInNestAmination::elementIsEnabledToAdd(const std::string& partName) {
    return partName == "BIRD_SMALL_OWL" || partName == "BIRD_SMALL_PAVLIN";
}

void PetInNestAmination::tick() {
    if (!layout_) return;
    BaseVexelElement::tick();
    // Goes back to 1 after the last frame: with 10 frames, 9 leads to 10 and 10 to 1.
    curFrame_ = curFrame_ >= layout_->totalFrames() ? 1 : curFrame_ + 1;
}

void PetInNestAmination::destructor() {
    if (isDestroyed()) return;
    stopFramePasses();
    BaseVexelElement::destructor();
}

}  // namespace nestora
