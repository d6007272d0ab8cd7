#pragma once
// Turns raw pointer input of the window into touch events on the stage.

#include <memory>
#include <unordered_map>
#include <vector>

#include "vexel/events/Touch.h"

namespace vexel {

class Stage;

/// Keeps the touches in progress and delivers them as TouchEvents. Input is given in stage
/// points with a touch id (any int; the mouse is one id, each finger another). A touch's
/// target is fixed when it begins: its moves and its end go to the same node wherever the
/// finger is. Hover goes to the node under the pointer; when that node changes, the one
/// left behind gets a last hover event whose touch no longer targets it.
///
/// Time comes from advanceTime (the stage's frame), never from a clock, so timestamps and
/// tap counts are exact in headless runs.
class TouchProcessor {
public:
    /// A touch beginning this soon after the previous touch ended, and this near to where
    /// it ended, continues its tap count.
    static constexpr double MultiTapTimeMs = 300;
    static constexpr double MultiTapDistance = 15;
    /// The id the window gives the mouse pointer (fingers take other ids).
    static constexpr int MouseId = 0;

    explicit TouchProcessor(Stage& stage) : stage_(stage) {}

    void touchBegan(int id, double x, double y);
    void touchMoved(int id, double x, double y);
    void touchEnded(int id, double x, double y);
    /// The pointer moved with no button pressed.
    void hover(int id, double x, double y);
    /// The pointer left the window.
    void hoverEnded(int id);
    /// The mouse wheel turned; the node under (x, y) gets a "mouseWheel" event.
    void mouseWheel(double x, double y, double delta);
    /// Ends every touch in progress where it is (focus lost, application deactivated).
    void cancelTouches();

    void advanceTime(double ms) { time_ += ms; }
    double time() const { return time_; }
    int activeTouchCount() const { return static_cast<int>(pressed_.size()); }

private:
    struct State {
        int id;
        TouchPhase phase;
        double x, y, previousX, previousY;
        int tapCount;
        double timestamp;
        std::weak_ptr<DisplayNode> target;
    };
    struct LastTap {
        double time = -1e300;
        double x = 0, y = 0;
        int count = 0;
    };

    State* findPressed(int id);
    std::shared_ptr<DisplayNode> nodeAt(double x, double y);
    int tapCountAt(double x, double y) const;
    void move(State& state, TouchPhase phase, double x, double y);
    void deliver(int changedId);

    Stage& stage_;
    double time_ = 0;
    std::vector<State> pressed_;
    std::unordered_map<int, State> hovers_;
    LastTap lastTap_;
};

}  // namespace vexel
