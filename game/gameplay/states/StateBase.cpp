/*
 * Gives a block's state its behaviour by delegating to optional parts: algorithms for deleting,
 * moving and finding, and one animation per kind. A request is queued in the state, taken out by
 * kind, merged with the caller's parameters and played. The end of a clip comes back as a global
 * event carrying the block, which is what the movers listen for. A missing part means the state
 * cannot do that thing, so callers get false, -1, an empty result or no animation.
 */
#include "game/gameplay/states/StateBase.h"

#include <algorithm>

#include "game/AssetLib.h"
#include "game/config/AnimationType.h"
#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/algorithms/Deleting/DeletingAlgorithm.h"
#include "game/gameplay/algorithms/MovingDown/MovingBottomAlgorithm.h"
#include "game/gameplay/algorithms/MovingLeft/MovingLeftAlgorithm.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gui/game/ActionTween.h"
#include "game/mobile/Config.h"
#include "game/utils/SoundManager.h"

namespace nestora {

StateBase::StateBase(std::string type, std::vector<std::string> deleters, Parts parts)
    : deleteAnimation(std::move(parts.remove)),
      type_(std::move(type)),
      deleters_(std::move(deleters)),
      deleting_(std::move(parts.deleting)),
      movingBottom_(std::move(parts.movingBottom)),
      movingLeft_(std::move(parts.movingLeft)),
      finding_(std::move(parts.finding)),
      downAnimation_(std::move(parts.down)),
      leftAnimation_(std::move(parts.left)),
      lostAnimation_(std::move(parts.lost)),
      activateAnimation_(std::move(parts.activate)),
      clickAnimation_(std::move(parts.click)),
      fallFromTopAnimation_(std::move(parts.fallFromTop)) {}

// Leaves the finding, activate and click parts unset, so a state built from these alone finds
// nothing and plays nothing for those two kinds unless its maker adds them.
StateBase::Parts StateBase::standardParts(std::unique_ptr<BlockAnimation> remove) {
    auto tween = [](const std::string& name) {
        return std::make_unique<BlockAnimation>(name, AnimationType::FROM_TWEEN, 0, 0, false);
    };
    Parts parts;
    parts.deleting = std::make_unique<DeletingAlgorithm>();
    parts.movingBottom = std::make_unique<MovingBottomAlgorithm>();
    parts.movingLeft = std::make_unique<MovingLeftAlgorithm>();
    parts.down = tween(ActionTween::USUAL_DOWN_ANIMATION);
    parts.left = tween(ActionTween::USUAL_LEFT_ANIMATION);
    parts.remove = std::move(remove);
    parts.lost = tween(ActionTween::USUAL_LOST_ANIMATION);
    parts.fallFromTop = tween(ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    return parts;
}

// The animations' own `destructor()` has to be called by hand, while the `unique_ptr` members
// still own them; they are freed after this body.
StateBase::~StateBase() {
    for (auto* slot : {&deleteAnimation, &downAnimation_, &leftAnimation_, &lostAnimation_,
                       &activateAnimation_, &clickAnimation_, &fallFromTopAnimation_})
        if (*slot) (*slot)->destructor();
}

// `who` must be among the deleters given at construction. With an empty list nobody can delete the
// state, and the algorithm is not run.
bool StateBase::destroy(const std::string& who, int32_t index) {
    if (!isDeletingAvailable(who) || !deleting_) return false;
    return deleting_->execute(index);
}

// Without an algorithm the answer is -1, which the movement passes read as "did not move".
int32_t StateBase::moveBottom(int32_t index) {
    return movingBottom_ ? movingBottom_->execute(index) : -1;
}

int32_t StateBase::moveLeft(int32_t index) {
    return movingLeft_ ? movingLeft_->execute(index) : -1;
}

FindingAlgorithm::Result StateBase::find(int32_t index) {
    if (!finding_) return std::nullopt;
    return finding_->execute(index);
}

bool StateBase::isDeletingAvailable(const std::string& who) const {
    return std::find(deleters_.begin(), deleters_.end(), who) != deleters_.end();
}

std::shared_ptr<vexel::DisplayNode> StateBase::getImage(int32_t level) const {
    return AssetLib::getState(type_, level);
}

// Takes the first queued request of the kind out of the list, so each request is played once; a
// second one of the same kind stays for the next call.
std::optional<AnimationInfo> StateBase::getAnimationInfo(const std::string& kind) {
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const AnimationInfo& a) { return a.type == kind; });
    if (it == animations_.end()) return std::nullopt;
    AnimationInfo info = std::move(*it);
    animations_.erase(it);
    return info;
}

