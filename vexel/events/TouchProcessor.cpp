/*
 * Turns pointer input into events by keeping one record per pressed pointer and a separate record
 * per hovering one. A press hit-tests the stage once and stores the node weakly; later moves and
 * the release update that record and are dispatched to the same node through deliver(). Hovering
 * hit-tests again on each call and compares the result with the node remembered from the call
 * before. Records are stamped with the accumulated time_, so time has to be advanced before the
 * input that belongs to it.
 */
#include "vexel/events/TouchProcessor.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "vexel/display/Stage.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {
Touch toTouch(int id, TouchPhase phase, double x, double y, double px, double py, int taps, double time,
              std::shared_ptr<DisplayNode> target) {
    Touch t;
    t.id = id;
    t.phase = phase;
    t.globalX = x;
    t.globalY = y;
    t.previousGlobalX = px;
    t.previousGlobalY = py;
    t.tapCount = taps;
    t.timestamp = time;
    t.target = std::move(target);
    return t;
}
}  // namespace

// The pointer refers into the pressed_ vector, so adding or erasing a touch can invalidate it.
// Look it up again after anything that may do so.
TouchProcessor::State* TouchProcessor::findPressed(int id) {
    auto it = std::find_if(pressed_.begin(), pressed_.end(), [id](const State& s) { return s.id == id; });
    return it == pressed_.end() ? nullptr : &*it;
}

// The shared pointer keeps the node alive while an event is dispatched to it; the result is null
// over nothing.
std::shared_ptr<DisplayNode> TouchProcessor::nodeAt(double x, double y) {
    DisplayNode* hit = stage_.hitTest(stage_.globalToLocal({x, y}));
    return hit ? hit->weak_from_this().lock() : nullptr;
}

// After a tap with count 1 ended at time 1000 on (100, 100), a touch at time 1250 on (109, 112) is
// 250 ms and 15 points away, both within the limits, and gets 2. At time 1301 it would get 1. The
// initial lastTap_ time of -1e300 makes the first touch count as 1.
int TouchProcessor::tapCountAt(double x, double y) const {
    bool soon = time_ - lastTap_.time <= MultiTapTimeMs;
    bool near = std::hypot(x - lastTap_.x, y - lastTap_.y) <= MultiTapDistance;
    return soon && near ? lastTap_.count + 1 : 1;
}

void TouchProcessor::touchBegan(int id, double x, double y) {
    if (findPressed(id)) {
        logLine("TouchProcessor: touch " + std::to_string(id) + " began twice; the second is ignored");
        return;
    }
    // The hover record stays: after the release the next hover tells the node it was over.
    pressed_.push_back(State{id, TouchPhase::Began, x, y, x, y, tapCountAt(x, y), time_, nodeAt(x, y)});
    deliver(id);
}

void TouchProcessor::move(State& state, TouchPhase phase, double x, double y) {
    state.previousX = state.x;
    state.previousY = state.y;
    state.x = x;
    state.y = y;
    state.phase = phase;
    state.timestamp = time_;
}

void TouchProcessor::touchMoved(int id, double x, double y) {
    State* state = findPressed(id);
    if (!state) return;
    move(*state, TouchPhase::Moved, x, y);
    deliver(id);
}

void TouchProcessor::touchEnded(int id, double x, double y) {
    State* state = findPressed(id);
    if (!state) return;
    move(*state, TouchPhase::Ended, x, y);
    // Recorded before delivery, and `state` is not used afterwards, because listeners run inside
    // deliver() and may change pressed_.
    lastTap_ = {time_, x, y, state->tapCount};
    deliver(id);
    // The record is removed only now, since deliver() looks it up by id to build the Ended touch.
    pressed_.erase(
        std::remove_if(pressed_.begin(), pressed_.end(), [id](const State& s) { return s.id == id; }),
        pressed_.end());
}

void TouchProcessor::deliver(int changedId) {
    State* changed = findPressed(changedId);
    if (!changed) return;
    auto target = changed->target.lock();
    if (!target) return;  // what it began on is gone
    // The touches are copied before dispatch, so the event keeps its contents even if a listener
    // starts or ends a touch.
    std::vector<Touch> touches;
    for (const State& s : pressed_) {
        TouchPhase phase = s.id == changedId ? s.phase : TouchPhase::Stationary;
        touches.push_back(toTouch(s.id, phase, s.x, s.y, s.previousX, s.previousY, s.tapCount, s.timestamp,
                                  s.target.lock()));
    }
    TouchEvent event(std::move(touches));
    target->dispatchEvent(event);
}

void TouchProcessor::hover(int id, double x, double y) {
    if (findPressed(id)) return;  // a pressed pointer moves, it does not hover
    auto target = nodeAt(x, y);
    // A first hover starts with its previous position equal to the current one, so its movement is
    // zero. Later hovers shift the old position through move().
    auto [it, fresh] = hovers_.try_emplace(id, State{id, TouchPhase::Hover, x, y, x, y, 0, time_, {}});
    State& state = it->second;
    if (!fresh) move(state, TouchPhase::Hover, x, y);
    auto left = state.target.lock();
    state.target = target;
    Touch touch = toTouch(id, TouchPhase::Hover, x, y, state.previousX, state.previousY, 0, time_, target);
    // The node left behind receives the same touch, already targeting the new node. Its own
    // getTouch() then finds nothing, while a common ancestor of both nodes still finds the touch.
    if (left && left != target) {
        TouchEvent out({touch});
        left->dispatchEvent(out);
    }
    if (target) {
        TouchEvent over({touch});
        target->dispatchEvent(over);
    }
}

void TouchProcessor::hoverEnded(int id) {
    auto it = hovers_.find(id);
    if (it == hovers_.end()) return;
    // Copied and erased before dispatch, so listeners already see the pointer as gone and a
    // repeated call does nothing.
    State state = it->second;
    hovers_.erase(it);
    if (auto left = state.target.lock()) {
        TouchEvent out(
            {toTouch(id, TouchPhase::Hover, state.x, state.y, state.x, state.y, 0, time_, nullptr)});
        left->dispatchEvent(out);
    }
}

void TouchProcessor::mouseWheel(double x, double y, double delta) {
    if (auto target = nodeAt(x, y))
        target->dispatchEventWith(EventType::MouseWheel, true,
                                  nlohmann::json{{"delta", delta}, {"x", x}, {"y", y}});
}

void TouchProcessor::cancelTouches() {
    // Iterates over a copy because touchEnded() erases from pressed_.
    std::vector<State> open = pressed_;
    for (const State& s : open) touchEnded(s.id, s.x, s.y);
}

}  // namespace vexel
