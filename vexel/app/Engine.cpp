/*
 * Joins a window, the stage and the native stage to the shared frame loop. The loop's pump brings
 * in window events and HTTP replies; its frame handler advances the stage, draws it if asked to,
 * and reports the timing. Pointer input and key presses are offered to the native stage before the
 * game gets them. The loop callbacks use this object's members, so the destructor drops them
 * before the members they reach.
 */
#include "vexel/app/Engine.h"

#include "vexel/net/HttpClient.h"
#include "vexel/platform/sdl/EventPump.h"
#include "vexel/runtime/ErrorHook.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/runtime/Stopwatch.h"

namespace vexel {

std::unique_ptr<Engine> Engine::create(const EngineOptions& options, std::string* error) {
    std::unique_ptr<Engine> engine(new Engine());
    // If opening fails, the engine is destroyed before its stages exist, which is why the
    // destructor tests them for null.
    if (!engine->open(options, error)) return nullptr;
    return engine;
}

bool Engine::open(const EngineOptions& options, std::string* error) {
    // The window comes first because both stages take their size from it and the pump is built on
    // it.
    window_ = Window::create(options.window, error);
    if (!window_) return false;
    renderEveryFrame_ = options.renderEveryFrame;
    // The window may have been fitted to the screen: its design size is the stage's.
    stage_ = std::make_shared<Stage>(window_->designWidth(), window_->designHeight());
    // Same size as the stage, so one converted pointer position serves both.
    nativeStage_ = std::make_shared<NativeStage>(window_->designWidth(), window_->designHeight());
    pump_ = std::make_unique<EventPump>(*window_);
    pump_->setSink([this](const InputEvent& e) { handleInput(e); });
    FrameLoop& loop = FrameLoop::instance();
    pumpToken_ = loop.addPump([this] {
        pump_->pump();
        // Replies complete here, also while the application is in the background.
        httpClient().poll();
    });
    frameToken_ = loop.addFrameHandler([this](double dt) { frame(dt); });
    nativeFrames_ = nativeStage_->followFrames(loop);
    // The controls capture the bare window pointer, so they must be replaced before window_ is
    // destroyed; the destructor does that.
    Window* window = window_.get();
    nativeStage_->setWindowControls({[window](PointerShape shape) { window->setPointerShape(shape); },
                                     [window](bool on) { window->setFullScreen(on); },
                                     [window] { return window->fullScreen(); }});
    // Makes ioPending() report HTTP requests that are still outstanding.
    httpWatch_ = addIoWatch([] { return httpClient().hasPending(); });
    updateViewPort();
    // Lifecycle is given the window's own size, not the design size used for the stages.
    Lifecycle::instance().setScreenSize(window_->width(), window_->height());
    return true;
}

Engine::~Engine() {
    // The subscriptions go first: their callbacks reach the pump and the stages, which are
    // destroyed below.
    pumpToken_.reset();
    frameToken_.reset();
    nativeFrames_.reset();
    httpWatch_.reset();
    // The game may keep the native stage longer than the window lives.
    if (nativeStage_) nativeStage_->setWindowControls({});
    nativeStage_.reset();
    // Nodes on the stage may hold tweens and listeners; they go with the stage.
    if (stage_) stage_->dispose();
    stage_.reset();
    // The pump was built on a reference to the window, so it has to go before it.
    pump_.reset();
    window_.reset();
}

void Engine::followWindowSize(int width, int height) {
    // A size without area is ignored, and the stages keep their last usable one.
    if (width <= 0 || height <= 0) return;
    // The stage is the window, point for point: a resize changes what the game lays out in.
    window_->setDesignSize(width, height);
    stage_->setStageSize(width, height);
    nativeStage_->setSize(width, height);
}

void Engine::updateViewPort() {
    stage_->setViewPort(window_->pointerViewPort().stageArea());
}

void Engine::handleInput(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    Lifecycle& life = Lifecycle::instance();
    guarded("input", [&] {
        switch (event.kind) {
            case Kind::PointerBegan:
            case Kind::PointerMoved:
            case Kind::PointerEnded:
            case Kind::Hover:
            case Kind::Wheel:
                routePointer(event);
                break;
            case Kind::KeyDown:
                // The native layer knows keys by SDL's names; ours calls Escape the Back key.
                if (nativeStage_->handleKey(event.key == "Back" ? "Escape" : event.key)) break;
                keys_.emit(event.key, true);
                // Key listeners hear of Back before the lifecycle does. If the native stage took
                // the key, neither is told.
                if (event.key == "Back") life.notifyBackKey();
                break;
            case Kind::KeyUp:
                // Releases are not offered to the native stage, so a listener can get a release
                // whose press was taken there.
                keys_.emit(event.key, false);
                break;
            case Kind::PointerLeft:
                pointerLeft_.emit();
                break;
            case Kind::Text:
                nativeStage_->handleText(event.text);
                break;
            case Kind::Quit:
                life.requestExit();
                break;
            case Kind::FocusLost:
            case Kind::Minimised:
                // A finger held down when the window goes away never comes up.
                stage_->touchProcessor().cancelTouches();
                life.notifyDeactivate();
                break;
            case Kind::FocusGained:
            case Kind::Restored:
                life.notifyActivate();
                break;
            case Kind::Resized:
                // The design size has to be set before updateViewPort() reads the window's view
                // port back for the stage.
                followWindowSize(event.width, event.height);
                updateViewPort();
                life.setScreenSize(event.width, event.height);
                break;
        }
    });
}

void Engine::routePointer(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    const Point at = window_->pointerViewPort().toStage(event.window);
    // The native stage gets the first say; what it takes never reaches the touch processor. It is
    // painted last, so input order matches what lies on top.
    if (nativeTookPointer(event, at)) return;
    TouchProcessor& touches = stage_->touchProcessor();
    switch (event.kind) {
        case Kind::PointerBegan:
            touches.touchBegan(event.touchId, at.x, at.y);
            break;
        case Kind::PointerMoved:
            touches.touchMoved(event.touchId, at.x, at.y);
            break;
        case Kind::PointerEnded:
            touches.touchEnded(event.touchId, at.x, at.y);
            break;
        case Kind::Hover:
            // Hovering is reported under the fixed mouse id, not the event's touch id.
            touches.hover(TouchProcessor::MouseId, at.x, at.y);
            break;
        case Kind::Wheel:
            touches.mouseWheel(at.x, at.y, event.wheelY);
            break;
        default:
            break;
    }
}

bool Engine::nativeTookPointer(const InputEvent& event, Point stagePoint) {
    // The emulated second finger is for pinching the game; the native layer has one pointer.
    if (event.touchId != 0) return false;
    NativePointerInput input;
    input.x = stagePoint.x;
    input.y = stagePoint.y;
    switch (event.kind) {
        case InputEvent::Kind::PointerBegan:
            input.kind = NativePointerKind::Down;
            break;
        case InputEvent::Kind::PointerEnded:
            input.kind = NativePointerKind::Up;
            break;
        case InputEvent::Kind::Wheel:
            input.kind = NativePointerKind::Wheel;
            input.wheel = event.wheelY;
            break;
        default:
            // Both a dragged and a hovering pointer arrive here as Move.
            input.kind = NativePointerKind::Move;
            break;
    }
    return nativeStage_->handlePointer(input);
}

void Engine::frame(double dtMs) {
    FrameTiming timing;
    // Counted up before use, so the first frame is number 1.
    timing.frame = ++frames_;
    Stopwatch watch;
    stage_->advanceTime(dtMs);
    // Covers the stage's advance alone; the native stage follows the loop through its own
    // subscription.
    timing.updateMs = watch.elapsedMs();
    // Without drawing, renderMs and rendered keep their initial values, yet the timing is still
    // emitted.
    if (renderEveryFrame_) {
        watch.restart();
        render();
        timing.renderMs = watch.elapsedMs();
        timing.rendered = true;
    }
    timing_.emit(timing);
}

void Engine::render(PixelBuffer* capture) {
    window_->renderFrame([this](Painter& painter) { paintStage(painter); }, capture);
}

void Engine::paintStage(Painter& painter) {
    // The painting order sets the layers: the background in the stage's colour, then the game,
    // then the native stage over both.
    painter.drawRect(Matrix::identity(), {0, 0, stage_->stageWidth(), stage_->stageHeight()}, nullptr,
                     stage_->color(), 1.0, BlendMode::None);
    stage_->render(painter);
    nativeStage_->render(painter);
}

bool Engine::screenshot(const std::string& path, std::string* error) {
    // Hands over the same painting function a frame uses, so a picture can be asked for even when
    // frames are not drawn.
    return window_->screenshot([this](Painter& painter) { paintStage(painter); }, path, error);
}

Subscription Engine::onFrameTiming(std::function<void(const FrameTiming&)> fn) {
    return timing_.add(std::move(fn));
}

Subscription Engine::onKey(std::function<void(const std::string&, bool)> fn) {
    return keys_.add(std::move(fn));
}

Subscription Engine::onPointerLeft(std::function<void()> fn) {
    return pointerLeft_.add(std::move(fn));
}

Subscription Engine::addIoWatch(std::function<bool()> pending) {
    return ioWatches_.add(std::move(pending));
}

bool Engine::ioPending() const {
    bool pending = false;
    ioWatches_.visit([&](const std::function<bool()>& watch) {
        // Each watch overwrites the result, so the visit has to stop at the first true; a later
        // idle watch would turn it back to false. With no watches the answer is false.
        pending = watch();
        return !pending;
    });
    return pending;
}

int Engine::run() {
    FrameLoop& loop = FrameLoop::instance();
    // Input wakes the loop early; the event stays queued for the pump.
    loop.setIdleWait([](int64_t ms) { SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)); });
    loop.run();
    // The loop is a shared instance, so the wait installed for this run is taken out again.
    loop.setIdleWait(nullptr);
    return 0;
}

}  // namespace vexel
