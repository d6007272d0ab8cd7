/*
 * Plays a cover movie once and then takes itself apart. The constructor fetches the movie, `start`
 * attaches it and runs it, and its completion removes both movie and cover.
 */
#include "game/gui/game/TransitionGrayBlock.h"

#include "game/gui/fabrics/ReelFactory.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"
#include "vexel/events/EventType.h"

namespace nestora {

TransitionGrayBlock::TransitionGrayBlock() : movie_(ReelFactory::get("BLOCK_GREY_DESTROY")) {
    // The crumbling cover is larger than its cell: it must not take the neighbours' taps.
    setTouchable(false);
}

void TransitionGrayBlock::start() {
    auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(movie_);
    // Without a playable clip no completion would come, so the cover leaves now.
    if (!clip) {
        removeFromParent(true);
        return;
    }
    clip->setLoop(false);
    clip->setPosition(-70, -30);
    addChild(clip);
    vexel::Animator::shared().add(clip);
    // The listener is stored in the cover itself; a strong reference here would keep it alive in a
    // cycle.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    completion_ = clip->addEventListener(vexel::EventType::Complete, [weak](vexel::Event&) {
        auto self = std::static_pointer_cast<TransitionGrayBlock>(weak.lock());
        if (!self) return;
        self->completion_.reset();
        // The animator must let go of the clip before it is disposed of.
        vexel::Animator::shared().remove(std::dynamic_pointer_cast<vexel::FrameClip>(self->movie_).get());
        self->movie_->removeFromParent(true);
        self->movie_.reset();
        self->removeFromParent(true);
    });
}

}  // namespace nestora
