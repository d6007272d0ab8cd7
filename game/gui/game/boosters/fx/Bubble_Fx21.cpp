/*
 * Two clocks drive this effect: a timer adds one star per tick, and the frame step swells, spins
 * and shrinks the live ones. A star that has shrunk away gives its picture to `pool_`, and `tick`
 * takes from there before it asks the library. `ActivationManager` is given a raw pointer to the
 * timer, so `dropTimer` takes it out there before freeing it.
 */
#include "game/gui/game/boosters/fx/Bubble_Fx21.h"

#include <cmath>
#include <numbers>
#include <string>

#include "game/AssetLib.h"
#include "game/gui/game/boosters/fx/ParticlePictures.h"
#include "game/mobile/ActivationManager.h"
#include "game/utils/Log.h"
#include "game/utils/XPMath.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

namespace P = ParticlePictures;

Bubble_Fx21::Bubble_Fx21() : step_(std::numbers::pi / 15) {
    runEveryFrame([this] { frame(); });
    watchStageExit();
    timer_ = std::make_unique<vexel::Timer>(DELAY_NEXT_ELEMT, 0);
    ticks_ = timer_->onTick([this] { tick(); });
    timer_->start();
    ActivationManager::addTimer(timer_.get());
}

Bubble_Fx21::~Bubble_Fx21() {
    // Covers a release without `destroy`; after `destroy` the timer is already gone and this does
    // nothing.
    dropTimer();
}

void Bubble_Fx21::tick() {
    std::shared_ptr<vexel::DisplayNode> picture;
    if (!pool_.empty()) {
        picture = pool_.front();
        pool_.erase(pool_.begin());
    } else {
        picture = AssetLib::getBadNameElement(NAME_ELEMET);
    }
    if (!picture) {
        Log::add(std::string("No element in AssetLib.getGameElement ") + NAME_ELEMET);
        return;
    }
    P::showFrame(*picture, 5);
    picture->setPosition(RADIUS * std::cos(angle_) + P::random() * 20 - 10,
                         RADIUS * std::sin(angle_) + P::random() * 20 - 10);
    // The star sits at the old angle, but its spin speed uses the new one, 45 degrees on. `step_`
    // adds 12 more, so births lie 57 degrees apart.
    angle_ += std::numbers::pi / 4;
    Element element{picture, P::random() * 5 * std::sin(angle_), false};
    // A picture from the pool normally has its pivot already and is not measured again.
    if (picture->pivotX() == 0 && picture->pivotY() == 0) P::pivotAtHalves(*picture);
    picture->setScale(P::between(0.1, 0.2));
    angle_ += step_;
    addChild(picture);
    elements_.push_back(std::move(element));
}

void Bubble_Fx21::frame() {
    // Walking backwards lets the erase below shift only elements that were already visited.
    for (size_t k = elements_.size(); k-- > 0;) {
        auto& element = elements_[k];
        auto& picture = *element.picture;
        picture.setScale(picture.scaleX() * (element.vector ? 0.8 : 1.1));
        // A star born at 0.15 passes 1 after 20 steps of 1.1, and 14 steps of 0.8 then take it to
        // about 0.044.
        if (picture.scaleX() > 1) element.vector = true;
        picture.setRotation(picture.rotation() + XPMath::toRad(2 * element.yspeed));
        if (picture.scaleX() <= 0.05) {
            removeChild(element.picture.get());
            // The picture goes to the pool before the erase, because `element` refers into
            // `elements_`.
            pool_.push_back(element.picture);
            elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

void Bubble_Fx21::dropTimer() {
    if (!timer_) return;
    ActivationManager::removeTimer(timer_.get());
    timer_->stop();
    ticks_.reset();
    timer_.reset();
}

void Bubble_Fx21::destroy() {
    if (!beginDestroy()) return;
    dropTimer();
    for (auto& element : elements_) element.picture->removeFromParent(true);
    elements_.clear();
    // Pooled pictures have no parent, so `releaseChildren` would not reach them.
    for (auto& picture : pool_) picture->dispose();
    pool_.clear();
    releaseChildren();
    releaseSelf();
}

}  // namespace nestora
