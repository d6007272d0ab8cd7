// Input from the window reaching the stage and the lifecycle through the engine's pump.

#include <SDL.h>

#include "tests/vexel/app/EngineFixture.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/native/NativeButton.h"
#include "vexel/native/NativeTextField.h"

namespace {

using namespace engine_test;

// The event is taken by value and SDL_PushEvent copies it into SDL's queue, so a caller may change
// its own event and push it again. Nothing is handled here: the engine sees the event when a pump
// drains the queue.
void push(SDL_Event e) {
    SDL_PushEvent(&e);
}

// Positions are in window coordinates, so a test has to work out the stage point itself: with the
// stage at half size, (50, 25) in the window is (100, 50) on the stage.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

// The two numbers carry the new width and height for a size change; the other window events pushed
// in these tests leave them at zero.
void pushWindowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    push(e);
}

// One call queues two events, the press and then the release of the same key. A handler that
// counts 1 afterwards has therefore answered only one of the pair.
void pushKey(SDL_Keycode key, SDL_Scancode scan) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scan;
    push(e);
    e.type = SDL_KEYUP;
    push(e);
}

class EngineInputTest : public EngineFixture {
protected:
    // Runs the pumps directly instead of through stepFrame(), so queued input has been routed by
    // the time the next line of a test checks the result.
    void pump() { vexel::FrameLoop::instance().runPumps(); }
};

struct TapCase {
    int windowX, windowY;
    const char* hit;  // the node that hears the tap's end, "" for none of the quads
};

class EngineTapTest : public EngineInputTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(EngineTapTest, TapOnTheWindowReachesTheNodeUnderItOnTheStage) {
    // A 384 x 640 window shows the 768 x 1024 stage at half size below a 64 point bar.
    OPEN_ENGINE_OR_SKIP(384, 640);
    std::string heard;
    auto subscribe = [&](const std::shared_ptr<vexel::ColorQuad>& quad) {
        // The listener holds the quad by raw pointer, so it does not own the very node it is
        // attached to. The quads outlive the pump because the test and the stage keep them.
        return quad->addEventListener(vexel::EventType::Touch, [&heard, q = quad.get()](vexel::Event& e) {
            // Only the end of a touch writes the name. A press alone, or a tap that misses both
            // quads, leaves the string empty, which is what the "" cases compare with.
            if (static_cast<vexel::TouchEvent&>(e).getTouch(q, vexel::TouchPhase::Ended)) heard = q->name();
        });
    };
    auto left = std::make_shared<vexel::ColorQuad>(100, 100);
    left->setName("left");
    left->setPosition(0, 0);
    auto right = std::make_shared<vexel::ColorQuad>(100, 100);
    right->setName("right");
    // In stage points this quad covers 600..700 by 800..900, far from the other one at 0..100 by
    // 0..100, so a wrong scale or a forgotten bar offset would miss it.
    right->setPosition(600, 800);
    engine->stage()->addChild(left);
    engine->stage()->addChild(right);
    auto a = subscribe(left), b = subscribe(right);

    const TapCase& c = GetParam();
    // Press and release are both queued before the single pump, so one pump has to carry the whole
    // tap in order.
    pushMouse(SDL_MOUSEBUTTONDOWN, c.windowX, c.windowY);
    pushMouse(SDL_MOUSEBUTTONUP, c.windowX, c.windowY);
    pump();
    EXPECT_EQ(heard, c.hit);
}

// Stage x is window x * 2 and stage y is (window y - 64) * 2. The tap at (10, 40) would come out
// at y = -48, above the stage, and (200, 300) lands on (400, 472), between the quads.
INSTANTIATE_TEST_SUITE_P(Taps, EngineTapTest,
                         ::testing::Values(TapCase{10, 74, "left"},     // stage (20, 20)
                                           TapCase{10, 40, ""},         // the bar above the stage
                                           TapCase{325, 475, "right"},  // stage (650, 822)
                                           TapCase{200, 300, ""}));

