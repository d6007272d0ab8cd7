#pragma once
// The common base of the booster effect clips: named segments, cues after the drawing, part movies.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/gui/game/BaseVexelGameElement.h"

namespace vexel {
class FrameClip;
}

namespace nestora {

class Block;

/// One booster effect clip as the animation controller drives it: it plays its show segment
/// from construction, then either its action (cues run the middle callback, the end of the
/// segment the finish callback) or its cancel, after which it releases itself. A segment is
/// named by its start and stop labels; a cue at frame N runs in the tick that has just drawn
/// frame N - 1. The part movies a clip starts are stopped when it is released.
class BoosterEffectClip : public ElementIngame {
public:
    using Callback = std::function<void()>;
    using MiddleCallback = std::function<void(std::optional<double>)>;

    /// How the layout key is looked up: with the orientation suffix, or exactly as written.
    enum class Key { Oriented, Exact };

    BoosterEffectClip(std::string className, const std::string& key, Key lookup, bool loops = false);
    ~BoosterEffectClip() override;

    const std::string& className() const { return className_; }
    /// Starts the action segment; the clip's Part says when each callback runs.
    virtual void action(Callback finish, MiddleCallback middle) = 0;
    /// Plays the cancel segment; `then` runs at its end, then the clip releases itself.
    virtual void disappear(Callback then = nullptr) = 0;
    /// The target block, for the clips that follow one (others ignore it).
    virtual void changeBlock(const std::shared_ptr<Block>&) {}
    /// The draw, then the cues (`afterDraw`); smart cleaning first while it is on.
    void tick() override;
    void destructor() override;
    /// Takes the clip off its parent and releases it.
    void release();

    /// The frame a label names (0 when the layout lacks it).
    int32_t labelFrame(const std::string& label) const;
    /// True from `action` on.
    bool acting() const { return acting_; }

protected:
    /// Plays from `start` to `stop`, holding there; `onEnd` runs in the tick that draws `stop`.
    void playSegment(const std::string& start, const std::string& stop, Callback onEnd = nullptr);
    /// Plays `start` to `stop`, then cycles `loop` to `repeat` until the next request.
    void playCycling(const std::string& start, const std::string& stop, const std::string& loop,
                     const std::string& repeat);
    /// Runs after every drawn frame of a clip still alive; `curFrame()` is the advanced counter.
    virtual void afterDraw() {}
    /// The segment's end after a cancel: the callback, then the release.
    void endCancel(Callback then);
    /// Starts a part's movie on the animation scheduler once and remembers it.
    void startMovie(const std::shared_ptr<vexel::FrameClip>& movie);
    /// Starts the part's object when it is a visible movie of more than one frame.
    void startPartMovie(const std::string& partName);
    /// The part's object cast to a kind (null when missing or of another kind).
    template <class T>
    std::shared_ptr<T> partObject(const std::string& partName) const {
        auto holder = part(partName);
        return holder ? std::dynamic_pointer_cast<T>(holder->object()) : nullptr;
    }
    /// Sets a part's holder and object visible or hidden.
    void setPartVisible(const std::string& partName, bool visible);
    /// Runs a callback once: it is cleared before it runs.
    static void runOnce(Callback& callback);
    /// Keeps the action's callbacks and marks the clip as acting.
    void beginAction(Callback finish, MiddleCallback middle);
    /// Runs the middle callback once, without argument.
    void runMiddleOnce();
    /// Stores the cancel callback and plays the cancel segment, releasing at its end.
    void playCancel(const std::string& start, const std::string& stop, Callback then);
    /// The target's colour in capitals ("" when it has none).
    static std::string colorOf(const std::shared_ptr<Block>& block);
    /// The target's colour list (none when it has none).
    static std::optional<std::vector<std::string>> colorsOf(const std::shared_ptr<Block>& block);

    Callback onActionComplete_;
    MiddleCallback onReadyToContinue_;
    Callback onDisappearComplete_;
    bool acting_ = false;
    std::vector<std::shared_ptr<vexel::FrameClip>> arrAnimated_;

private:
    std::string className_;
    bool released_ = false;
};

}  // namespace nestora
