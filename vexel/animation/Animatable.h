#pragma once
// Something an animator advances with the passing time.

namespace vexel {

/// An object the Animator advances each frame (tweens, delayed calls, frame clips).
class Animatable {
public:
    virtual ~Animatable() = default;
    /// Moves the object on by `ms` milliseconds.
    virtual void advanceTime(double ms) = 0;
    /// True when the animator may drop the object (done, cancelled, or its target is gone).
    virtual bool isFinished() const { return false; }
    /// The object the animation acts on; removal and halting by target use it.
    virtual const void* animationTarget() const { return this; }
    /// Display nodes are held weakly: the animator never keeps one alive.
    virtual bool heldWeakly() const { return false; }
};

}  // namespace vexel
