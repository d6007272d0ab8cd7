#pragma once
// Animates numeric properties from their current values to end values over a time.

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "vexel/runtime/LiveCount.h"

#include "vexel/animation/Animatable.h"
#include "vexel/animation/Transition.h"

namespace vexel {

class DisplayNode;

/// A property animation. Display node properties are named ("x", "y", "scaleX", "scaleY",
/// "scale", "rotation", "alpha", "width", "height", "pivotX", "pivotY"); any other value
/// animates through a getter/setter pair. Start values are read when the tween starts
/// (after its delay).
///
/// The target is held weakly: once it is gone the tween stops without calling anything and
/// the animator drops it. Repeat count 1 (the default) runs once, 0 repeats for ever;
/// with reverse, every second run goes back.
class Tween : public Animatable {
public:
    /// A tween of a display node's properties.
    static std::shared_ptr<Tween> create(const std::shared_ptr<DisplayNode>& target, double durationMs,
                                         Transition transition = Transition::Linear);
    /// A tween of custom values that lives as long as `lifetime` (an empty pointer: unbound).
    static std::shared_ptr<Tween> create(const std::weak_ptr<void>& lifetime, double durationMs,
                                         Transition transition = Transition::Linear);

    /// Animates a display property by name (unknown names are logged and ignored).
    Tween& animate(const std::string& property, double endValue);
    /// Animates any value through its getter and setter.
    Tween& animate(std::function<double()> getter, std::function<void(double)> setter, double endValue);
    Tween& moveTo(double x, double y);
    Tween& scaleTo(double scale);
    Tween& fadeTo(double alpha);

    Tween& setDelay(double ms);
    Tween& setRepeatCount(int count);
    Tween& setReverse(bool reverse);
    Tween& setRepeatDelay(double ms);
    /// Time runs this many times faster (may change while the tween runs).
    Tween& setSpeed(double speed);
    Tween& setTransition(Transition transition);

    Tween& onStart(std::function<void()> fn);
    Tween& onUpdate(std::function<void()> fn);
    Tween& onRepeat(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);

    double duration() const { return duration_; }
    double delay() const { return delay_; }
    double speed() const { return speed_; }
    /// Time into the current run (0 while waiting for the delay).
    double currentTime() const { return time_; }
    /// 0..1 through the current run.
    double progress() const { return duration_ > 0 ? time_ / duration_ : (started_ ? 1 : 0); }
    bool isComplete() const { return complete_; }

    void advanceTime(double ms) override;
    bool isFinished() const override { return complete_ || targetGone(); }
    const void* animationTarget() const override { return targetKey_; }

    /// Tweens alive now (tests check that none is left).
    static std::int64_t liveCount() { return LiveCount<Tween>::now(); }

private:
    LiveCount<Tween> counted_;
    enum class Property {
        Custom,
        X,
        Y,
        ScaleX,
        ScaleY,
        Scale,
        Rotation,
        Alpha,
        Width,
        Height,
        PivotX,
        PivotY
    };
    struct Channel {
        Property property;
        std::function<double()> get;
        std::function<void(double)> set;
        double start = 0;
        double end = 0;
    };

    Tween(std::weak_ptr<void> lifetime, bool bound, const void* key, DisplayNode* node, double durationMs,
          Transition transition);
    bool targetGone() const { return bound_ && lifetime_.expired(); }
    double read(const Channel& channel) const;
    void write(const Channel& channel, double value) const;
    void begin();
    void apply(double ratio);
    void endRun();

    std::weak_ptr<void> lifetime_;
    bool bound_;
    const void* targetKey_;
    DisplayNode* node_;  // valid while lifetime_ is
    double duration_;
    Transition transition_;
    std::vector<Channel> channels_;
    double delay_ = 0;
    double repeatDelay_ = 0;
    double speed_ = 1;
    int repeatCount_ = 1;
    bool reverse_ = false;
    double waiting_ = 0;
    double time_ = 0;
    int runsDone_ = 0;
    bool backwards_ = false;
    bool started_ = false;
    bool complete_ = false;
    std::function<void()> onStart_, onUpdate_, onRepeat_, onComplete_;
};

}  // namespace vexel
