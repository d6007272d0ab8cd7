/*
 * Shows one bird from a shared layout and turns the end of its animal's loop into an event.
 * Showing the layout finds the animal and hooks its callback; without an animal, `playAnimation`
 * supplies the event instead. Both delayed paths check `alive_` before they touch the bird.
 */
#include "game/gui/game/RunBird.h"

#include <cmath>

#include "game/animals/BaseAnimal.h"
#include "game/events/EngineEvents.h"
#include "game/gui/game/BirdLayout.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"

namespace nestora {

RunBird::RunBird(std::string birdName, bool unused)
    : BaseVexelElement("SMALL_BIRDS_RUN", birdLayout("SMALL_BIRDS_RUN")),
      birdName_(std::move(birdName)),
      unused_(unused) {
    show(KEY_FINISH);
    // `bird_` is filled in by `onNewElementAdded` during `show`, so this test must follow it.
    if (!bird_) Log::add("WARNING!!! NO ANIMATION FOR", birdName_);
    if (dialog_)
        dialog_->setPosition(dialog_->x() + std::floor(dialog_->width() / 2),
                             dialog_->y() + Config::CELL_SIZE * 0.55);
    isMustRemove = false;
}

bool RunBird::elementIsEnabledToAdd(const std::string& name) {
    return name == birdName_;
}

void RunBird::onNewElementAdded(const std::string& name) {
    if (name != birdName_) return;
    auto holder = part(name);
    auto animal = std::dynamic_pointer_cast<BaseAnimal>(holder ? holder->object() : nullptr);
    if (!animal) {
        Log::add("WARNING!!! NO IMAGES FOR", name);
        return;
    }
    bird_ = animal;
    bird_->isMustRemove = false;
    setScaleX(name.find("RUN") != std::string::npos ? -1 : 1);
    // `alive_` holds the only strong reference, so the token expires when the bird is destroyed
    // and a late callback does nothing.
    std::weak_ptr<int> alive = alive_;
    bird_->finishAnimaton = [this, alive] {
        if (!alive.expired()) reportLoopEnd();
    };
}

void RunBird::reportLoopEnd() {
    if (!isInfinite) dispatchEventWith(EngineEvents::FINISH_ANIMATION);
}

void RunBird::playAnimation() {
    // With an animal the loop reports its own end; a second event from here would end the slot
    // early.
    if (bird_ || isInfinite) return;
    std::weak_ptr<int> alive = alive_;
    // Put off rather than sent at once, so the caller finishes its run first.
    vexel::Animator::shared().delayCall(
        [this, alive] {
            if (!alive.expired()) reportLoopEnd();
        },
        0);
}

void RunBird::destructor() {
    alive_.reset();
    // The animal may be held elsewhere too, so its callback is cut before the reference goes.
    if (bird_) bird_->finishAnimaton = nullptr;
    bird_.reset();
    BaseVexelElement::destructor();
}

}  // namespace nestora
