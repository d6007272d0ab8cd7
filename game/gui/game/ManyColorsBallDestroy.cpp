/*
 * Shows two bursting bubbles chosen by part name and reports one common end. Each bubble that is
 * added gets a finish listener, and whichever fires first ends the whole clip.
 */
#include "game/gui/game/ManyColorsBallDestroy.h"

#include "game/events/EngineEvents.h"
#include "game/utils/GameUtils.h"

namespace nestora {

ManyColorsBallDestroy::ManyColorsBallDestroy(const std::string& first, const std::string& second)
    : JsonAnimatedBlock("BUBBLE_COLOR_DESTROY", Lookup::Suffixed, false),
      first_(GameUtils::upperCase(first)),
      second_(GameUtils::upperCase(second)) {}

bool ManyColorsBallDestroy::elementIsEnabledToAdd(const std::string& partName) {
    // A name with "__1" is judged by the first colour alone: for "red" and "blue",
    // "RED_DESTROY__1" passes and "BLUE_DESTROY__1" does not.
    if (partName.find("__1") != std::string::npos)
        return partName.find(first_ + "_DESTROY__1") != std::string::npos;
    return partName.find(second_ + "_DESTROY") != std::string::npos;
}

void ManyColorsBallDestroy::onNewElementAdded(const std::string& partName) {
    auto holder = part(partName);
    auto object = holder ? holder->object() : nullptr;
    if (!dynamic_cast<BaseVexelGameElement*>(object.get())) return;
    // A bubble lays its parts out around its own point: the part's place is its place.
    object->setPosition(0, 0);
    bubbles_.push_back(object->addEventListener(EngineEvents::FINISH_ANIMATION,
                                                [this](vexel::Event&) { onBubbleFinished(); }));
}

void ManyColorsBallDestroy::onBubbleFinished() {
    if (destroyed_) return;
    // A listener may drop the last outside reference, so the clip holds itself until `destructor`
    // has run.
    auto pin = shared_from_this();
    // Cleared before the event goes out, so the other bubble cannot report a second end.
    bubbles_.clear();
    dispatchEventWith(EngineEvents::FINISH_ANIMATION);
    destructor();
}

void ManyColorsBallDestroy::destructor() {
    bubbles_.clear();
    JsonAnimatedBlock::destructor();
}

}  // namespace nestora
