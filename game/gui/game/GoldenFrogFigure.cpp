/*
 * Draws the big frog and attaches four limb holders that can be turned separately from the looping
 * body. The first tick measures the picture, centres it and builds the limbs; a stage resize
 * clears the measure so that the next tick does this again. Teardown is delayed through the
 * Animator and abandoned if the frog is back on the stage.
 */
#include "game/gui/game/GoldenFrogFigure.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/game/JsonAnimatedBlock.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"

namespace nestora {

// The order is fixed: rotateArmsLegs() takes these indexes, and tick() treats 2 and 3 as the legs.
const std::array<SpecJaba::Limb, 4> SpecJaba::LIMBS = {{{"SPECJABA_010", -50, 16, true},
                                                        {"SPECJABA_011", 35, 18, true},
                                                        {"SPECJABA_006", -50, 29, false},
                                                        {"SPECJABA_005", 44, 29, false}}};

SpecJaba::SpecJaba() : ElementIngame("SPECJABA", exactLayout("SPECJABA"), true, true) {
    setName("SpecJaba");
    resizes_ = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::STAGE_RESIZED,
                                                                       [this](const GameEvent&) {
                                                                           // Clearing the measure makes the next tick centre
                                                                           // the frog and rebuild its limbs for the new stage
                                                                           // size.
                                                                           bounds_.reset();
                                                                           resize();
                                                                       });
}

std::shared_ptr<SpecJaba> SpecJaba::create() {
    try {
        return std::make_shared<SpecJaba>();
    } catch (const LayoutError& e) {
        Log::add("[SpecJaba] " + std::string(e.what()));
        return nullptr;
    }
}

bool SpecJaba::hasElemAtNextFrame(const std::string& partName) {
    // The limbs are built here and not from the layout's frames, so they are reported as present
    // whatever the frame lists.
    for (const auto& limb : LIMBS)
        if (partName == limb.picture) return true;
    return ElementIngame::hasElemAtNextFrame(partName);
}

void SpecJaba::tick() {
    auto pin = shared_from_this();
    ElementIngame::tick();
    if (destroyed_) return;
    if (!bounds_) {
        centreAndBuildLimbs();
        return;
    }
    // The base brings every drawn part forward: the legs go back behind the body.
    if (limbs_.size() == LIMBS.size() && gameElement_) {
        // Leg 3 goes in last and ends at the very bottom, the same order buildLimbs() produces.
        gameElement_->setChildIndex(limbs_[2].get(), 0);
        gameElement_->setChildIndex(limbs_[3].get(), 0);
    }
}

void SpecJaba::centreAndBuildLimbs() {
    // Limbs placed for an earlier stage size would skew the measure.
    removeLimbs();
    if (!gameElement_) return;
    // The picture's layer only: the player's empty dialog layer is no part of it.
    bounds_ = gameElement_->getBounds(this);
    // Moves the middle of a WIDTH by HEIGHT box, laid from the picture's top left corner, onto the
    // origin. At scale 1 a left edge at -60 gives x = 60 - 75 = -15.
    setX(-bounds_->x - WIDTH * scaleX() / 2);
    setY(-bounds_->y - HEIGHT * scaleY() / 2);
    buildLimbs();
}

void SpecJaba::buildLimbs() {
    removeLimbs();
    if (!gameElement_) return;
    const double hw = halfStageWidth(), hh = halfStageHeight();
    for (const auto& limb : LIMBS) {
        auto holder = std::make_shared<PartContainer>(limb.picture);
        // A missing picture still leaves an empty holder, so the later limbs keep their indexes.
        if (auto picture = ScreenSources::ask(ScreenSources::get().getGameElement, limb.picture)) {
            stopClip(picture);
            // The picture's middle sits on the holder's origin, which is the point the limb turns
            // about.
            picture->setPosition(-std::floor(picture->width() / 2), -std::floor(picture->height() / 2));
            holder->addChild(picture);
        }
        // The layer sits at the stage's middle, so half the stage is taken off. On an 800 by 600
        // stage at scale 1, the left arm lands at (-450, -284).
        holder->setPosition(limb.x * scaleX() - hw, limb.y * scaleY() - hh);
        if (limb.inFront)
            gameElement_->addChild(holder);
        else
            gameElement_->addChildAt(holder, 0);
        limbs_.push_back(std::move(holder));
    }
}

void SpecJaba::removeLimbs() {
    for (auto& holder : limbs_) holder->removeFromParent(true);
    limbs_.clear();
}

void SpecJaba::rotateArmsLegs(int index, double angle) {
    if (index < 0 || index >= static_cast<int>(limbs_.size())) return;
    limbs_[static_cast<size_t>(index)]->setRotation(angle);
}

void SpecJaba::destructor() {
    if (destroyed_) return;
    // Another removal restarts the full wait instead of leaving two timers running.
    if (pendingTeardown_) pendingTeardown_->cancel();
    // The timer holds a weak reference, so waiting does not prolong the frog's life.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    pendingTeardown_ = vexel::Animator::shared().delayCall(
        [weak] {
            if (auto self = std::static_pointer_cast<SpecJaba>(weak.lock())) self->finalTeardown();
        },
        TEARDOWN_MS);
}

void SpecJaba::finalTeardown() {
    pendingTeardown_.reset();
    // A frog that was put back keeps its limbs and its resize subscription, because both are
    // released after this check.
    if (stage()) return;
    resizes_.reset();
    limbs_.clear();
    ElementIngame::destructor();
}

}  // namespace nestora
