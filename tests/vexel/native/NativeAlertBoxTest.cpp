/*
 * Shows alerts on a native stage and answers them by pointer or key, checking that each reports
 * the chosen button once. NativeAlert::show reaches the stage through the presenter installed in
 * SetUp, which puts a NativeAlertBox there as a named child. Clicks and keys go in through the
 * stage, and each callback adds to the answers. The tests also check that an open box keeps input
 * from what lies below it.
 */
#include "vexel/native/NativeAlertBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/vexel/native/NativeTestSupport.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/FrameLoop.h"

namespace {

using vexel::NativeAlert;
using vexel::NativeAlertBox;
using vexel::NativeElement;
using vexel::NativePointerInput;
using vexel::NativePointerKind;
using vexel::NativeStage;

class NativeAlertBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The alert state is static and shared by all tests, so it is cleared both before and
        // after each one.
        NativeAlert::reset();
        vexel::installNativeAlertPresenter(stage);
    }
    void TearDown() override { NativeAlert::reset(); }

    void show(std::vector<std::string> buttons) {
        NativeAlert::show("Connection error", "Check the network and try again.", std::move(buttons),
                          [this](int index) { answers.push_back(index); });
    }
    // Looked up afresh on each call, so it is null as soon as the box has left the stage.
    std::shared_ptr<NativeAlertBox> box() {
        return std::dynamic_pointer_cast<NativeAlertBox>(stage->childByName("NativeAlert"));
    }
    // The centre of a named element of the box, in stage pixels.
    vexel::Point centreOf(const std::string& name) {
        // Searches one level down, in those children of the box that are containers. The box must
        // be open, because the result of box() is used unchecked.
        std::shared_ptr<NativeElement> found;
        for (size_t i = 0; i < box()->numChildren(); ++i)
            if (auto* panel = dynamic_cast<vexel::NativeContainer*>(box()->childAt(i).get()))
                if (auto child = panel->childByName(name)) found = child;
        EXPECT_TRUE(found) << name;
        // A fatal assertion cannot be used in a function that returns a value, so a missing
        // element is reported above and yields the origin here.
        if (!found) return {};
        const auto r = found->localBounds();
        return found->toStage().apply(r.x + r.width / 2, r.y + r.height / 2);
    }
    bool click(vexel::Point p) {
        bool stopped = stage->handlePointer({NativePointerKind::Down, p.x, p.y, 0, 0});
        // Unlike ||, this operator evaluates its right side regardless, so the release is sent
        // even when the press was already stopped.
        stopped |= stage->handlePointer({NativePointerKind::Up, p.x, p.y, 0, 0});
        return stopped;
    }
    void runLoop() {
        for (int i = 0; i < 3; ++i) vexel::FrameLoop::instance().stepFrame();
    }

    // Declared before the stage so that the fakes exist when the stage is built and outlive it.
    nativetest::NativeFakes fakes;
    std::shared_ptr<NativeStage> stage = std::make_shared<NativeStage>(768, 1024);
    std::vector<int> answers;
};

TEST_F(NativeAlertBoxTest, TheAlertWaitsForThePlayerAndAnswersTheButtonPressed) {
    show({"Retry", "Cancel"});
    runLoop();
    ASSERT_TRUE(box());
    EXPECT_TRUE(answers.empty()) << "nobody pressed anything";
    // Index 1 is "Cancel", the second label, and the callback must report that same index.
    EXPECT_TRUE(click(centreOf(NativeAlertBox::buttonName(1))));
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_FALSE(box()) << "the box closes with the answer";
    runLoop();
    EXPECT_EQ(answers, std::vector<int>{1}) << "answered once";
}

TEST_F(NativeAlertBoxTest, BackChoosesTheCancelButtonAndOtherKeysGoNowhere) {
    // In both cases Escape picks the last button: 0 for a single "OK", 1 for "Retry" and "Cancel".
    for (auto [buttons, expected] :
         std::vector<std::pair<std::vector<std::string>, int>>{{{"OK"}, 0}, {{"Retry", "Cancel"}, 1}}) {
        answers.clear();
        show(buttons);
        // Any other key is swallowed while the box is open, but gives no answer.
        EXPECT_TRUE(stage->handleKey("Space"));
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(stage->handleKey("Escape"));
        EXPECT_EQ(answers, std::vector<int>{expected});
        EXPECT_FALSE(stage->handleKey("Escape")) << "the key goes on to the game once the box is gone";
    }
}

TEST_F(NativeAlertBoxTest, ThePointerDoesNotReachWhatLiesBelowTheBox) {
    show({"OK"});
    EXPECT_TRUE(click({5, 5}));  // the backdrop, far from the panel
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(box());
}

TEST_F(NativeAlertBoxTest, ALaterAlertStandsAboveAndEachIsAnsweredOnItsOwn) {
    show({"First"});
    // Adds 20 whatever the index, because both alerts have a single button and would otherwise
    // both answer 0.
    NativeAlert::show("Second", "", {"Two"}, [this](int) { answers.push_back(20); });
    EXPECT_TRUE(stage->handleKey("Escape"));
    EXPECT_EQ(answers, std::vector<int>{20});
    EXPECT_TRUE(stage->handleKey("Escape")) << "the first alert has the focus again";
    EXPECT_EQ(answers, (std::vector<int>{20, 0}));
}

TEST_F(NativeAlertBoxTest, TheTextsAndButtonLabelsAreDrawn) {
    show({"Retry", "Cancel"});
    nativetest::RecordingPainter painter(*fakes.engine);
    stage->render(painter);
    std::string drawn;
    // The separator keeps a label from being matched across two neighbouring draw calls.
    for (const auto& call : painter.calls) drawn += call.text + "|";
    for (const char* text : {"Connection error", "Retry", "Cancel"})
        EXPECT_NE(drawn.find(text), std::string::npos) << text << " in " << drawn;
}

}  // namespace
