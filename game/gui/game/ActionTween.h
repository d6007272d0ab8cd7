#pragma once
// A block animation made of one animation strategy.

#include <limits>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gameplay/algorithms/Animation/AnimationAlgorithm.h"
#include "game/gui/game/IAnimationDestructing.h"
#include "game/gui/game/IAnimationExecuting.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// Runs the strategy its name stands for on a target and sends "finishAnimation" on itself
/// when the strategy completes. A name outside the table gives a wrapper that does nothing.
class ActionTween : public vexel::DisplayGroup, public IAnimationExecuting, public IAnimationDestructing {
public:
    static inline const std::string BOX_DELETE_ANIMATION = "BoxDeleteAnimation";
    static inline const std::string USUAL_DELETE_ANIMATION = "UsualDeleteAnimation";
    static inline const std::string USUAL_DOWN_ANIMATION = "UsualDownAnimation";
    static inline const std::string USUAL_LEFT_ANIMATION = "UsualLeftAnimation";
    static inline const std::string NESTLING_CREATE_ANIMATION = "NestlingCreateAnimation";
    static inline const std::string USUAL_FALL_FROM_TOP_ANIMATION = "UsualFallFromTopAnimation";
    static inline const std::string NESTLING_FALL_ANIMATION = "NestlingFallAnimation";
    static inline const std::string USUAL_LOST_ANIMATION = "UsualLostAnimation";
    static inline const std::string LOST_ANIMATION = "lostAnimation";
    static inline const std::string JELLY_ANIMATION = "jellyAnimation";
    static inline const std::string UP_FIELD_ANIMATION = "UpFieldAnimation";

    explicit ActionTween(const std::string& name);
    ~ActionTween() override;

    /// Takes "time" (the duration) out of the parameters; what remains are the run's targets
    /// and control keys. The caller's object loses the key.
    void setParams(nlohmann::json& params, std::shared_ptr<vexel::DisplayNode> target);
    void execute() override;
    void destructor() override;

    AnimationAlgorithm* strategy() const { return strategy_.get(); }
    double duration() const { return duration_; }
    const nlohmann::json& params() const { return params_; }
    std::shared_ptr<vexel::DisplayNode> target() const { return target_.lock(); }

private:
    std::unique_ptr<AnimationAlgorithm> strategy_;
    nlohmann::json params_ = nlohmann::json::object();
    double duration_ = std::numeric_limits<double>::quiet_NaN();
    std::weak_ptr<vexel::DisplayNode> target_;
};

}  // namespace nestora
