/*
 * Plays a script's steps against a live engine: time steps drive the shared frame loop, and input
 * steps become InputEvents handed to Engine::handleInput. Work in flight gets real time to move on
 * between frames, and the HTTP activity count decides when waiting is no longer worthwhile.
 * Lookups by name search the native stage before the display list, and the points they give are in
 * window coordinates, ready for the pointer steps.
 */
#include "vexel/app/EngineScriptHost.h"

#include <algorithm>
#include <thread>

#include "vexel/headless/ScriptRunner.h"
#include "vexel/native/NativeContainer.h"
#include "vexel/native/NativeStage.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/runtime/Stopwatch.h"

namespace vexel {

namespace {
// Searches depth first, a node before its children, so the first match in drawing order wins. A
// hidden node, or an untouchable one when touches matter, cuts off its whole subtree even if a
// child would pass by itself.
DisplayNode* findBelow(DisplayNode& node, const std::string& name, bool touchable) {
    if (!node.visible() || node.alpha() <= 0) return nullptr;
    if (touchable && !node.touchable()) return nullptr;
    if (node.name() == name) return &node;
    if (auto* group = dynamic_cast<DisplayGroup*>(&node)) {
        for (const auto& child : group->children())
            if (DisplayNode* found = findBelow(*child, name, touchable)) return found;
    }
    return nullptr;
}
// The top-most element of that name on the native stage (it stands above the display list).
NativeElement* findNativeBelow(NativeElement& element, const std::string& name) {
    if (!element.visible || element.alpha <= 0 || !element.pointerEnabled) return nullptr;
    if (auto* container = dynamic_cast<NativeContainer*>(&element)) {
        // Goes from the last child to the first and tries them before the element itself. The
        // decrement inside the test lets the unsigned index end at 0 without wrapping: three
        // children give 2, 1, 0.
        for (size_t i = container->numChildren(); i-- > 0;)
            if (NativeElement* found = findNativeBelow(*container->childAt(i), name)) return found;
    }
    return element.name == name && !element.isStage() ? &element : nullptr;
}
}  // namespace

DisplayNode* findShownNode(DisplayNode& root, const std::string& name, bool touchable) {
    return findBelow(root, name, touchable);
}

EngineScriptHost::EngineScriptHost(Engine& engine) : engine_(engine) {
    logToken_ = addLogObserver([this](const std::string& line) {
        lines_.push_back(line);
        if (logFile_.is_open()) logFile_ << line << '\n' << std::flush;
    });
}

void EngineScriptHost::writeLogTo(const std::filesystem::path& file) {
    // An error from creating the folders is not looked at here; it shows when the file does not
    // open.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    logFile_.open(file, std::ios::out | std::ios::trunc);
    if (!logFile_) {
        logLine("script: cannot write the log to " + file.string());
        return;
    }
    for (const std::string& line : lines_) logFile_ << line << '\n';
    logFile_.flush();
}

// Work in flight is waited for frame by frame, as `frames` does, so that game time stands for real
// time to a transfer: a "wait" must not outrun a download that is still coming.
void EngineScriptHost::advanceMs(int64_t ms) {
    FrameLoop& loop = FrameLoop::instance();
    // At 30 frames a second this is 1000 / 30 + 1 = 34 ms, rounded up so that one step covers a
    // whole frame period. A wait of 100 ms with work in flight throughout goes as 34, 34 and 32.
    constexpr int64_t kFrameMs = 1000 / ScriptRunner::kFramesPerSecond + 1;
    while (ms > 0 && engine_.ioPending() && !stillQuiet()) {
        waitForIo();
        const int64_t step = std::min(ms, kFrameMs);
        loop.advance(step);
        ms -= step;
    }
    // Takes the rest in one go once nothing is in flight or the work is quiet; after a stretch
    // waited for to its end, the rest is 0.
    loop.advance(ms);
}

void EngineScriptHost::advanceFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        // Waits between frames but not before the first, so 5 frames make at most 4 waits.
        if (i > 0) waitForIo();
        FrameLoop::instance().stepFrame();
    }
}

bool EngineScriptHost::stillQuiet() const {
    // A change in the activity count ends the quiet state at once, even while quiet_ is still set.
    return quiet_ && httpClient().activity() == seenActivity_;
}

