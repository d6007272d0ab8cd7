#pragma once
// The on-screen effect of one booster: its clip, its placement and its action or cancel.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"

namespace vexel {
class DisplayNode;
}

namespace nestora {

class Block;
class BoosterEffectClip;
class KeyFx;
class KistochkaAnimated;

/// Picks the effect clip of a booster type, places it (over the target cell, over the target
/// column on the stage for the clouds, in the field's middle for the step cancel), follows the
/// cursor and the field's scroll, then plays either the action, whose cues run the middle and
/// finish callbacks, or the cancel. The finish callback runs at most once; the clips are
/// released after it. A controller of no type places nothing (the key and brush copies).
class BoosterAnimation : public std::enable_shared_from_this<BoosterAnimation> {
public:
    using Callback = std::function<void()>;
    /// A middle report: without an argument for a plain cue, with one for progress reports.
    using MiddleCallback = std::function<void(std::optional<double>)>;
    static inline const std::string MIDL = "MIDL";

    /// What the controller is built from: the target block, the finish callback and, for the
    /// brush, a whole-number point of the field container.
    struct Params {
        std::shared_ptr<Block> target;
        Callback calback;
        int32_t x = 0;
        int32_t y = 0;
    };

    BoosterAnimation(std::optional<std::string> type, Params params, bool isAuto = true);
    ~BoosterAnimation();
    BoosterAnimation(const BoosterAnimation&) = delete;
    BoosterAnimation& operator=(const BoosterAnimation&) = delete;

    /// Starts the action; ignored once the action or the cancel began.
    void doActionAnimation(MiddleCallback middle, Callback finish);
    /// Plays the cancel on every clip; no callback runs. Ignored once finishing.
    void doCancelAnimation(Callback callback = nullptr);
    /// Releases the clips at once, without a segment or a callback.
    void destroy();

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double value);
    void setY(double value);
    void fieldCoordYChanged(double offset);
    /// The nine-row list of a column for the primary cloud (which 0) or the second one.
    void setDestroyableIndexes(const std::vector<std::shared_ptr<Block>>& rows, int32_t which = 0);
    void updateTargetBlock(const std::shared_ptr<Block>& block);
    /// A key copy's clip at a point of the field container.
    std::shared_ptr<KeyFx> KeyAnimationFX(int32_t x, int32_t y, Callback callback);
    /// A brush copy's clip at a point of the field container.
    std::shared_ptr<KistochkaAnimated> NippesAnimation(int32_t x, int32_t y, Callback callback);
    /// Attaches a clip that reports its end ("finishAnimation") and, in the mode "MIDL", its
    /// middle ("midlAnimation") by events; it goes into the field's block container.
    void init(const std::shared_ptr<vexel::DisplayNode>& clip, Callback callback,
              const std::string& mode = "finish");

    std::shared_ptr<vexel::DisplayNode> displayObject() const;
    std::shared_ptr<vexel::DisplayNode> displayObject2() const;
    bool almostDead() const { return almostDead_; }
    const std::optional<std::string>& type() const { return bosterType_; }
    std::optional<vexel::Point> initPoint() const { return initPoint_; }

private:
    bool isCloud() const;
    void createTargetClip(const std::shared_ptr<Block>& target);
    void createClouds(const std::shared_ptr<Block>& target);
    void placeInLayer(const std::shared_ptr<BoosterEffectClip>& clip, vexel::Point fieldPoint);
    void placeStepCancel();
    void middlePath(std::optional<double> argument);
    void finishOnce();
    void finishPath();
    void releaseClips();

    Callback callback_;
    MiddleCallback callbackPreFinish_;
    std::shared_ptr<vexel::DisplayNode> animation_;
    std::shared_ptr<vexel::DisplayNode> animation2_;
    std::optional<std::string> bosterType_;
    double x_ = 0;
    double y_ = 0;
    bool almostDead_ = false;
    bool isOnStage_ = false;
    std::optional<vexel::Point> initPoint_;
    std::vector<vexel::Subscription> clipEvents_;
};

}  // namespace nestora
