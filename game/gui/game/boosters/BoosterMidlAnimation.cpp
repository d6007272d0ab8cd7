/*
 * Checks for the midpoint before the base draws.
 */
#include "game/gui/game/boosters/BoosterMidlAnimation.h"

#include "game/events/EngineEvents.h"

namespace nestora {

BoosterMidlAnimation::BoosterMidlAnimation(std::string key, std::shared_ptr<const nlohmann::json> data,
                                           bool first)
    : BaseVexelGameElement(std::move(key), std::move(data), first, true) {}

void BoosterMidlAnimation::tick() {
    auto pin = shared_from_this();
    // Integer division: 91 total frames announce at counter 45. A listener may destroy the clip,
    // hence the check before drawing.
    if (curFrame() == totalFrame / 2) dispatchEventWith(EngineEvents::MIDL_ANIMATION);
    if (!isDestroyed()) BaseVexelGameElement::tick();
}

}  // namespace nestora
