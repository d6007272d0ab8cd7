/*
 * Holds the two subscriptions an effect lives by, one for the frame step and one for leaving the
 * stage. `destroy` shows the order that subclasses follow: `beginDestroy` first, stopping if it
 * returns false, then the children, then the effect itself. `releaseSelf` comes last because it
 * disposes the effect.
 */
#include "game/gui/game/boosters/fx/ParticleEffect.h"

#include "vexel/events/EventType.h"

namespace nestora {

void ParticleEffect::destroy() {
    if (!beginDestroy()) return;
    releaseChildren();
    releaseSelf();
}

void ParticleEffect::watchStageExit() {
    if (stageExit_.active()) return;
    stageExit_ = addEventListener(vexel::EventType::RemovedFromStage, [this](vexel::Event&) { destroy(); });
}

void ParticleEffect::dropStageExit() {
    stageExit_.reset();
}

void ParticleEffect::runEveryFrame(std::function<void()> step) {
    frames_ =
        addEventListener(vexel::EventType::EnterFrame, [step = std::move(step)](vexel::Event&) { step(); });
}

void ParticleEffect::stopEveryFrame() {
    frames_.reset();
}

void ParticleEffect::switchEveryFrame(bool on, std::function<void()> step) {
    if (on == runsEveryFrame() || destroyed_) return;
    if (on)
        runEveryFrame(std::move(step));
    else
        stopEveryFrame();
}

bool ParticleEffect::beginDestroy() {
    if (destroyed_) return false;
    destroyed_ = true;
    // Dropped before the effect leaves its parent, so that removal does not set off the rule
    // again.
    stageExit_.reset();
    frames_.reset();
    return true;
}

void ParticleEffect::releaseChildren() {
    // The count is read afresh on each pass, as each removal shortens the list.
    while (numChildren() > 0) {
        auto child = getChildAt(numChildren() - 1);
        removeChild(child.get());
        child->dispose();
    }
}

void ParticleEffect::releaseSelf(bool leaveParent) {
    auto pin = shared_from_this();  // the parent may hold the last reference
    if (leaveParent && parent()) removeFromParent();
    dispose();
}

}  // namespace nestora
