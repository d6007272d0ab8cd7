/*
 * Draws one bird picked by name from a shared layout. The name filter admits the parts, and the
 * callback for each new part keeps hold of the bird's animal until `destructor`.
 */
#include "game/gui/game/LilBird.h"

#include "game/animals/BaseAnimal.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/game/BirdLayout.h"
#include "game/mobile/Config.h"

namespace nestora {

LilBird::LilBird(std::string birdName, bool cage)
    : BaseVexelElement("LIL_BIRD", birdLayout("LIL_BIRD")), birdName_(std::move(birdName)), cage_(cage) {
    // Stays in the body, after `birdName_` and `cage_` are set, because both overrides read them.
    show(KEY_FINISH);
    if (dialog_)
        dialog_->setPosition(dialog_->x() + Config::HALF_CELL_SIZE, dialog_->y() + Config::HALF_CELL_SIZE);
    isMustRemove = false;
}

bool LilBird::elementIsEnabledToAdd(const std::string& name) {
    if (name == "ARROW_ANIM" || name == "BLOCK_SCORLUPA_FRONT" || name == "BLOCK_SCORLUPA_BACK") return true;
    if (name == "BLOCK_CAGE_TOP" || name == "BLOCK_CAGE_DOWN") return cage_;
    return name == birdName_;
}

void LilBird::onNewElementAdded(const std::string& name) {
    auto holder = part(name);
    auto object = holder ? holder->object() : nullptr;
    if (name == "ARROW_ANIM") {
        // The arrow must not catch taps meant for what lies beneath it.
        if (object) object->setTouchable(false);
        return;
    }
    if (name != birdName_) return;
    if (auto animal = std::dynamic_pointer_cast<BaseAnimal>(object)) {
        // Lets the animal outlive a detach along with this element.
        animal->isMustRemove = false;
        bird_ = animal;
    }
}

void LilBird::destructor() {
    bird_.reset();
    BaseVexelElement::destructor();
}

}  // namespace nestora
