#pragma once
// The common life of the booster particle effects: one step per display frame while driven,
// and the end of life when the effect leaves the stage.

#include <functional>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// A display container whose origin is the effect's centre. It may run a per-frame step
/// (`runEveryFrame`), and once `watchStageExit` has registered the end-of-life rule, leaving
/// the stage (itself or any container above it) calls `destroy`. Destroying happens once.
class ParticleEffect : public vexel::DisplayGroup {
public:
    /// The end of life: stops the step and the rule, then subclasses release their particles.
    virtual void destroy();
    bool isDestroyed() const { return destroyed_; }

protected:
    /// Registers the end-of-life rule (again: nothing changes).
    void watchStageExit();
    void dropStageExit();
    bool watchesStageExit() const { return stageExit_.active(); }

    /// Runs `step` once per display frame while the effect is on the stage; replaces an earlier one.
    void runEveryFrame(std::function<void()> step);
    void stopEveryFrame();
    /// The `selfAnimated` switch: on runs `step` every frame, off stops it; the state it is
    /// already in changes nothing, and a destroyed effect stays still.
    void switchEveryFrame(bool on, std::function<void()> step);
    bool runsEveryFrame() const { return frames_.active(); }

    /// Marks the effect destroyed; false when it already was (the caller stops there).
    bool beginDestroy();
    /// Removes every remaining child and releases it.
    void releaseChildren();
    /// Takes the effect from its parent when it has one, then releases it.
    void releaseSelf(bool leaveParent = true);

private:
    bool destroyed_ = false;
    vexel::Subscription stageExit_;
    vexel::Subscription frames_;
};

}  // namespace nestora
