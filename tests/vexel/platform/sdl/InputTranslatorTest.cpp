/*
 * Feeds hand-made SDL events to an InputTranslator and checks the input events that come out.
 * Small builders fill in the SDL structures, feed() translates one event and describe() turns the
 * result into a short text that shows kind, touch and position in order. The translator keeps
 * state between calls, such as the button that is down, whether Ctrl is held and the last mouse
 * position, so the order of the calls within a test matters.
 */
#include "vexel/platform/sdl/InputTranslator.h"

#include <gtest/gtest.h>

#include <tuple>

#include <string>

namespace {

using vexel::InputEvent;
using K = InputEvent::Kind;

SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    // The braces zero the whole union, so the fields a builder does not set read as 0.
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The defaults describe a fresh press whose physical key does not matter; a repeat other than 0
// marks the events the system sends while a key is held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// The two data fields carry the new width and height for a size change; the other window events
// here leave them at 0.
SDL_Event windowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// "kind#touch@x,y" for every pointer event, in stage pixels.
std::string describe(const std::vector<InputEvent>& events) {
    std::string out;
    for (const auto& e : events) {
        if (!out.empty()) out += " ";
        // The casts cut off fractions, so the text compares whole stage pixels only.
        out += std::string(vexel::kindName(e.kind)) + "#" + std::to_string(e.touchId) + "@" +
               std::to_string(int(e.stage.x)) + "," + std::to_string(int(e.stage.y));
    }
    return out;
}

class InputTranslatorTest : public ::testing::Test {
protected:
    // A 200x100 window showing a 100x100 stage at scale 1, offset 50 to the right.
    void SetUp() override { t.setWindow(200, 100, vexel::ViewPort(100, 100, 200, 100)); }
    std::string feed(const SDL_Event& e) { return describe(t.translate(e)); }
    // One translator per test: a button or Ctrl left down in one test cannot leak into the next.
    vexel::InputTranslator t;
};

TEST_F(InputTranslatorTest, MouseBecomesOneTouchInStageCoordinates) {
    // Window x 60 less the offset of 50 gives stage x 10. With no button down a motion is a hover;
    // between press and release the same motion becomes a move of touch 0.
    EXPECT_EQ(feed(motion(60, 10)), "hover#0@10,10");
    EXPECT_EQ(feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 60, 10)), "pointer-began#0@10,10");
    EXPECT_EQ(feed(motion(70, 20)), "pointer-moved#0@20,20");
    EXPECT_EQ(feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 70, 20)), "pointer-ended#0@20,20");
    EXPECT_EQ(feed(motion(80, 20)), "hover#0@30,20");
}

TEST_F(InputTranslatorTest, RightButtonAddsAMirroredSecondFinger) {
    // The mirror of window point (60,10) about the centre (100,50) is (140,90): stage (90,90).
    EXPECT_EQ(feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 60, 10)),
              "pointer-began#0@10,10 pointer-began#1@90,90");
    // The second finger moves against the first: window point (70,20) mirrors to (130,80), which
    // is stage (80,80).
    EXPECT_EQ(feed(motion(70, 20)), "pointer-moved#0@20,20 pointer-moved#1@80,80");
    EXPECT_EQ(feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 70, 20)), "")
        << "only the button that began it ends it";
    EXPECT_EQ(feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 70, 20)),
              "pointer-ended#0@20,20 pointer-ended#1@80,80");
}

TEST_F(InputTranslatorTest, CtrlHeldMirrorsAndReleasingItLiftsTheSecondFinger) {
    // The result is not needed here; the call is made so the translator knows that Ctrl is held
    // before the button goes down.
    feed(keyEvent(SDL_KEYDOWN, SDLK_LCTRL));
    EXPECT_EQ(feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 60, 10)),
              "pointer-began#0@10,10 pointer-began#1@90,90");
    // Letting go of Ctrl ends touch 1 and leaves touch 0 down, and the lift comes before the key
    // event. The first 28 characters reach just to the end of "key-up", leaving out the touch and
    // position that describe() also prints for keys.
    EXPECT_EQ(feed(keyEvent(SDL_KEYUP, SDLK_LCTRL)).substr(0, 28), "pointer-ended#1@90,90 key-up");
    EXPECT_EQ(feed(motion(70, 20)), "pointer-moved#0@20,20");
    // Ctrl pressed during a drag adds the second finger at once. A key event has no position, so
    // it comes from the last motion: (70,20) mirrors to stage (80,80). The right Ctrl key works
    // like the left one.
    EXPECT_EQ(feed(keyEvent(SDL_KEYDOWN, SDLK_RCTRL)).substr(0, 30), "pointer-began#1@80,80 key-down");
    EXPECT_EQ(feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 70, 20)),
              "pointer-ended#0@20,20 pointer-ended#1@80,80");
}

