#include "vexel/native/NativeTextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/vexel/native/NativeTestSupport.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"

namespace {

using vexel::NativeKeys;
using vexel::NativePointerInput;
using vexel::NativePointerKind;
using vexel::NativeStage;
using vexel::NativeTextField;

constexpr uint32_t kShift = NativeKeys::Shift;
constexpr uint32_t kCtrl = NativeKeys::Ctrl;

/// One user action: a key (with modifiers) or typed text.
struct Step {
    // Decides what a step does: when it is empty the step types its text, otherwise the key is
    // sent with the modifiers.
    std::string key;
    uint32_t modifiers = 0;
    std::string typed;
};
Step key(const std::string& name, uint32_t modifiers = 0) {
    return {name, modifiers, {}};
}
Step type(const std::string& text) {
    return {{}, 0, text};
}

struct Setup {
    // Zero means no limit.
    size_t maxChars = 0;
    std::string restrict;
    bool multiline = false;
};

struct EditCase {
    const char* what;
    std::string text;
    // Character indexes into the text. The anchor may lie after the caret, which makes a backwards
    // selection.
    size_t anchor, caret;
    Setup setup;
    std::vector<Step> steps;
    std::string expected;
    // Counted in characters as well, so it is 6 after six Cyrillic letters, whatever their length
    // in bytes.
    size_t expectedCaret;
};

class NativeTextFieldTest : public ::testing::Test {
protected:
    nativetest::NativeFakes fakes;
    NativeStage stage{400, 300};
    std::shared_ptr<NativeTextField> field = std::make_shared<NativeTextField>(200, 20);

