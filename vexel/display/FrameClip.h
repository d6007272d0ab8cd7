#pragma once
// An image that plays a sequence of textures.

#include <memory>
#include <vector>

#include "vexel/animation/Animatable.h"
#include "vexel/display/ImageNode.h"

namespace vexel {

/// A frame-sequence clip. It plays once it is added to an animator (Animator::add) and
/// played; each frame lasts 1000 / fps ms unless given its own duration. Passing the last
/// frame dispatches "complete" (every round when looping; once, then it stays on the last
/// frame, when not). The animator holds it weakly.
class FrameClip : public ImageNode, public Animatable {
public:
    /// `frames` must not be empty for the clip to show anything; fps <= 0 is taken as 12.
    explicit FrameClip(std::vector<std::shared_ptr<Texture>> frames, double fps = 12);

    int numFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    /// Shows a frame (clamped to the range) and continues from its start.
    void setCurrentFrame(int frame);

    double fps() const { return fps_; }
    /// Sets the duration of every frame that has no duration of its own.
    void setFps(double fps);
    double frameDuration(int frame) const;
    /// Gives one frame its own duration in ms (< 0: back to the clip's fps).
    void setFrameDuration(int frame, double ms);
    void addFrame(std::shared_ptr<Texture> texture, double durationMs = -1);
    std::shared_ptr<Texture> frameTexture(int frame) const;
    /// Time of one whole round in ms.
    double totalTime() const;
    /// Time into the round in ms.
    double currentTime() const { return time_; }

    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    /// Plays on (from the start when a clip that does not loop has reached its end).
    void play();
    /// Stops where it is.
    void pause() { playing_ = false; }
    /// Stops and goes back to the first frame.
    void stop();
    bool isPlaying() const { return playing_ && !isComplete(); }
    /// A clip that does not loop has reached its end.
    bool isComplete() const;

    void advanceTime(double ms) override;
    const void* animationTarget() const override { return static_cast<const DisplayNode*>(this); }
    bool heldWeakly() const override { return true; }

private:
    struct Frame {
        std::shared_ptr<Texture> texture;
        double duration;  // < 0: from the fps
    };
    int frameAt(double time) const;
    void show(int frame);

    std::vector<Frame> frames_;
    double fps_;
    double time_ = 0;
    int current_ = 0;
    bool loop_ = true;
    bool playing_ = true;
};

}  // namespace vexel