// Plays the queued request of the kind, or the bare parameters when none is queued; the delay
// applies only to a queued request.
void StateBase::playAnimationByType(Block& block, const std::string& kind, const nlohmann::json& params,
                                    double delay) {
    block_ = std::static_pointer_cast<Block>(block.shared_from_this());
    auto info = getAnimationInfo(kind);
    if (!info) {
        play(kind, params);
        return;
    }
    if (delay != 0) info->params["delay"] = delay;
    // Merged last, so the caller's values win over queued ones of the same name, the delay
    // included.
    if (params.is_object())
        for (auto it = params.begin(); it != params.end(); ++it) info->params[it.key()] = it.value();
    play(info->type, info->params);
}

void StateBase::play(const std::string& kind, nlohmann::json params) {
    auto block = target();
    if (!block) return;
    // The completion callback holds the block weakly: a block gone before its clip ends sends no
    // notice.
    std::weak_ptr<Block> weak = block;
    auto send = [weak](const std::string& event) {
        return [weak, event] {
            if (auto b = weak.lock())
                VexelGlobalEventDispatcher::instance().dispatchEventWith(event, false, Block::payloadOf(*b));
        };
    };
    if (!params.is_object()) params = nlohmann::json::object();
    if (kind == AnimationType::DOWN) {
        if (!downAnimation_) return;
        if (auto it = params.find("jellyMusic"); it != params.end()) {
            if (it->is_boolean() && it->get<bool>()) jellyMusic_ = true;
            // The flag is meant for this state, not for the tween, so it is taken out of the
            // parameters and kept in `jellyMusic_` until the landing.
            params.erase(it);
        }
        // The target height comes from the block's current cell, which the fall pass has already
        // changed. Integer division drops the column: on a field nine wide, index 40 is row 4, so
        // y is four cell sizes.
        params["y"] = (block->index() / Config::FIELD_SIZE) * static_cast<int32_t>(Config::CELL_SIZE);
        auto done = send(EngineEvents::MOVE_DOWN_ANIMATION_COMPLETE);
        downAnimation_->execute(
            block,
            [this, done] {
                if (jellyMusic_) {
                    SoundManager::playSound(SoundNames::JELLY_UP);
                    // Cleared after the sound, or later falls of this state would play it too.
                    jellyMusic_ = false;
                }
                // The sound comes before the notice, since the notice's handlers may start the
                // block's next move.
                done();
            },
            &params);
        return;
    }
    if (kind == AnimationType::LEFT) {
        if (leftAnimation_)
            leftAnimation_->execute(block, send(EngineEvents::MOVE_LEFT_ANIMATION_COMPLETE), &params);
        return;
    }
    if (kind == AnimationType::DELETE) {
        if (!deleteAnimation) return;
        block->redraw();
        params["state"] = type_;
        deleteAnimation->execute(
            block, [this] { onRemoveFinished(); }, &params);
        return;
    }
    // These kinds share one completion event. A kind that matches no slot, or whose slot is empty,
    // plays nothing and sends nothing.
    BlockAnimation* slot = nullptr;
    if (kind == AnimationType::ACTIVATE) slot = activateAnimation_.get();
    if (kind == AnimationType::LOST) slot = lostAnimation_.get();
    if (kind == AnimationType::CLICK) slot = clickAnimation_.get();
    if (kind == AnimationType::FALL_FROM_TOP) slot = fallFromTopAnimation_.get();
    if (slot) slot->execute(block, send(EngineEvents::ANIMATION_COMPLETE), &params);
}

// Plays the removal of a state that has been peeled off the block. The block is redrawn first, so
// what remains is visible under the clip; without a clip the redraw is all that happens.
void StateBase::playDestroyAnimation(Block& block, nlohmann::json params) {
    block_ = std::static_pointer_cast<Block>(block.shared_from_this());
    block.redraw();
    if (!deleteAnimation) return;
    if (!params.is_object()) params = nlohmann::json::object();
    params["state"] = type_;
    // The peeled state is no longer the block's: the block keeps it until the clip has ended.
    block.keepWhilePeeling(shared_from_this());
    deleteAnimation->execute(
        std::static_pointer_cast<Block>(block.shared_from_this()), [this] { onRemoveFinished(); }, &params);
}

void StateBase::onRemoveFinished() {
    auto block = target();
    // A block destroyed during the clip gets no redraw and sends no event.
    if (!block || block->destroyed) return;
    block->redraw();
    // No state is left on the block, so the peeled one was its last.
    if (!block->currentState()) block->mayPlayJelly = true;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::REMOVE_STATE_ANIM_COMPLETE, false,
                                                             nlohmann::json{{"index", block->index()}});
    block->releasePeeled(this);  // last: this state may end here
}

}  // namespace nestora