    // The field is moved away from 0,0 so that a mix-up of stage and field coordinates would show.
    void SetUp() override {
        field->x = 100;
        field->y = 50;
        field->setEditable(true);
        stage.addChild(field);
    }
    // Takes a point inside the field and adds the field's position. The pointer stays down, so a
    // test can send moves before it calls release.
    void press(double localX, double localY = 10, uint32_t modifiers = 0) {
        stage.handlePointer({NativePointerKind::Down, field->x + localX, field->y + localY, 0, modifiers});
    }
    void release(double localX, double localY = 10) {
        stage.handlePointer({NativePointerKind::Up, field->x + localX, field->y + localY, 0, 0});
    }
    // Gives focus without a pointer press, so no press moves the caret.
    void focus() { stage.setFocus(field); }
};

TEST_F(NativeTextFieldTest, EditingTable) {
    // With a limit of 5, typing XYZ over the selection 1 to 3 in "abcde" first frees two places,
    // so XY fits and the caret ends at 1 + 2 = 3. Down from index 1 in "abc\nde" keeps the column:
    // the second line starts at 4, so the caret goes to 5 and the typed X leaves it at 6.
    const EditCase cases[] = {
        {"insert at the caret", "helo", 3, 3, {}, {type("l")}, "hello", 4},
        {"backspace at the start", "abc", 0, 0, {}, {key("Backspace")}, "abc", 0},
        {"delete at the end", "abc", 3, 3, {}, {key("Delete")}, "abc", 3},
        {"backspace inside", "abc", 2, 2, {}, {key("Backspace")}, "ac", 1},
        {"delete inside", "abc", 1, 1, {}, {key("Delete")}, "ac", 1},
        {"typing replaces the selection", "hello world", 0, 5, {}, {type("bye")}, "bye world", 3},
        {"backwards selection replaced", "hello world", 5, 0, {}, {type("bye")}, "bye world", 3},
        {"backspace removes the selection", "hello", 1, 4, {}, {key("Backspace")}, "ho", 1},
        {"home then end", "abc", 1, 1, {}, {key("Home"), type("x"), key("End"), type("y")}, "xabcy", 5},
        {"shift extends",
         "abcdef",
         1,
         1,
         {},
         {key("Right", kShift), key("Right", kShift), type("Z")},
         "aZdef",
         2},
        {"shift-home selects to the start",
         "abcdef",
         3,
         3,
         {},
         {key("Home", kShift), key("Delete")},
         "def",
         0},
        {"left collapses a selection to its start",
         "abcdef",
         1,
         4,
         {},
         {key("Left"), type("_")},
         "a_bcdef",
         2},
        {"right collapses a selection to its end",
         "abcdef",
         1,
         4,
         {},
         {key("Right"), type("_")},
         "abcd_ef",
         5},
        {"left stops at the start", "ab", 0, 0, {}, {key("Left"), type("x")}, "xab", 1},
        {"right stops at the end", "ab", 2, 2, {}, {key("Right"), type("x")}, "abx", 3},
        {"select all and type", "old text", 2, 2, {}, {key("a", kCtrl), type("q")}, "q", 1},
        {"max chars cuts the typing", "abc", 3, 3, {5}, {type("defgh")}, "abcde", 5},
        {"max chars counts the selection as room", "abcde", 1, 3, {5}, {type("XYZ")}, "aXYde", 3},
        {"max chars full: nothing typed", "abcde", 2, 2, {5}, {type("x")}, "abcde", 2},
        {"restrict to digits", "", 0, 0, {0, "0-9"}, {type("a1b2")}, "12", 2},
        {"refused typing keeps the selection",
         "12345",
         1,
         3,
         {0, "0-9"},
         {type("x"), key("Right")},
         "12345",
         3},
        {"restrict excluding", "", 0, 0, {0, "^ab"}, {type("abcab")}, "c", 1},
        {"restrict with an escaped dash", "", 0, 0, {0, "a-c\\-"}, {type("a-d")}, "a-", 2},
        {"Cyrillic typed is one character each", "", 0, 0, {}, {type("Привет")}, "Привет", 6},
        {"Cyrillic backspace removes a whole letter", "Привет", 6, 6, {}, {key("Backspace")}, "Приве", 5},
        {"Cyrillic delete inside", "Приве", 5, 5, {}, {key("Left"), key("Left"), key("Delete")}, "Прие", 3},
        {"Cyrillic max chars", "", 0, 0, {3}, {type("ёжик")}, "ёжи", 3},
        {"Cyrillic restrict range", "", 0, 0, {0, "а-я"}, {type("яzжW")}, "яж", 2},
        {"single line drops line breaks", "", 0, 0, {}, {type("a\nb"), key("Return")}, "ab", 2},
        {"multiline keeps them",
         "",
         0,
         0,
         {0, "", true},
         {type("a\nb"), key("Return"), type("c")},
         "a\nb\nc",
         5},
        {"down moves to the next line",
         "abc\nde",
         1,
         1,
         {0, "", true},
         {key("Down"), type("X")},
         "abc\ndXe",
         6},
        {"up from the end of a longer line",
         "ab\ncdef",
         7,
         7,
         {0, "", true},
         {key("Up"), type("X")},
         "abX\ncdef",
         3},
    };
    // Each case gets its own field, so settings cannot leak into the next one.
    for (const auto& c : cases) {
        auto f = std::make_shared<NativeTextField>(400, 100);
        f->setEditable(true);
        f->setMultiline(c.setup.multiline);
        f->setMaxChars(c.setup.maxChars);
        f->setRestrict(c.setup.restrict);
        f->setText(c.text);
        // Comes after the text, because the indexes refer to it.
        f->setSelection(c.anchor, c.caret);
        stage.addChild(f);
        stage.setFocus(f);
        for (const auto& step : c.steps) {
            const bool used =
                step.key.empty() ? stage.handleText(step.typed) : stage.handleKey(step.key, step.modifiers);
            // Even a step that changes nothing counts as used, such as Backspace at the start or a
            // refused character; otherwise the key would go on to the game.
            EXPECT_TRUE(used) << c.what << ": " << step.key << step.typed;
        }
        EXPECT_EQ(f->text(), c.expected) << c.what;
        EXPECT_EQ(f->caretIndex(), c.expectedCaret) << c.what;
        // Each case ends without a selection. In the refused typing case the final Right only
        // collapses 1 to 3 onto 3; had the selection been lost, it would have moved the caret to
        // 4.
        EXPECT_EQ(f->selectionBegin(), f->selectionEnd()) << c.what;
        f->removeFromParent();
    }
}

TEST_F(NativeTextFieldTest, OnlyAFocusedFieldEatsKeysAndEditsOnlyWhenEditable) {
    field->setText("abc");
    int changes = 0;
    field->onChange = [&] { ++changes; };
    EXPECT_FALSE(stage.handleKey("Backspace"));
    EXPECT_FALSE(stage.handleText("x"));
    focus();
    EXPECT_TRUE(stage.handleKey("Backspace"));
    // A letter key is used up but inserts nothing; the text itself comes through handleText. The
    // change count therefore stays at 1, from the Backspace.
    EXPECT_TRUE(stage.handleKey("K"));  // typing keys do not reach the game
    EXPECT_FALSE(stage.handleKey("Escape"));
    EXPECT_FALSE(stage.handleKey("F5"));
    EXPECT_EQ(changes, 1);

    field->setEditable(false);
    // Moves the caret from 2 to 1, which decides where the z goes further down.
    EXPECT_TRUE(stage.handleKey("Left"));  // still selectable: the caret moves
    EXPECT_FALSE(stage.handleKey("Backspace"));
    EXPECT_FALSE(stage.handleText("x"));
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(changes, 1);

    field->visible = false;  // a hidden field lets the focus go
    // The focus is given up when the next key arrives and finds the field hidden, so the key is
    // not used.
    EXPECT_FALSE(stage.handleKey("Left"));
    EXPECT_EQ(stage.focus(), nullptr);
    EXPECT_FALSE(field->focused());

    field->visible = true;
    field->setEditable(true);
    focus();
    EXPECT_TRUE(stage.handleText("z"));
    field->removeFromParent();  // and so does a removed one
    // Removal has the same effect, and the text stays as it was.
    EXPECT_FALSE(stage.handleText("z"));
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(field->text(), "azb");  // typed where the Left key left the caret
}

TEST_F(NativeTextFieldTest, APressFocusesTheFieldAndPlacesTheCaretAtTheNearestCharacterEdge) {
    field->setText("hello");
    // Characters are 10 pixels wide after the 2-pixel padding.
    EXPECT_EQ(field->caretXPositions(0), (std::vector<double>{2, 12, 22, 32, 42, 52}));
    // 26 lies between the edges at 22 and 32 and is nearer to 22, which is index 2.
    press(26);
    EXPECT_EQ(stage.focus(), field);
    EXPECT_EQ(field->caretIndex(), 2u);
    // Dragging selects; the selection is copied as it stands.
    stage.handlePointer({NativePointerKind::Move, field->x + 49, field->y + 10, 0, 0});
    release(49);
    EXPECT_EQ(field->selectedText(), "llo");
    EXPECT_TRUE(stage.handleKey("C", kCtrl));
    EXPECT_EQ(fakes.services->clipboard, "llo");
    // Shift and a press extend from the anchor.
    press(3, 10, kShift);
    EXPECT_EQ(field->selectedText(), "he");
    // A press on the stage outside takes the focus away.
    stage.handlePointer({NativePointerKind::Down, 5, 5, 0, 0});
    EXPECT_EQ(stage.focus(), nullptr);
    EXPECT_FALSE(field->focused());
}

TEST_F(NativeTextFieldTest, CaretPlacesFollowTheAlignment) {
    field->setSize(102, 20);  // 98 pixels inside
    field->setText("abc");
    vexel::NativeTextStyle centred;
    centred.align = vexel::HAlign::Center;
    field->setStyle(centred);
    // The text is 30 wide, so it starts at 2 + (98 - 30) / 2 = 36.
    EXPECT_EQ(field->caretXPositions(0), (std::vector<double>{36, 46, 56, 66}));
    // 60 is 4 pixels from the edge at 56 and 6 from the one at 66.
    EXPECT_EQ(field->indexAtPoint({60, 5}), 2u);
    vexel::NativeTextStyle right;
    right.align = vexel::HAlign::Right;
    field->setStyle(right);
    // The end of the text meets the inner right edge at 2 + 98.
    EXPECT_EQ(field->caretXPositions(0).back(), 100);
}

TEST_F(NativeTextFieldTest, CutPasteAndPasswordFields) {
    field->setText("secret");
    focus();
    field->setSelection(0, 3);
    EXPECT_TRUE(stage.handleKey("X", kCtrl));
    EXPECT_EQ(fakes.services->clipboard, "sec");
    EXPECT_EQ(field->text(), "ret");
    // The newline is neither a digit nor allowed in a single line, so 123 is what gets in. The
    // letters already in the field stay, as the restriction applies to what is added.
    fakes.services->clipboard = "12\n3";
    field->setRestrict("0-9");
    EXPECT_TRUE(stage.handleKey("V", kCtrl));
    EXPECT_EQ(field->text(), "123ret");  // the cut left the caret at the start

    field->setPassword(true);
    field->selectAll();
    // A marker value: if it is still there afterwards, nothing was written to the clipboard.
    fakes.services->clipboard = "untouched";
    EXPECT_FALSE(field->copySelection());
    stage.handleKey("C", kCtrl);
    EXPECT_EQ(fakes.services->clipboard, "untouched");
    vexel::Matrix m;
    nativetest::RecordingPainter painter(*fakes.engine);
    field->draw(painter, m, 1);
    // The engine is handed one star for each of the six characters, so the real text is not drawn.
    EXPECT_EQ(fakes.engine->rendered.back(), "******");
}

TEST_F(NativeTextFieldTest, TheCaretBlinksWithTimeAndShowsAgainAfterEachEdit) {
    field->setText("ab");
    EXPECT_FALSE(field->caretShown());  // not focused
    focus();
    EXPECT_TRUE(field->caretShown());
    // The caret changes every 500 ms: still shown at 499, hidden at 500, shown at 1000 and hidden
    // at 1600, which falls in the 1500 to 2000 stretch.
    stage.advanceTime(499);
    EXPECT_TRUE(field->caretShown());
    stage.advanceTime(1);
    EXPECT_FALSE(field->caretShown());
    stage.advanceTime(500);
    EXPECT_TRUE(field->caretShown());
    stage.advanceTime(600);
    EXPECT_FALSE(field->caretShown());
    // The edit starts the blink again from its shown half.
    stage.handleText("c");
    EXPECT_TRUE(field->caretShown());
    field->selectAll();
    EXPECT_FALSE(field->caretShown());  // a selection shows instead of the caret
}

TEST_F(NativeTextFieldTest, GameFramesDriveTheBlinkUntilTheStageStopsFollowingThem) {
    auto clock = std::make_shared<vexel::VirtualClock>();
    vexel::setClock(clock);
    {
        vexel::FrameLoop loop;
        auto following = stage.followFrames(loop);
        focus();
        loop.advance(400);
        EXPECT_TRUE(field->caretShown());
        loop.advance(200);
        EXPECT_FALSE(field->caretShown());
        // Ends the following. Had the 500 ms after it still counted, the total would be 1100 and
        // the caret would be shown.
        following.reset();
        loop.advance(500);
        EXPECT_FALSE(field->caretShown());
    }
    vexel::setClock(nullptr);
}

TEST_F(NativeTextFieldTest, DrawnTextIsKeptUntilItChanges) {
    field->setText("hello");
    nativetest::RecordingPainter painter(*fakes.engine);
    stage.render(painter);
    stage.render(painter);
    // Two renders but one drawing of the line: the second reuses the texture.
    EXPECT_EQ(fakes.engine->rendered, std::vector<std::string>{"hello"});

    vexel::NativeTextStyle red = field->style();
    red.colour = 0xFF0000;
    field->setStyle(red);  // a new colour is a tint, no new drawing
    painter.calls.clear();
    stage.render(painter);
    EXPECT_EQ(fakes.engine->rendered.size(), 1u);
    // Without focus there is no caret to draw, so the text is the only call.
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].rgb, 0xFF0000u);

    field->setText("bye");
    stage.render(painter);
    red.bold = true;
    field->setStyle(red);
    stage.render(painter);
    // The second "bye" is there because bold changes the glyphs and so needs a new texture, unlike
    // the colour.
    EXPECT_EQ(fakes.engine->rendered, (std::vector<std::string>{"hello", "bye", "bye"}));
}

