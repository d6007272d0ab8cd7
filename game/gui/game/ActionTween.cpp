/*
 * Runs a named animation strategy on behalf of a display wrapper. The name fixes the strategy at
 * construction, setParams stores the duration, parameters and target, and execute hands all three
 * over with a callback that turns completion into an event. Call setParams before execute;
 * otherwise the strategy gets a NaN duration and a null target.
 */
#include "game/gui/game/ActionTween.h"

#include "game/events/EngineEvents.h"
#include "game/gameplay/algorithms/Animation/BoxDeleteAnimation.h"
#include "game/gameplay/algorithms/Animation/JellyAnimation.h"
#include "game/gameplay/algorithms/Animation/LostAnimation.h"
#include "game/gameplay/algorithms/Animation/NestlingFallAnimation.h"
#include "game/gameplay/algorithms/Animation/UpFieldAnimation.h"
#include "game/gameplay/algorithms/Animation/UsualDeleteAnimation.h"
#include "game/gameplay/algorithms/Animation/UsualLostAnimation.h"

namespace nestora {

namespace {
std::unique_ptr<AnimationAlgorithm> strategyFor(const std::string& name) {
    if (name == ActionTween::BOX_DELETE_ANIMATION) return std::make_unique<BoxDeleteAnimation>();
    if (name == ActionTween::USUAL_DELETE_ANIMATION) return std::make_unique<UsualDeleteAnimation>();
    // These four names share the base algorithm and the name is not passed on, so only the
    // parameters can make their motions differ.
    if (name == ActionTween::USUAL_DOWN_ANIMATION || name == ActionTween::USUAL_LEFT_ANIMATION ||
        name == ActionTween::NESTLING_CREATE_ANIMATION || name == ActionTween::USUAL_FALL_FROM_TOP_ANIMATION)
        return std::make_unique<AnimationAlgorithm>();
    if (name == ActionTween::NESTLING_FALL_ANIMATION) return std::make_unique<NestlingFallAnimation>();
    if (name == ActionTween::USUAL_LOST_ANIMATION) return std::make_unique<UsualLostAnimation>();
    if (name == ActionTween::LOST_ANIMATION) return std::make_unique<LostAnimation>();
    if (name == ActionTween::JELLY_ANIMATION) return std::make_unique<JellyAnimation>();
    if (name == ActionTween::UP_FIELD_ANIMATION) return std::make_unique<UpFieldAnimation>();
    return nullptr;
}
}  // namespace

ActionTween::ActionTween(const std::string& name) : strategy_(strategyFor(name)) {
    setName(name);
}

// Stops the strategy before the members it was given, such as the parameters, are destroyed.
ActionTween::~ActionTween() {
    destructor();
}

// Given {"time": 0.5, "block": 3, "x": 10}, this keeps a duration of 0.5 and the parameters {"x":
// 10}. A missing or non-numeric time leaves the earlier duration in force. A value that is not an
// object becomes an empty one, in the caller's variable too.
void ActionTween::setParams(nlohmann::json& params, std::shared_ptr<vexel::DisplayNode> target) {
    if (!params.is_object()) params = nlohmann::json::object();
    if (auto it = params.find("time"); it != params.end()) {
        if (it->is_number()) duration_ = it->get<double>();
        params.erase(it);
    }
    params.erase("block");
    target_ = target;
    params_ = params;
}

// The strategy receives a pointer to the stored parameters, not a copy. The target is held weakly,
// so it arrives as null if it has been freed since setParams. The callback holds the wrapper
// weakly too, so a late completion cannot revive it.
void ActionTween::execute() {
    if (!strategy_) return;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    strategy_->execute(target_.lock(), duration_, &params_, [weak] {
        if (auto self = weak.lock()) self->dispatchEventWith(EngineEvents::FINISH_ANIMATION);
    });
}

void ActionTween::destructor() {
    if (strategy_) strategy_->stop();
}

}  // namespace nestora