TEST_F(EngineInputTest, NativeStageSeesPointersFirstAndMayStopThem) {
    // GTEST_SKIP returns from the test body when no engine opens, so everything that touches the
    // engine has to come after this line.
    OPEN_ENGINE_OR_SKIP(384, 512);  // stage at half size
    int touches = 0;
    // The quad fills the whole stage, so a pointer that gets past the native stage is bound to hit
    // it and be counted.
    auto under = std::make_shared<vexel::ColorQuad>(768, 1024);
    auto onTouch = under->addEventListener(vexel::EventType::Touch, [&](vexel::Event&) { ++touches; });
    engine->stage()->addChild(under);
    auto button = std::make_shared<vexel::NativeButton>("stop", 200, 100);  // stage 0..200 x 0..100
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    bool stop = true;
    auto stopper =
        button->addPointerHandler(vexel::NativePointerKind::Down, [&](vexel::NativePointerEvent& e) {
            // Only the press is stopped. The release still goes out, yet the quad must hear
            // nothing of it, since no touch was begun there.
            if (stop) e.stopPropagation();
        });
    engine->nativeStage()->addChild(button);

    pushMouse(SDL_MOUSEBUTTONDOWN, 50, 25);  // stage (100, 50): on the button
    pushMouse(SDL_MOUSEBUTTONUP, 50, 25);
    pump();
    // Stopping the press keeps it from the display list but does not cost the button its click.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(touches, 0) << "the stopped press never reached the display list";

    touches = 0;
    stop = false;
    pushMouse(SDL_MOUSEBUTTONDOWN, 300, 300);  // off the button
    pushMouse(SDL_MOUSEBUTTONUP, 300, 300);
    pump();
    // Window (300, 300) is stage (600, 600), clear of the button. The quad hears the press and the
    // release as one event each.
    EXPECT_EQ(touches, 2);
}

TEST_F(EngineInputTest, FocusedTextFieldTakesKeysAndTextBeforeTheGame) {
    OPEN_ENGINE_OR_SKIP();
    auto field = std::make_shared<vexel::NativeTextField>(200, 30);
    field->setEditable(true);
    engine->nativeStage()->addChild(field);
    engine->nativeStage()->setFocus(field);
    vexel::InputEvent typed;
    typed.kind = vexel::InputEvent::Kind::Text;
    typed.text = "Привет";
    // The text goes straight in as an engine event, without SDL's queue, so the field has it as
    // soon as the call returns. Cyrillic letters check that multi-byte UTF-8 arrives whole.
    engine->handleInput(typed);
    EXPECT_EQ(field->text(), "Привет");
    int back = 0;
    auto token = vexel::Lifecycle::instance().onBackKey([&] {
        ++back;
        return true;
    });
    pushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);  // a text field leaves Escape to the game
    pump();
    EXPECT_EQ(back, 1);
}

TEST_F(EngineInputTest, EscapeIsTheBackKey) {
    OPEN_ENGINE_OR_SKIP();
    int back = 0;
    auto token = vexel::Lifecycle::instance().onBackKey([&] {
        ++back;
        return true;
    });
    pushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    // Backspace is pushed as well to show that it does not count as Back: the total must stay at
    // 1.
    pushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    pump();
    EXPECT_EQ(back, 1);
}

TEST_F(EngineInputTest, KeysTheNativeStageLeavesAndTheMouseLeavingReachTheListeners) {
    OPEN_ENGINE_OR_SKIP();
    std::vector<std::string> keys;
    int left = 0;
    auto onKey =
        engine->onKey([&](const std::string& key, bool down) { keys.push_back((down ? "+" : "-") + key); });
    auto onLeft = engine->onPointerLeft([&] { ++left; });
    pushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    pushKey(SDLK_a, SDL_SCANCODE_A);
    pushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    pump();
    // Escape reaches key listeners under the name "Back", the letter key as "A".
    EXPECT_EQ(keys, (std::vector<std::string>{"+Back", "-Back", "+A", "-A"}));
    EXPECT_EQ(left, 1);
}

