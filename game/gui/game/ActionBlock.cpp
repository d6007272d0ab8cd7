/*
 * Wraps one movie clip and controls when it is shown, advanced and released. The constructor looks
 * the movie up, and execute puts it on the display list, registers it with the shared animator
 * and, for a one-shot, listens for its end. That end drops the movie before the finish event goes
 * out, so a later execute looks up a new one. An endless movie stays until destructor takes it
 * away.
 */
#include "game/gui/game/ActionBlock.h"

#include <cmath>

#include "game/AssetLib.h"
#include "game/events/EngineEvents.h"
#include "game/gui/fabrics/ReelFactory.h"
#include "game/mobile/Config.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"
#include "vexel/events/EventType.h"

namespace nestora {

// The atlas gets the name as passed, while the clip factory gets it in upper case because it
// compares exact upper-case names.
std::shared_ptr<vexel::FrameClip> ActionBlock::findMovie(const std::string& name) {
    if (auto movie = AssetLib::getGameElement(name)) return movie;
    return std::dynamic_pointer_cast<vexel::FrameClip>(ReelFactory::get(GameUtils::upperCase(name)));
}

ActionBlock::ActionBlock(const std::string& name, bool isInfinite)
    : name_(GameUtils::upperCase(name)), isInfinite_(isInfinite) {
    movie_ = findMovie(name);
    if (!movie_) return;
    if (name_.find(RUN) != std::string::npos) movie_->setScaleX(-1);
    if (isInfinite_) {
        movie_->setLoop(true);
        // Starts at a random frame so that equal blocks do not move in step: with 11 frames, a
        // draw of 0.5 gives floor(0.5 * 10 + 1) = 6, and a draw of 0 gives 1. A single-frame movie
        // is left alone.
        const int n = movie_->numFrames();
        if (n > 1)
            movie_->setCurrentFrame(
                static_cast<int>(std::floor(GameRandom::cosmetic().unit() * (n - 1) + 1)));
    }
}

ActionBlock::~ActionBlock() {
    completion_.reset();
}

void ActionBlock::execute() {
    // A repeated run while the movie is still attached drops the old completion listener first, so
    // one ending is not reported twice.
    if (movie_ && movie_->parent() == this) {
        completion_.reset();
        removeChild(movie_.get());
    }
    if (!movie_) movie_ = findMovie(name_);
    if (!movie_) {
        if (isInfinite_) return;
        // Nothing would ever end this run: say so and end it on the next frame.
        Log::add("[ActionBlock] unknown movie " + name_);
        // The weak pointer lets the wrapper be freed before the delayed call, which then does
        // nothing. A shared_ptr must already own the wrapper here.
        std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
        vexel::Animator::shared().delayCall(
            [weak] {
                if (auto self = weak.lock()) self->dispatchEventWith(EngineEvents::FINISH_ANIMATION);
            },
            0);
        return;
    }
    if (!isInfinite_) movie_->setLoop(false);
    addChild(movie_);
    // A repeated run takes the movie off the display list but not out of the animator, so this
    // check avoids registering it twice.
    if (!vexel::Animator::shared().contains(movie_.get())) vexel::Animator::shared().add(movie_);
    if (!isInfinite_)
        completion_ = movie_->addEventListener(vexel::EventType::Complete,
                                               [this](vexel::Event&) { onMovieComplete(); });
}

void ActionBlock::onMovieComplete() {
    completion_.reset();
    // Emptying the member before the event lets a listener call execute at once and get a new
    // movie instead of the finished one.
    auto movie = std::move(movie_);
    vexel::Animator::shared().remove(movie.get());
    movie->removeFromParent(true);
    dispatchEventWith(EngineEvents::FINISH_ANIMATION);
}

// Safe to repeat: after the first call the movie is null and only the empty subscription is reset.
void ActionBlock::destructor() {
    completion_.reset();
    if (!movie_) return;
    movie_->removeEventListeners();
    vexel::Animator::shared().remove(movie_.get());
    movie_->removeFromParent(true);
    movie_.reset();
}

double ActionBlock::movieHeight() const {
    return movie_ ? movie_->height() : Config::BLOCK_GRAPHIC_HEIGHT;
}

}  // namespace nestora
