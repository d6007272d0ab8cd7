/*
 * Runs an endless cycle of crossings as a small state machine: a one-tick timer calls onTimer,
 * step_ picks the walker, a tween carries it to target_, and its arrival handler sets the next
 * wait. Both walkers share one timer and one tween, so they cross in turn. init has to find both
 * walkers first: a tick that comes earlier is dropped, and onTimer arms no other.
 */
#include "game/gui/dialogs/Bg/AnimationPetBg.h"

#include "game/animals/BaseAnimal.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/mobile/Config.h"
#include "vexel/animation/Animator.h"

namespace nestora {

AnimationPetBg::AnimationPetBg(double pauseSeconds, std::string birdName,
                               std::shared_ptr<vexel::DisplayGroup> container)
    : pauseMs_(pauseSeconds * 1000), birdName_(std::move(birdName)), container_(std::move(container)) {
    wait(MAIN, pauseMs_);
}

AnimationPetBg::~AnimationPetBg() {
    destructor();
}

void AnimationPetBg::wait(const std::string& step, double ms) {
    step_ = step;
    timerTick_.reset();
    // One tick each: every wait happens once.
    timer_ = std::make_unique<vexel::Timer>(ms, 1);
    timerTick_ = timer_->onTick([this] { onTimer(); });
    timer_->start();
}

void AnimationPetBg::start() {
    if (timer_) timer_->start();
}

void AnimationPetBg::stop() {
    if (timer_) timer_->stop();
}

void AnimationPetBg::onTimer() {
    if (!ready_) return;
    if (step_ == MAIN)
        startVaran();
    else
        startBird();
}

void AnimationPetBg::init() {
    if (!container_) return;
    varan_ = container_->getChildByName(VARAN);
    bird_ = container_->getChildByName(birdName_);
    if (!varan_ || !bird_) {
        // A background must hold both walkers; with one missing nobody walks.
        destructor();
        return;
    }
    // Each turn only flips the sign of scaleX, so this starting value decides which way the lizard
    // faces on every later leg.
    varan_->setScaleX(-1);
    // The laid-out heights are kept because resize computes from them; working from the current y
    // would add up over repeated resizes.
    varanY_ = varan_->y();
    birdY_ = bird_->y();
    standStill(varan_);
    standStill(bird_);
    // Both points come from the bird alone: with its x at -100 and a stage 1000 wide, the walkers
    // turn at -100 and 1100.
    left_ = bird_->x();
    right_ = Config::stageWidth - bird_->x();
    target_ = right_;
    ready_ = true;
    resize();
}

void AnimationPetBg::resize() {
    auto fit = [](const std::shared_ptr<vexel::DisplayNode>& walker, double laidY) {
        if (!walker) return;
        double s = walker->parent() ? walker->parent()->scaleY() : 1;
        if (s == 0) s = 1;
        // With a laid-out y of 650, a parent scale of 1 and a stage at half the default height, y
        // becomes (650 - 50) * 0.5 = 300. Dividing by s turns the result back into the parent's
        // units, hence the guard against 0 above.
        walker->setY((laidY - 50 * s) * (Config::stageHeight / Config::DEFAULT_H_SIZE) / s);
    };
    fit(varan_, varanY_);
    fit(bird_, birdY_);
}

void AnimationPetBg::animate(const std::shared_ptr<vexel::DisplayNode>& walker, bool on) {
    auto holder = std::dynamic_pointer_cast<PartContainer>(walker);
    auto animal = holder ? std::dynamic_pointer_cast<BaseAnimal>(holder->object()) : nullptr;
    if (!animal) return;
    if (on)
        animal->startAnimation();
    else
        animal->stopAnimation();
}

void AnimationPetBg::standStill(const std::shared_ptr<vexel::DisplayNode>& walker) {
    auto holder = std::dynamic_pointer_cast<PartContainer>(walker);
    auto animal = holder ? std::dynamic_pointer_cast<BaseAnimal>(holder->object()) : nullptr;
    if (!animal) return;
    // Made in the background's last frame pass, it has not drawn itself yet: stopped now, it
    // would stay invisible until its first crossing.
    if (animal->numChildren() == 0 && animal->isPlaying()) animal->frameStep();
    animal->stopAnimation();
}

void AnimationPetBg::walk(const std::shared_ptr<vexel::DisplayNode>& walker, double seconds,
                          void (AnimationPetBg::*arrived)()) {
    dropTween();
    tween_ = vexel::Animator::shared().tween(walker, seconds * 1000);
    tween_->animate("x", target_).onComplete([this, arrived] { (this->*arrived)(); });
}

void AnimationPetBg::dropTween() {
    if (!tween_) return;
    vexel::Animator::shared().remove(tween_.get());
    tween_.reset();
}

void AnimationPetBg::startVaran() {
    // The start is the end opposite target_, left_ on the first leg. The bird is put there too and
    // waits while the lizard crosses.
    const double from = target_ == right_ ? left_ : right_;
    varan_->setX(from);
    bird_->setX(from);
    animate(varan_, true);
    walk(varan_, speedVaran, &AnimationPetBg::varanArrived);
}

void AnimationPetBg::varanArrived() {
    animate(varan_, false);
    dropTween();
    wait(NEXT, NEXT_GAP_MS);
}

void AnimationPetBg::startBird() {
    animate(bird_, true);
    walk(bird_, speedBird, &AnimationPetBg::birdArrived);
}

void AnimationPetBg::birdArrived() {
    dropTween();
    animate(bird_, false);
    // The direction changes only after the bird has arrived, so both walkers make each leg the
    // same way.
    target_ = target_ == right_ ? left_ : right_;
    varan_->setScaleX(varan_->scaleX() * -1);
    bird_->setScaleX(bird_->scaleX() * -1);
    wait(MAIN, pauseMs_);
}

// May run more than once: init calls it when a walker is missing, and the C++ destructor calls it
// again. With container_ gone, a later init returns at once.
void AnimationPetBg::destructor() {
    ready_ = false;
    timerTick_.reset();
    if (timer_) timer_->stop();
    timer_.reset();
    dropTween();
    varan_.reset();
    bird_.reset();
    container_.reset();
}

}  // namespace nestora
