/*
 * Steps through a list of textures by elapsed milliseconds. time_ is the position in the round,
 * and current_ follows from it by summing frame durations. advanceTime moves the clock, shows a
 * new frame when needed and reports the end.
 */
#include "vexel/display/FrameClip.h"

#include <algorithm>
#include <cmath>

#include "vexel/events/EventType.h"

namespace vexel {

// The base copies the first texture before the body moves the textures out of the list.
FrameClip::FrameClip(std::vector<std::shared_ptr<Texture>> frames, double fps)
    : ImageNode(frames.empty() ? nullptr : frames.front()), fps_(fps > 0 ? fps : 12) {
    for (auto& texture : frames) frames_.push_back(Frame{std::move(texture), -1});
}

// time_ stays in milliseconds, so the same position may fall on another frame at the next advance.
void FrameClip::setFps(double fps) {
    if (fps > 0) fps_ = fps;
}

double FrameClip::frameDuration(int frame) const {
    if (frame < 0 || frame >= numFrames()) return 0;
    double own = frames_[static_cast<size_t>(frame)].duration;
    return own >= 0 ? own : 1000.0 / fps_;
}

void FrameClip::setFrameDuration(int frame, double ms) {
    if (frame < 0 || frame >= numFrames()) return;
    frames_[static_cast<size_t>(frame)].duration = ms;
}

void FrameClip::addFrame(std::shared_ptr<Texture> texture, double durationMs) {
    frames_.push_back(Frame{std::move(texture), durationMs});
    // The first frame of an empty clip also sets the size; later frames keep the rectangle.
    if (frames_.size() == 1) {
        show(0);
        readjustSize();
    }
}

std::shared_ptr<Texture> FrameClip::frameTexture(int frame) const {
    if (frame < 0 || frame >= numFrames()) return nullptr;
    return frames_[static_cast<size_t>(frame)].texture;
}

double FrameClip::totalTime() const {
    double total = 0;
    for (int i = 0; i < numFrames(); ++i) total += frameDuration(i);
    return total;
}

bool FrameClip::isComplete() const {
    return !loop_ && !frames_.empty() && time_ >= totalTime();
}

void FrameClip::setCurrentFrame(int frame) {
    if (frames_.empty()) return;
    frame = std::clamp(frame, 0, numFrames() - 1);
    time_ = 0;
    for (int i = 0; i < frame; ++i) time_ += frameDuration(i);
    show(frame);
}

void FrameClip::play() {
    if (isComplete()) setCurrentFrame(0);
    playing_ = true;
}

void FrameClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

// A frame covers its start but not its end: with 100 ms frames, time 100 gives frame 1. A frame of
// 0 ms is passed over. At or beyond the total the last frame is returned.
int FrameClip::frameAt(double time) const {
    double start = 0;
    for (int i = 0; i < numFrames(); ++i) {
        start += frameDuration(i);
        if (time < start) return i;
    }
    return numFrames() - 1;
}

void FrameClip::show(int frame) {
    current_ = frame;
    setTexture(frames_[static_cast<size_t>(frame)].texture);
}

void FrameClip::advanceTime(double ms) {
    if (!playing_ || ms <= 0 || frames_.empty() || isComplete()) return;
    double total = totalTime();
    time_ += ms;
    bool passedEnd = time_ >= total;
    // Looping keeps the remainder: 260 ms in a 250 ms round continues at 10. Otherwise the time
    // stops exactly at the total, which isComplete tests.
    if (passedEnd) time_ = loop_ && total > 0 ? std::fmod(time_, total) : total;
    int frame = frameAt(time_);
    if (frame != current_) show(frame);
    // Sent last, when time and frame are settled, so a listener can restart the clip. A step
    // spanning several rounds sends one event.
    if (passedEnd) dispatchEventWith(EventType::Complete);
}

}  // namespace vexel
