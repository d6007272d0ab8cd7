/*
 * Plays a chain of firework bursts and then removes itself. start() fires the first burst; each
 * burst throws stars out from one random point, and the last star to finish calls for the next
 * burst through onStarDone(). Bursts therefore never overlap, which lets a single starsFlying_
 * counter serve them all. The object must be held by a shared_ptr before start(), since burst()
 * and destructor() use shared_from_this().
 */
#include "game/gui/dialogs/elements/Salute.h"

#include <cmath>
#include <numbers>

#include "game/config/SoundNames.h"
#include "game/gui/ScreenSources.h"
#include "game/mobile/Config.h"
#include "game/utils/GameRandom.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

// The first burst is taken off here, as start() fires it: a count of 3 leaves 2 to follow, and a
// count of 0 still gives one.
Salute::Salute(int bursts) : remaining_(bursts - 1) {
    setName(NAME);
    setScale(Config::my_scale * Config::scaleFactor);
    setTouchable(false);
}

Salute::~Salute() = default;

void Salute::start() {
    burst(static_cast<int>(GameRandom::cosmetic().unit() * STAR_FRAMES));
}

void Salute::burst(int frame) {
    if (finished_) return;
    ++fired_;
    ScreenSources::sound(SoundNames::FIREWORKS);
    auto& random = GameRandom::cosmetic();
    auto container = std::make_shared<vexel::DisplayGroup>();
    // Keeps the burst in the upper left part: on a stage 1000 wide x runs from 50 to about 550.
    container->setX(std::floor(random.unit() * (Config::stageWidth / 2)) + 50);
    container->setY(std::floor(random.unit() * (Config::stageHeight / 2)) + 120);
    addChild(container);
    // The tween callbacks hold weak pointers, so a salute removed in mid-flight is not kept alive
    // by its own stars.
    std::weak_ptr<vexel::DisplayNode> weakSelf = shared_from_this();
    std::weak_ptr<vexel::DisplayGroup> weakContainer = container;
    starsFlying_ = 0;
    for (int i = 0; i < STARS_PER_BURST; ++i) {
        auto star = ScreenSources::ask(ScreenSources::get().getGameElement, "BUBBLE_FX8_BODY");
        if (!star) break;
        if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(star)) {
            clip->stop();
            // A clip too short for the chosen frame keeps the one it stopped on.
            if (frame < clip->numFrames()) clip->setCurrentFrame(frame);
        }
        container->addChild(star);
        // Each star gets a random direction and lands 100 to 300 away from the burst's centre.
        const double distance = random.unit() * 200 + 100;
        const double angle = random.unit() * 2 * std::numbers::pi;
        ++starsFlying_;
        // The sparks fly out fast and keep their size until late, then die out: shrinking on
        // the flight's own ease-out left specks a third of the way out.
        vexel::Animator::shared().tween(star, BURST_MS, vexel::Transition::EaseInCubic)->scaleTo(0);
        vexel::Animator::shared()
            .tween(star, BURST_MS, vexel::Transition::EaseOutCubic)
            ->moveTo(std::cos(angle) * distance, std::sin(angle) * distance)
            .onComplete([weakSelf, weakContainer] {
                auto self = std::dynamic_pointer_cast<Salute>(weakSelf.lock());
                auto box = weakContainer.lock();
                if (self && box) self->onStarDone(box);
            });
    }
    // Without the star clip no burst can fly: the salute ends at once.
    if (starsFlying_ == 0) destructor();
}

void Salute::onStarDone(const std::shared_ptr<vexel::DisplayGroup>& container) {
    // Just the last star of a burst goes on; a star landing after the end changes nothing more.
    if (--starsFlying_ > 0 || finished_) return;
    removeChild(container.get());
    container->dispose();
    if (remaining_ > 0) {
        --remaining_;
        burst(static_cast<int>(GameRandom::cosmetic().unit() * STAR_FRAMES));
        return;
    }
    destructor();
}

void Salute::destructor() {
    if (finished_) return;
    // Set before the removal so that a repeated call returns at once.
    finished_ = true;
    // Leaving the parent may release the last other reference, and dispose() still needs the
    // object.
    auto pin = shared_from_this();
    if (parent()) removeFromParent(false);
    dispose();
}

}  // namespace nestora