TEST_F(NativeTextFieldTest, AutoSizedMultilineFieldGrowsWithItsLinesAndWrapsAtItsWidth) {
    field->setMultiline(true);
    field->setAutoSize(true);
    field->setText("one\nthree");
    // The longest line, "three", is 5 x 10 = 50 wide, and two lines are 32 high.
    EXPECT_EQ(field->width(), 50 + 2 * NativeTextField::kPadding);
    EXPECT_EQ(field->height(), 32 + 2 * NativeTextField::kPadding);
    field->setWordWrap(true);
    // The height of 0 does not last: with auto size the field takes its height from its lines.
    field->setSize(74, 0);  // 70 pixels of text: seven characters
    field->setText("aaa bbb ccc");
    ASSERT_EQ(field->lines().size(), 2u);
    // "aaa bbb" fills the seven places exactly. The space after it still belongs to the first
    // line, so that line ends at 8 and the next begins with "ccc".
    EXPECT_EQ(field->lines()[0].end, 8u);
    EXPECT_EQ(field->width(), 74);
    EXPECT_EQ(field->height(), 32 + 2 * NativeTextField::kPadding);
    vexel::NativeTextStyle tight;
    tight.leading = -2;
    field->setStyle(tight);
    // The leading counts for both lines, the last included: 2 x (16 - 2) = 28.
    EXPECT_EQ(field->height(), 28 + 2 * NativeTextField::kPadding);
}

}  // namespace
