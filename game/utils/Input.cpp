/*
 * Turns pointer events from the native stage and key codes handed in by the host into static state
 * that other code can poll. The pointer handlers share one step that stores the position, while
 * the key handlers keep a set of held keys beside two sets of recent changes. Queries by key name
 * go through KeyCodes to reach the numeric codes in those sets. Releasing the button and losing
 * the pointer send the same event, so a listener that ends a drag needs a single subscription.
 */
#include "game/utils/Input.h"

#include <algorithm>
#include <cmath>

#include "game/utils/KeyCodes.h"
#include "vexel/display/DisplayNode.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
// Positions this far out are the runtime's marker of "no position", not a place.
constexpr double kNoPosition = 900000;
}  // namespace

vexel::EventDispatcher& Input::dispatcher() {
    static vexel::EventDispatcher events;
    return events;
}

void Input::initialize(std::shared_ptr<vexel::NativeStage> nativeStage, bool clearEachFrame) {
    // A null stage leaves `initialized` false, so a later call with a real stage can still attach
    // the handlers.
    if (initialized || !nativeStage) return;
    initialized = true;
    // Registered after the game's own frame handlers, so the clear comes after them.
    if (clearEachFrame)
        subscriptions_.push_back(
            vexel::FrameLoop::instance().addFrameHandler([](double) { handleEnterFrame(); }));
    using Kind = vexel::NativePointerKind;
    subscriptions_.push_back(nativeStage->addPointerHandler(
        Kind::Down, [](vexel::NativePointerEvent& e) { handleMouseDown(e.stagePoint()); }));
    subscriptions_.push_back(nativeStage->addPointerHandler(
        Kind::Up, [](vexel::NativePointerEvent& e) { handleMouseUp(e.stagePoint()); }));
    subscriptions_.push_back(nativeStage->addPointerHandler(
        Kind::Move, [](vexel::NativePointerEvent& e) { handleMouseMove(e.stagePoint()); }));
    subscriptions_.push_back(vexel::Lifecycle::instance().onDeactivate(&Input::handleDeactivate));
    // Moved last because the registrations above still use the parameter.
    stage = std::move(nativeStage);
}

bool Input::keySearch(const std::set<uint32_t>& set, const std::vector<std::string_view>& names) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
        // A name without a code counts as no match, and an empty list of names gives false.
        auto code = KeyCodes::codeOf(std::string(name));
        return code && set.count(*code) != 0;
    });
}

vexel::Point Input::mousePositionIn(const vexel::NativeElement& element) {
    return element.stageToLocal(mousePos);
}

vexel::Point Input::mousePositionIn(const vexel::DisplayNode& node) {
    return node.globalToLocal(mousePos);
}

void Input::clear() {
    keysUp.clear();
    keysPressed.clear();
}

void Input::handleKeyDown(uint32_t code) {
    // A key repeating while held counts as pressed once.
    if (keysDown.count(code)) return;
    keysPressed.insert(code);
    keysDown.insert(code);
}

void Input::handleKeyUp(uint32_t code) {
    // The code stays in keysPressed, so a tap that starts and ends between two clears still
    // answers both kp and ku, though kd is already false.
    keysUp.insert(code);
    keysDown.erase(code);
}

void Input::handleMouseEvent(vexel::Point p) {
    // A rejected position leaves the last good one in place, but the flags below are set all the
    // same.
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) < kNoPosition) {
        const double w = stage ? stage->width() : 0;
        const double h = stage ? stage->height() : 0;
        // On a stage 800 wide, x = 850 becomes 800 and x = -5 becomes 0. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp requires.
        mousePos = {std::clamp(p.x, 0.0, std::max(0.0, w)), std::clamp(p.y, 0.0, std::max(0.0, h))};
    }
    mouseTrackable = true;
    mouseDetected = true;
}

void Input::handleMouseDown(vexel::Point p) {
    mouseIsDown = true;
    handleMouseEvent(p);
}

void Input::handleMouseUp(vexel::Point p) {
    // The flag and the position are updated before the event goes out, so listeners read the state
    // after the release.
    mouseIsDown = false;
    handleMouseEvent(p);
    dispatcher().dispatchEventWith(MOUSE_UP_OR_LOST);
}

void Input::handleMouseMove(vexel::Point p) {
    handleMouseEvent(p);
}

void Input::lost() {
    mouseIsDown = false;
    dispatcher().dispatchEventWith(MOUSE_UP_OR_LOST);
    // Cleared after the dispatch, so listeners still see the earlier value during the event. The
    // next pointer event sets it again.
    mouseTrackable = false;
}

void Input::handleMouseLeave() {
    lost();
}

void Input::handleDeactivate() {
    lost();
}

void Input::handleEnterFrame() {
    clear();
}

void Input::resetForTests() {
    subscriptions_.clear();
    stage.reset();
    mousePos = {-1000, -1000};
    mouseTrackable = mouseDetected = mouseIsDown = false;
    keysDown.clear();
    keysPressed.clear();
    keysUp.clear();
    initialized = false;
    dispatcher().removeEventListeners();
}

namespace {
const vexel::TestReset resetsInput{vexel::ResetStage::Services, &Input::resetForTests};
}  // namespace

}  // namespace nestora
