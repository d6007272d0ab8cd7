/*
 * Connects a window to a tree of native elements: it routes pointer, key and text input, draws the
 * tree and tracks hover, press and focus. Each pointer input is hit-tested once into a path from
 * the deepest element upwards, and hover, press, wheel and event handlers work along that path.
 * The stage itself is left out of the path and receives events last. Keys, text and passing time
 * go to the focused element alone. Hovered, pressed and focused elements are held weakly, so these
 * records keep none alive.
 */
#include "vexel/native/NativeStage.h"

#include <algorithm>

#include "vexel/runtime/ErrorHook.h"

namespace vexel {

namespace {

bool holds(const std::vector<std::weak_ptr<NativeElement>>& list, const NativeElement* element) {
    // An expired entry locks to null and would match a null element, so callers must pass a real
    // one.
    return std::any_of(list.begin(), list.end(), [&](const auto& w) { return w.lock().get() == element; });
}

}  // namespace

NativeStage::NativeStage(double width, double height) : width_(width), height_(height) {}

void NativeStage::setSize(double width, double height) {
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
}

NativeStage::Path NativeStage::hitPath(Point stagePoint) {
    Path path;
    if (!visible || !pointerEnabled) return path;
    // The path owns its elements, so one that a handler removes from the tree stays alive until
    // the input is handled. An empty path means that no element but the stage can receive the
    // event.
    for (NativeElement* e = NativeContainer::hitTest(stagePoint); e != nullptr && e != this;
         e = e->parent()) {
        path.push_back(e->shared_from_this());
    }
    return path;
}

bool NativeStage::dispatch(const Path& path, const NativePointerInput& input, NativePointerKind kind) {
    // The kind is replaced on a copy, which lets a release be sent a second time as a click.
    NativePointerInput as = input;
    as.kind = kind;
    NativePointerEvent event(as);
    event.setTarget(path.empty() ? static_cast<NativeElement*>(this) : path.front().get());
    const Point at{input.x, input.y};
    for (const auto& element : path) {
        // Converted just before each element's handlers run, because earlier handlers may have
        // moved things.
        event.setCurrent(element.get(), element->stageToLocal(at));
        guarded("native pointer handler", [&] { element->dispatchPointer(event); });
        if (event.stopped()) return true;
    }
    event.setCurrent(this, at);
    guarded("native pointer handler", [&] { dispatchPointer(event); });
    return event.stopped();
}

bool NativeStage::handlePointer(const NativePointerInput& input) {
    if (!visible || !pointerEnabled) {
        // A release must end the press even on a hidden or disabled stage, or the pressed elements
        // would stay held. With the empty path each of them is told that the pointer is not over
        // it.
        if (input.kind == NativePointerKind::Up) finishPress({}, input);
        return false;
    }
    const Path path = hitPath({input.x, input.y});
    switch (input.kind) {
        case NativePointerKind::Down: {
            updateHover(path);
            std::shared_ptr<NativeElement> focusable;
            for (const auto& e : path) {
                if (e->acceptsFocus()) {
                    focusable = e;
                    break;
                }
            }
            // The deepest element that accepts focus gets it; a press where none does clears the
            // focus.
            setFocus(focusable);
            // Runs before the handlers, so stopping the Down event does not keep the press from
            // starting.
            startPress(path, input);
            return dispatch(path, input, NativePointerKind::Down);
        }
        case NativePointerKind::Move:
            updateHover(path);
            followPress(input);
            return dispatch(path, input, NativePointerKind::Move);
        case NativePointerKind::Up: {
            updateHover(path);
            // Up handlers run before endPress and the click, and stopping Up does not suppress the
            // click.
            const bool stopped = dispatch(path, input, NativePointerKind::Up);
            finishPress(path, input);
            return stopped;
        }
        case NativePointerKind::Wheel: {
            const bool used = wheel(path, input);
            // The dispatch stands first so that handlers see the wheel even when an element has
            // already used it; the other order would skip them.
            return dispatch(path, input, NativePointerKind::Wheel) || used;
        }
        case NativePointerKind::Click:
            return dispatch(path, input, NativePointerKind::Click);
    }
    return false;
}

// Hover belongs to the deepest element alone, so moving from a container onto its child ends the
// container's hover. The new state is stored before either element is told.
void NativeStage::updateHover(const Path& path) {
    auto now = path.empty() ? nullptr : path.front();
    auto before = hover_.lock();
    if (now == before) return;
    hover_ = now;
    if (before) guarded("native hover", [&] { before->hoverChanged(false); });
    if (now) guarded("native hover", [&] { now->hoverChanged(true); });
}

void NativeStage::startPress(const Path& path, const NativePointerInput& input) {
    // A press whose release never came ends here, off every element, so nothing stays held.
    if (pressActive_) {
        pressActive_ = false;
        pressPath_.clear();
        for (const auto& weak : std::exchange(pressed_, {})) {
            if (auto element = weak.lock()) {
                guarded("native press", [&] {
                    element->endPress(element->stageToLocal({input.x, input.y}), false);
                });
            }
        }
    }
    // Every element on the path is offered the press, not just the first taker. Those that return
    // true get the moves and the end; all are remembered for the click.
    for (const auto& element : path) {
        pressPath_.push_back(element);
        bool follows = false;
        guarded("native press", [&] {
            follows = element->beginPress(element->stageToLocal({input.x, input.y}), input.modifiers);
        });
        if (follows) pressed_.push_back(element);
    }
    pressActive_ = true;
}

void NativeStage::followPress(const NativePointerInput& input) {
    // Works on a copy, since a callback may start or end a press and so change the list.
    for (const auto& weak : std::vector(pressed_)) {
        if (auto element = weak.lock()) {
            guarded("native press", [&] { element->pressMoved(element->stageToLocal({input.x, input.y})); });
        }
    }
}

void NativeStage::finishPress(const Path& path, const NativePointerInput& input) {
    if (!pressActive_) return;
    pressActive_ = false;
    // The state is moved out before any callback, so a nested call finds no active press and
    // cannot end this one twice.
    const auto pressed = std::exchange(pressed_, {});
    const auto pressPath = std::exchange(pressPath_, {});
    for (const auto& weak : pressed) {
        auto element = weak.lock();
        if (!element) continue;
        const bool over = std::any_of(path.begin(), path.end(), [&](const auto& e) { return e == element; });
        guarded("native press", [&] { element->endPress(element->stageToLocal({input.x, input.y}), over); });
    }
    // The click goes to the deepest element that both the press and the release went through.
    auto from =
        std::find_if(path.begin(), path.end(), [&](const auto& e) { return holds(pressPath, e.get()); });
    // Checked again because a handler above may have hidden the stage.
    if (!visible) return;
    // Pressed on a button's label and released on its icon, the click starts at the button. With
    // no common element the path is empty and the stage itself receives it.
    dispatch(Path(from, path.end()), input, NativePointerKind::Click);
}

bool NativeStage::wheel(const Path& path, const NativePointerInput& input) {
    // The deepest element is asked first, so an inner scroll area whose text fits leaves the turn
    // to an outer one.
    for (const auto& element : path) {
        bool used = false;
        guarded("native wheel", [&] { used = element->wheelTurned(input.wheel); });
        if (used) return true;
    }
    return false;
}

bool NativeStage::handleKey(const std::string& key, uint32_t modifiers) {
    // Going through focus() makes a removed or hidden element give up the focus before it could
    // receive the key.
    auto target = focus();
    if (!target) return false;
    bool used = false;
    guarded("native key", [&] { used = target->keyPressed(key, modifiers); });
    return used;
}

bool NativeStage::handleText(const std::string& utf8) {
    auto target = focus();
    if (!target) return false;
    bool used = false;
    guarded("native text", [&] { used = target->textEntered(utf8); });
    return used;
}

void NativeStage::render(Painter& painter) {
    if (!visible || alpha <= 0) return;
    guarded("native render", [&] { NativeContainer::draw(painter, Matrix::identity(), alpha); });
}

void NativeStage::advanceTime(double ms) {
    if (auto target = focus()) guarded("native time", [&] { target->timePassed(ms); });
}

Subscription NativeStage::followFrames(FrameLoop& loop) {
    // The handler captures this stage, so the subscription must not outlive it.
    return loop.addFrameHandler([this](double dtMs) { advanceTime(dtMs); });
}

void NativeStage::setPointerShape(PointerShape shape) {
    pointerShape_ = shape;
    if (window_.setPointerShape) window_.setPointerShape(shape);
}

void NativeStage::setDisplayState(StageDisplayState state) {
    displayState_ = state;
    if (window_.setFullScreen) window_.setFullScreen(state == StageDisplayState::FullScreen);
}

StageDisplayState NativeStage::displayState() const {
    // The window's answer wins, as its state can change without setDisplayState; the stored value
    // serves when the window cannot report one.
    if (window_.isFullScreen)
        return window_.isFullScreen() ? StageDisplayState::FullScreen : StageDisplayState::Normal;
    return displayState_;
}

bool NativeStage::stillHere(const std::shared_ptr<NativeElement>& element) {
    return element && element->stage() == this && element->shownOnStage();
}

std::shared_ptr<NativeElement> NativeStage::focus() {
    auto current = focus_.lock();
    if (current && !stillHere(current)) {
        // Removed or hidden: it gives the focus up.
        focus_.reset();
        // The record is cleared first, so a callback that asks for the focus gets null instead of
        // coming back here.
        current->focusChanged(false);
        current.reset();
    }
    return current;
}

void NativeStage::setFocus(const std::shared_ptr<NativeElement>& element) {
    // An element that refuses focus, is hidden or is on another stage counts as null, so the
    // present focus is cleared.
    auto next = element && element->acceptsFocus() && stillHere(element) ? element : nullptr;
    auto before = focus_.lock();
    if (before == next) return;
    focus_ = next;
    if (before) before->focusChanged(false);
    if (next) next->focusChanged(true);
}

}  // namespace vexel