// Work in flight that has sent nothing for kQuietAfterMs of real time is quiet: later frames run
// without waiting for it until something arrives or a new request starts, so a stalled server
// costs that time once, not a wait per frame, and the game's own stall rule (on game time)
// comes within seconds. A reply that is only slow, on a loaded machine, has the whole time.
void EngineScriptHost::waitForIo() {
    if (!engine_.ioPending() || stillQuiet()) return;
    quiet_ = false;
    Stopwatch watch;
    // One call waits about 10 s at most, while quiet takes 20 s without activity, so the verdict
    // can need several calls; sinceActivity_ runs on between them.
    while (engine_.ioPending() && watch.elapsedMs() < kIoWaitLimitMs) {
        noteActivity();
        // Runs the pumps without a game frame, so replies are polled while virtual time stands
        // still.
        FrameLoop::instance().runPumps();
        if (!engine_.ioPending()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Looks once more, since the last pass of the pumps may have moved the count after it was
    // read.
    noteActivity();
    quiet_ = engine_.ioPending() && sinceActivity_.elapsedMs() >= kQuietAfterMs;
}

void EngineScriptHost::noteActivity() {
    const uint64_t now = httpClient().activity();
    if (now == seenActivity_) return;
    seenActivity_ = now;
    sinceActivity_.restart();
}

void EngineScriptHost::pointer(InputEvent::Kind kind, Point window, int touchId) {
    InputEvent e;
    e.kind = kind;
    e.touchId = touchId;
    e.window = window;
    // Worked out from the view port of this moment, so the same window point can mean another
    // stage point after a resize.
    e.stage = engine_.window().pointerViewPort().toStage(window);
    engine_.handleInput(e);
}

void EngineScriptHost::pointerDown(Point window) {
    pointer(InputEvent::Kind::PointerBegan, window);
}
void EngineScriptHost::pointerMove(Point window) {
    pointer(InputEvent::Kind::PointerMoved, window);
}
void EngineScriptHost::pointerUp(Point window) {
    pointer(InputEvent::Kind::PointerEnded, window);
}

void EngineScriptHost::finger(int id, FingerStep step, Point window) {
    const auto kind = step == FingerStep::Down   ? InputEvent::Kind::PointerBegan
                      : step == FingerStep::Move ? InputEvent::Kind::PointerMoved
                                                 : InputEvent::Kind::PointerEnded;
    // Id 0 is also what pointerDown, pointerMove and pointerUp send, so a finger with id 0 shares
    // their touch.
    pointer(kind, window, id);
}

std::optional<Point> EngineScriptHost::findTouchable(const std::string& name) {
    if (NativeElement* element = findNativeBelow(*engine_.nativeStage(), name)) {
        const Rect r = element->localBounds();
        // The centre is taken in the element's own space and then transformed: x 10 and width 40
        // give 30 before the transform.
        const Point centre = element->toStage().apply(r.x + r.width / 2, r.y + r.height / 2);
        return engine_.window().pointerViewPort().toOutput(centre);
    }
    DisplayNode* node = findShownNode(*engine_.stage(), name, true);
    if (!node) return std::nullopt;
    const Rect r = node->getBounds(engine_.stage().get());
    return engine_.window().pointerViewPort().toOutput(Point{r.x + r.width / 2, r.y + r.height / 2});
}

Point EngineScriptHost::stageToWindow(Point stage) {
    return engine_.window().pointerViewPort().toOutput(stage);
}

bool EngineScriptHost::isVisible(const std::string& name) {
    if (findNativeBelow(*engine_.nativeStage(), name)) return true;
    return findShownNode(*engine_.stage(), name, false) != nullptr;
}

void EngineScriptHost::key(const std::string& name) {
    InputEvent e;
    // Sends the press alone; no release follows it.
    e.kind = InputEvent::Kind::KeyDown;
    e.key = name == "Escape" ? "Back" : name;
    engine_.handleInput(e);
}

void EngineScriptHost::text(const std::string& text) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = text;
    engine_.handleInput(e);
}

void EngineScriptHost::activate() {
    InputEvent e;
    e.kind = InputEvent::Kind::FocusGained;
    engine_.handleInput(e);
}

void EngineScriptHost::deactivate() {
    InputEvent e;
    e.kind = InputEvent::Kind::FocusLost;
    engine_.handleInput(e);
}

void EngineScriptHost::closeWindow() {
    InputEvent e;
    e.kind = InputEvent::Kind::Quit;
    engine_.handleInput(e);
    quit_ = true;
}

void EngineScriptHost::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // The window changes first, so the engine handles the event with the new size already in
    // place.
    engine_.window().resize(width, height);
    InputEvent e;
    e.kind = InputEvent::Kind::Resized;
    e.width = width;
    e.height = height;
    engine_.handleInput(e);
}

bool EngineScriptHost::screenshot(const std::string& path, std::string& error) {
    return engine_.screenshot(path, &error);
}

}  // namespace vexel