TEST_F(EngineInputTest, FocusLostStopsFramesWhilePumpsGoOn) {
    OPEN_ENGINE_OR_SKIP();
    int frames = 0, pumps = 0;
    auto onFrame =
        engine->stage()->addEventListener(vexel::EventType::EnterFrame, [&](vexel::Event&) { ++frames; });
    auto onPump = vexel::FrameLoop::instance().addPump([&] { ++pumps; });
    auto& loop = vexel::FrameLoop::instance();

    // This first step runs one pump and one frame; it is the 1 that both later totals start from.
    loop.stepFrame();
    EXPECT_EQ(frames, 1);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    for (int i = 0; i < 5; ++i) loop.stepFrame();
    EXPECT_FALSE(vexel::Lifecycle::instance().active());
    EXPECT_EQ(frames, 1) << "no frames in the background";
    // One step before the loss and five after it make 6 pumps, while the frame count stays at 1.
    EXPECT_EQ(pumps, 6) << "the pumps kept running";

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    loop.stepFrame();  // the pump hears the focus come back before the frame
    EXPECT_TRUE(vexel::Lifecycle::instance().active());
    EXPECT_EQ(frames, 2);
}

TEST_F(EngineInputTest, MinimisingDeactivatesAndCancelsTouches) {
    OPEN_ENGINE_OR_SKIP();
    // The button is pressed and never released, so the touch can only disappear by being
    // cancelled.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    pump();
    EXPECT_EQ(engine->stage()->touchProcessor().activeTouchCount(), 1);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pump();
    EXPECT_FALSE(vexel::Lifecycle::instance().active());
    EXPECT_EQ(engine->stage()->touchProcessor().activeTouchCount(), 0);
    // Being restored is enough to become active again; no separate focus event is pushed.
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pump();
    EXPECT_TRUE(vexel::Lifecycle::instance().active());
}

TEST_F(EngineInputTest, ResizeReachesTheLifecycleAndTheViewPort) {
    OPEN_ENGINE_OR_SKIP(384, 512);
    int w = 0, h = 0;
    auto token = vexel::Lifecycle::instance().onResize([&](int32_t width, int32_t height) {
        w = width;
        h = height;
    });
    // The window takes its new size and an event with the same numbers is queued, so what the
    // engine hears agrees with what it finds when it asks the window.
    engine->window().resize(800, 512);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 512);
    pump();
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 512);
    // Orientation follows the new size: 800 wide by 512 high is landscape, where 384 by 512 was
    // portrait.
    EXPECT_FALSE(vexel::Lifecycle::instance().isPortrait());
    // The stage follows the window point for point: no bars, the whole window is the stage.
    const vexel::Rect area = engine->stage()->viewPort();
    EXPECT_DOUBLE_EQ(area.width, 800);
    EXPECT_DOUBLE_EQ(area.x, 0);
    EXPECT_DOUBLE_EQ(engine->stage()->stageWidth(), 800);
    EXPECT_DOUBLE_EQ(engine->stage()->stageHeight(), 512);
    EXPECT_DOUBLE_EQ(engine->nativeStage()->width(), 800);
}

TEST_F(EngineInputTest, QuitAsksTheLoopToExit) {
    OPEN_ENGINE_OR_SKIP();
    bool told = false;
    auto token = vexel::Lifecycle::instance().onExit([&] { told = true; });
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    pump();
    EXPECT_TRUE(told);
    // Quitting only raises a flag on the loop and tells the listeners; the pump itself returns
    // normally.
    EXPECT_TRUE(vexel::FrameLoop::instance().exitRequested());
}

