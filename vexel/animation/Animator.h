#pragma once
// The scheduler that advances tweens, delayed calls and frame clips each frame.

#include <functional>
#include <memory>
#include <vector>

#include "vexel/animation/Animatable.h"
#include "vexel/animation/DelayedCall.h"
#include "vexel/animation/Transition.h"
#include "vexel/animation/Tween.h"

namespace vexel {

class DisplayNode;

/// Runs animatable objects on the time its owner gives it (the stage's frame for the
/// shared one); it never reads a clock. Objects added while it advances start on the next
/// advance; objects removed while it advances do not run again. Tweens and delayed calls
/// are owned; display nodes (frame clips) are held weakly.
class Animator {
public:
    Animator() = default;
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    /// The animator the stage advances.
    static Animator& shared();
    /// Replaces the shared animator by an empty one (tests start clean).
    static void resetShared();

    void add(const std::shared_ptr<Animatable>& object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;

    /// Creates a tween of a display node and adds it.
    std::shared_ptr<Tween> tween(const std::shared_ptr<DisplayNode>& target, double durationMs,
                                 Transition transition = Transition::Linear);
    /// Creates a delayed call and adds it; keep the handle to cancel it.
    std::shared_ptr<DelayedCall> delayCall(std::function<void()> fn, double delayMs);

    /// Removes the tweens acting on `target` (its delayed calls and the node itself stay).
    void removeTweens(const void* target);
    void removeTweens(const DisplayNode* target);
    bool containsTweens(const void* target) const;
    bool containsTweens(const DisplayNode* target) const;
    /// Removes everything acting on `target`: tweens, bound delayed calls, the node itself.
    void removeByTarget(const void* target);
    void removeByTarget(const DisplayNode* target);
    /// Pauses everything now scheduled on `target` (tweens keep their progress) until
    /// resume; what is added for it afterwards runs.
    void halt(const void* target);
    void halt(const DisplayNode* target);
    void resume(const void* target);
    void resume(const DisplayNode* target);
    void purge();

    void advanceTime(double ms);
    /// Total time advanced.
    double elapsedTime() const { return elapsed_; }
    /// Objects still scheduled (live ones only).
    int size() const;

private:
    struct Entry {
        std::shared_ptr<Animatable> strong;
        std::weak_ptr<Animatable> weak;
        const Animatable* raw = nullptr;
        bool paused = false;
        bool dead = false;
        std::shared_ptr<Animatable> lock() const { return strong ? strong : weak.lock(); }
    };
    template <class Pred>
    void killIf(Pred pred);
    void compact();

    std::vector<Entry> entries_;
    int depth_ = 0;
    double elapsed_ = 0;
};

}  // namespace vexel
