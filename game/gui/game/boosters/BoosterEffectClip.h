#pragma once
// The common stand-in of the booster effect clips until their art and particles are built.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class Block;

/// One booster effect clip as the animation controller drives it: it shows the booster's
/// picture while armed, and its action runs `ACTION_FRAMES` frames on the display frame,
/// calling the middle callback at its cue frames and the finish callback at its end (or at a
/// pre-finish frame). A cancel takes the clip away at once without calling anything. The
/// real clips (art, particles, segment labels) replace the subclasses' files.
class BoosterEffectClip : public vexel::DisplayGroup {
public:
    using Callback = std::function<void()>;
    using MiddleCallback = std::function<void(std::optional<double>)>;
    static constexpr int32_t ACTION_FRAMES = 100;

    /// The booster whose picture is shown ("" for none), and the class name it stands for.
    BoosterEffectClip(std::string className, const std::string& boosterType);
    ~BoosterEffectClip() override;

    const std::string& className() const { return className_; }
    /// Starts the action; a second call changes nothing.
    void action(Callback finish, MiddleCallback middle, Callback preFinish = nullptr);
    /// Plays the cancel (at once) and removes the clip; `then` runs when it is gone.
    void disappear(Callback then = nullptr);
    /// Releases the listeners; the clip can then be disposed.
    virtual void destructor();
    /// Disposal also drops the callbacks, which may hold the clip's controller.
    void dispose() override;
    /// The target block, for the clips that follow one (others ignore it).
    virtual void changeBlock(const std::shared_ptr<Block>& block) { target_ = block; }
    std::shared_ptr<Block> target() const { return target_.lock(); }
    bool acting() const { return acting_; }
    /// Frames drawn since the action began.
    int32_t actionFrame() const { return frame_; }

protected:
    /// The middle cues: a frame and the argument reported there (none for a plain cue).
    struct Cue {
        int32_t frame;
        std::optional<double> argument;
    };
    virtual std::vector<Cue> cues() const { return {}; }
    /// A frame whose tick runs the finish callback before the end; 0 for the end itself.
    virtual int32_t preFinishFrame() const { return 0; }
    /// Reports progress on every tick of the action (the rainbow).
    virtual bool reportsEveryTick() const { return false; }
    /// Runs in the last tick, before the finish callback.
    virtual void beforeFinish() {}

private:
    void onFrame();

    std::string className_;
    std::weak_ptr<Block> target_;
    Callback finish_;
    MiddleCallback middle_;
    Callback preFinish_;
    bool acting_ = false;
    int32_t frame_ = 0;
    vexel::Subscription frames_;
};

}  // namespace nestora