struct KeyCase {
    SDL_Keycode sym;
    SDL_Scancode code;
    const char* name;
};

// GoogleTest finds this by its name and prints the key's name in a failure, not the bytes of the
// struct.
inline void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyNames : public InputTranslatorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyNames, KeyDownCarriesTheKeyName) {
    const auto events = t.translate(keyEvent(SDL_KEYDOWN, GetParam().sym, GetParam().code));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, K::KeyDown);
    EXPECT_EQ(events[0].key, GetParam().name);
}

// Escape and the system's back key share the name "Back", so listeners need to handle only one.
// The letter key has a lower-case key code but is reported as "A".
INSTANTIATE_TEST_SUITE_P(Keys, KeyNames,
                         ::testing::Values(KeyCase{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "Back"},
                                           KeyCase{SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, "Back"},
                                           KeyCase{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, "Backspace"},
                                           KeyCase{SDLK_RETURN, SDL_SCANCODE_RETURN, "Return"},
                                           KeyCase{SDLK_a, SDL_SCANCODE_A, "A"}));

TEST_F(InputTranslatorTest, HeldKeysDoNotRepeatAndReleasesCarryTheKeyName) {
    // A repeat of 1 gives no event at all, so holding a key reports a single key-down. The same is
    // checked for releases at the end.
    EXPECT_TRUE(t.translate(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1)).empty());
    // Both tuples need the same type, or the braced list could not be deduced for the loop.
    for (auto [sym, code, name] : {std::tuple{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "Back"},
                                   std::tuple{SDLK_LEFT, SDL_SCANCODE_LEFT, "Left"}}) {
        const auto events = t.translate(keyEvent(SDL_KEYUP, sym, code));
        ASSERT_EQ(events.size(), 1u) << name;
        EXPECT_EQ(events[0].kind, K::KeyUp);
        EXPECT_EQ(events[0].key, name);
    }
    EXPECT_TRUE(t.translate(keyEvent(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1)).empty());
}

TEST_F(InputTranslatorTest, TheMouseLeavingTheWindowIsReported) {
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    const auto events = t.translate(leave);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, K::PointerLeft);
}

TEST_F(InputTranslatorTest, TextWheelQuitAndWindowChanges) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // A letter of two bytes in UTF-8 shows that the text passes through whole and is not handled
    // byte by byte.
    SDL_strlcpy(text.text.text, "й", sizeof(text.text.text));
    auto e = t.translate(text);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, K::Text);
    EXPECT_EQ(e[0].text, "й");

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    // A flipped wheel reports its direction reversed, so the translator changes the sign: 1.5
    // becomes -1.5. The fractional field is used, so the half step is kept.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e = t.translate(wheel);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, K::Wheel);
    EXPECT_DOUBLE_EQ(e[0].wheelY, -1.5);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Translated twice, here and in the next line: quitting is not remembered, and the same event
    // gives the same answer again.
    ASSERT_EQ(t.translate(quit).size(), 1u);
    EXPECT_EQ(t.translate(quit)[0].kind, K::Quit);

    const std::pair<Uint8, K> table[] = {{SDL_WINDOWEVENT_FOCUS_LOST, K::FocusLost},
                                         {SDL_WINDOWEVENT_FOCUS_GAINED, K::FocusGained},
                                         {SDL_WINDOWEVENT_MINIMIZED, K::Minimised},
                                         {SDL_WINDOWEVENT_RESTORED, K::Restored}};
    for (const auto& [what, kind] : table) {
        e = t.translate(windowEvent(what));
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].kind, kind) << vexel::kindName(kind);
    }
    // The size is passed on as plain window pixels, without conversion to the stage.
    e = t.translate(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 320, 480));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, K::Resized);
    EXPECT_EQ(e[0].width, 320);
    EXPECT_EQ(e[0].height, 480);
    // A window event of no interest gives an empty list, not an event of some neutral kind.
    EXPECT_TRUE(t.translate(windowEvent(SDL_WINDOWEVENT_MOVED)).empty());
}

}  // namespace
