/*
 * Keeps the application's state and passes system notifications on to registered listeners.
 * Activation and size changes are compared with the stored state, recorded, and then announced.
 * Listeners run under guarded, so one that throws does not keep the rest from running. Activation
 * and deactivation also switch the frame loop's rate, and requestExit sets the loop's exit flag
 * after the exit listeners.
 */
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"

#include <memory>

#include <SDL_platform.h>
#include <SDL_scancode.h>
#include <sys/utsname.h>

#include "vexel/runtime/FrameLoop.h"

namespace vexel {

namespace {
std::unique_ptr<Lifecycle>& sharedLifecycle() {
    static std::unique_ptr<Lifecycle> lifecycle;
    return lifecycle;
}

void runAll(const ListenerList<void()>& list, const char* where) {
    list.visit([where](const std::function<void()>& fn) {
        guarded(where, fn);
        return true;
    });
}

DeviceDescription describeThisMachine() {
    DeviceDescription d;
    d.manufacturer = SDL_GetPlatform();
    struct utsname u {};
    if (uname(&u) == 0) {
        d.os = std::string(u.sysname) + " " + u.release;
    } else {
        // If uname fails, the platform text serves as the system text too.
        d.os = d.manufacturer;
    }
    return d;
}
}  // namespace

Lifecycle::Lifecycle(FrameLoop* loop) : loop_(loop) {}

Lifecycle& Lifecycle::instance() {
    auto& lifecycle = sharedLifecycle();
    if (!lifecycle) lifecycle = std::make_unique<Lifecycle>();
    return *lifecycle;
}

void Lifecycle::resetInstance() {
    sharedLifecycle().reset();
}

FrameLoop& Lifecycle::loop() const {
    // Looked up on each call when no loop was given, because FrameLoop::resetInstance destroys the
    // shared loop and a kept pointer would dangle.
    return loop_ ? *loop_ : FrameLoop::instance();
}

Subscription Lifecycle::onActivate(std::function<void()> fn) {
    return activate_.add(std::move(fn));
}
Subscription Lifecycle::onDeactivate(std::function<void()> fn) {
    return deactivate_.add(std::move(fn));
}
Subscription Lifecycle::onBackKey(std::function<bool()> fn) {
    return back_.add(std::move(fn));
}
Subscription Lifecycle::onResize(std::function<void(int32_t, int32_t)> fn) {
    return resize_.add(std::move(fn));
}
Subscription Lifecycle::onExit(std::function<void()> fn) {
    return exit_.add(std::move(fn));
}

void Lifecycle::notifyActivate() {
    if (active_) return;
    // Set before the listeners run, so a listener that notifies again returns at the check above
    // instead of recursing.
    active_ = true;
    loop().setFrameRate(FrameLoop::kDefaultFrameRate);
    runAll(activate_, "activate");
}

void Lifecycle::notifyDeactivate() {
    if (!active_) return;
    active_ = false;
    loop().setFrameRate(0);
    runAll(deactivate_, "deactivate");
}

bool Lifecycle::notifyBackKey() {
    bool handled = false;
    back_.visit([&handled](const std::function<bool()>& fn) {
        // When a listener throws, handled stays false and the next one is asked.
        guarded("back key", [&] { handled = fn(); });
        return !handled;
    });
    return handled;
}

bool Lifecycle::isBackKey(int32_t sdlScancode) {
    return sdlScancode == SDL_SCANCODE_ESCAPE || sdlScancode == SDL_SCANCODE_AC_BACK;
}

void Lifecycle::setScreenSize(int32_t width, int32_t height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    resize_.visit([width, height](const std::function<void(int32_t, int32_t)>& fn) {
        guarded("resize", [&] { fn(width, height); });
        return true;
    });
}

void Lifecycle::requestExit() {
    runAll(exit_, "exit");
    loop().requestExit();
}

const DeviceDescription& Lifecycle::device() const {
    // The machine is asked once, on the first call. setDevice sets the same flag, so a description
    // given earlier is not overwritten here.
    if (!deviceKnown_) {
        device_ = describeThisMachine();
        deviceKnown_ = true;
    }
    return device_;
}

void Lifecycle::setDevice(DeviceDescription description) {
    device_ = std::move(description);
    deviceKnown_ = true;
}

namespace {
const TestReset resetsLifecycle{ResetStage::Platform, &Lifecycle::resetInstance};
}  // namespace

}  // namespace vexel
