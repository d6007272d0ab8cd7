/*
 * Loops a brush clip, cleaning before each draw, and keeps one nested movie running on the shared
 * scheduler for as long as the clip lives.
 */
#include "game/gui/game/boosters/BusterKistochkaAnimation.h"

#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

BusterKistochkaAnimation::BusterKistochkaAnimation()
    : ElementIngame("BUSTER_KISTOCHKA_ANIMATED", nullptr, true, true) {
    setName("BusterKistochkaAnimation");
    _useSmartClean = true;
}

void BusterKistochkaAnimation::tick() {
    auto pin = shared_from_this();
    clear();
    if (!isDestroyed()) ElementIngame::tick();
}

void BusterKistochkaAnimation::onNewElementAdded(const std::string& partName) {
    if (partName != "BLOCK_SUGAR_DESTROY_2") return;
    auto holder = part(partName);
    auto movie = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
    if (!movie) return;
    // When the part comes back with a new movie, the earlier one leaves the scheduler first, so
    // one at most is tracked.
    if (sugar_) vexel::Animator::shared().remove(sugar_.get());
    sugar_ = movie;
    vexel::Animator::shared().add(movie);
    movie->play();
}

void BusterKistochkaAnimation::destructor() {
    // Without this the scheduler could go on advancing a movie whose clip is gone.
    if (sugar_) vexel::Animator::shared().remove(sugar_.get());
    sugar_.reset();
    ElementIngame::destructor();
}

}  // namespace nestora
