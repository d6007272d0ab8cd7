/*
 * A container that shows one fixed frame of a map-atlas picture.
 */
#include "game/gui/game/boosters/fx/BubbleFx12Body.h"

#include <utility>

#include "game/gui/game/boosters/fx/ParticlePictures.h"

namespace nestora {

BubbleFx12Body::BubbleFx12Body(std::string name) : name(std::move(name)) {
    // `this->name` is needed here because the parameter has already been moved from.
    auto picture = ParticlePictures::inMapAtlas(this->name);
    ParticlePictures::showFrame(*picture, 5);
    addChild(picture);
}

}  // namespace nestora
