#pragma once
// The base block animation strategy: a linear tween of named properties.

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "vexel/animation/Tween.h"
#include "vexel/display/DisplayNode.h"

namespace nestora {

class Block;

/// Tweens the numeric keys of `props` on the target over `time` seconds ("delay" delays the
/// start; control keys are not properties). Each run replaces the previous run's tween.
class AnimationAlgorithm {
public:
    using Target = std::shared_ptr<vexel::DisplayNode>;
    virtual ~AnimationAlgorithm();

    /// Null `props`: nothing runs and `onComplete` is never called.
    virtual void execute(const Target& target, double time, const nlohmann::json* props,
                         std::function<void()> onComplete, bool keepLastTween = false);
    /// Cancels the current run without its completion.
    virtual void stop();
    /// Cancels the block's remembered last tween and forgets it.
    static void removeLastTween(Block& block);

protected:
    /// Starts a tween; `done` runs at its end.
    void runTween(const Target& target, double time, const nlohmann::json& props, std::function<void()> done,
                  vexel::Transition transition = vexel::Transition::Linear);
    static bool isControlKey(const std::string& key);

    std::function<void()> onComplete_;
    std::shared_ptr<vexel::Tween> tween_;
};

}  // namespace nestora
