#include "game/gameplay/states/StateBase.h"

#include <algorithm>

#include "game/AssetLib.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/blocks/Block.h"

namespace nestora {

StateBase::StateBase(std::string type, std::vector<std::string> deleters)
    : type_(std::move(type)), deleters_(std::move(deleters)) {}

bool StateBase::isDeletingAvailable(const std::string& who) const {
    return std::find(deleters_.begin(), deleters_.end(), who) != deleters_.end();
}

std::shared_ptr<vexel::DisplayNode> StateBase::getImage(int32_t level) const {
    return AssetLib::getState(type_, level);
}

void StateBase::playAnimationByType(Block&, const std::string& kind, const nlohmann::json&, double) {
    // Only the request leaves the queue: a covered block plays nothing yet.
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const AnimationInfo& a) { return a.type == kind; });
    if (it != animations_.end()) animations_.erase(it);
}

void StateBase::playDestroyAnimation(Block& block, const nlohmann::json&) {
    block.redraw();
    if (!block.currentState()) block.mayPlayJelly = true;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::REMOVE_STATE_ANIM_COMPLETE, false,
                                                             nlohmann::json{{"index", block.index()}});
}

}  // namespace nestora