TEST_F(EngineInputTest, NativeStagePointerShapeAndFullScreenReachTheWindow) {
    OPEN_ENGINE_OR_SKIP();
    auto& native = *engine->nativeStage();
    // Shape and display state pass to the window within the call, so no pump is needed before the
    // checks.
    native.setPointerShape(vexel::PointerShape::Hand);
    EXPECT_EQ(engine->window().pointerShape(), vexel::PointerShape::Hand);
    native.setPointerShape(vexel::PointerShape::Arrow);
    EXPECT_EQ(engine->window().pointerShape(), vexel::PointerShape::Arrow);

    native.setDisplayState(vexel::StageDisplayState::FullScreen);
    EXPECT_TRUE(engine->window().fullScreen());
    EXPECT_EQ(native.displayState(), vexel::StageDisplayState::FullScreen);
    // Left by the window itself (the window manager): the stage reports what the window is.
    engine->window().setFullScreen(false);
    EXPECT_EQ(native.displayState(), vexel::StageDisplayState::Normal);
}

TEST_F(EngineInputTest, ErrorInAListenerIsReportedAndInputGoesOn) {
    OPEN_ENGINE_OR_SKIP();
    std::vector<std::string> errors;
    vexel::setErrorHook([&](const vexel::UncaughtError& e) { errors.push_back(e.message); });
    auto throwing =
        vexel::Lifecycle::instance().onBackKey([]() -> bool { throw std::runtime_error("broken key"); });
    // The throwing key and the mouse press share one pump, so the press is routed only if the
    // error does not end the draining of the queue.
    pushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    pump();
    // The hook refers to the local list of errors, so it is removed before that list goes away,
    // and ahead of the ASSERT, which may leave the test early.
    vexel::setErrorHook(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken key"), std::string::npos);
    EXPECT_EQ(engine->stage()->touchProcessor().activeTouchCount(), 1) << "the next event was still routed";
}

}  // namespace

namespace {

class EngineFrameTest : public engine_test::EngineFixture {};

TEST_F(EngineFrameTest, HeadlessFramesDrawOnlyWhenAskedAndReportTheirCost) {
    OPEN_ENGINE_OR_SKIP();
    std::vector<vexel::FrameTiming> timings;
    auto token = engine->onFrameTiming([&](const vexel::FrameTiming& t) { timings.push_back(t); });
    auto& loop = vexel::FrameLoop::instance();
    loop.stepFrame();
    loop.stepFrame();
    // The fixture opens the engine with this switched off, so the first two steps report a timing
    // without drawing and only the third draws.
    engine->setRenderEveryFrame(true);
    loop.stepFrame();
    ASSERT_EQ(timings.size(), 3u);
    EXPECT_FALSE(timings[0].rendered);
    EXPECT_FALSE(timings[1].rendered);
    EXPECT_TRUE(timings[2].rendered);
    EXPECT_GT(timings[2].renderMs, 0);
    // Frames are numbered from 1 and undrawn ones count too, so the first drawn frame is number 3.
    EXPECT_EQ(timings[2].frame, 3);
}

TEST_F(EngineFrameTest, TweensHoldWhileTheApplicationIsAway) {
    OPEN_ENGINE_OR_SKIP();
    auto quad = std::make_shared<vexel::ColorQuad>(10, 10);
    engine->stage()->addChild(quad);
    vexel::Animator::shared().tween(quad, 1000)->animate("x", 300);
    auto& loop = vexel::FrameLoop::instance();
    // A step advances the virtual clock by a thirtieth of a second, so 15 steps are 500 ms of the
    // 1000 ms tween and x stands at 150 of 300.
    for (int i = 0; i < 15; ++i) loop.stepFrame();  // half a second: half-way
    EXPECT_NEAR(quad->x(), 150, 1e-9);
    vexel::InputEvent away;
    away.kind = vexel::InputEvent::Kind::FocusLost;
    engine->handleInput(away);
    for (int i = 0; i < 60; ++i) loop.stepFrame();
    EXPECT_NEAR(quad->x(), 150, 1e-9) << "two seconds away moved nothing";
    vexel::InputEvent back;
    back.kind = vexel::InputEvent::Kind::FocusGained;
    engine->handleInput(back);
    // The remaining 500 ms bring x to 300. Had the 60 steps away counted, the tween would have
    // finished long before this point.
    for (int i = 0; i < 15; ++i) loop.stepFrame();
    EXPECT_NEAR(quad->x(), 300, 1e-9) << "it goes on from where it stood";
}

}  // namespace
