/*
 * Stacks the burst movies of two colours and plays them together. The constructor leaves them
 * paused, reaching the stage starts them, and the first to complete ends both. `finish` is the
 * common exit, also for a clip that found no movie.
 */
#include "game/gui/game/ManyColorsDestroy.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/gui/fabrics/ReelFactory.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"
#include "vexel/events/EventType.h"

namespace nestora {

ManyColorsDestroy::ManyColorsDestroy(const std::string& first, const std::string& second) {
    for (const auto& colour : {first, second}) {
        const std::string name = "BLOCK_" + colour + "_DESTROY";
        auto movie = std::dynamic_pointer_cast<vexel::FrameClip>(ReelFactory::get(name));
        if (!movie) {
            Log::add("[ManyColorsDestroy] no movie " + name);
            continue;
        }
        // A movie that loops would not come to the end that `finish` waits for.
        movie->setLoop(false);
        movie->setCurrentFrame(1);
        movie->pause();
        completions_.push_back(
            movie->addEventListener(vexel::EventType::Complete, [this](vexel::Event&) { finish(); }));
        addChild(movie);
        // Moved last, as `movie` is null afterwards.
        movies_.push_back(std::move(movie));
    }
    // Rounded down to whole units: a width of 141 gives a pivot of 70.
    setPivotX(std::floor(width() / 2));
    setPivotY(std::floor(height() / 2));
    added_ = addEventListener(vexel::EventType::AddedToStage, [this](vexel::Event&) { start(); });
}

void ManyColorsDestroy::start() {
    // Dropped at once, so putting the clip back on the stage does not start it again.
    added_.reset();
    if (movies_.empty()) {
        // The delayed call holds no ownership; if the clip is gone by then, nothing happens.
        std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
        vexel::Animator::shared().delayCall(
            [weak] {
                if (auto self = std::static_pointer_cast<ManyColorsDestroy>(weak.lock())) self->finish();
            },
            0);
        return;
    }
    for (auto& movie : movies_) {
        movie->play();
        vexel::Animator::shared().add(movie);
    }
}

void ManyColorsDestroy::finish() {
    // Both movies can complete, but only the first call gets past this line.
    if (std::exchange(finished_, true)) return;
    // Keeps the clip alive if a listener lets go of it during the event.
    auto pin = shared_from_this();
    completions_.clear();
    for (auto& movie : movies_) {
        vexel::Animator::shared().remove(movie.get());
        movie->removeFromParent(true);
    }
    movies_.clear();
    dispatchEventWith(EngineEvents::FINISH_ANIMATION);
}

}  // namespace nestora
