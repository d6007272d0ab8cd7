/*
 * Checks how an alert's answer finds its way back to the code that asked. Without a presenter the
 * answer waits for a FrameLoop step, which the tests trigger themselves; with one, the presenter
 * receives an answer function and may call it later. The fixture clears the alert state around
 * each test, and the log and the error hook show what happened when a presenter or a handler
 * throws.
 */
#include "vexel/services/NativeAlert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/vexel/runtime/RuntimeFixture.h"
#include "vexel/runtime/TestReset.h"

namespace {

using vexel::NativeAlert;

class NativeAlertTest : public vexel::test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        NativeAlert::reset();
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        RuntimeTest::TearDown();
    }
};

TEST_F(NativeAlertTest, WithoutAPresenterTheFirstButtonAnswersOnTheNextPass) {
    std::vector<int> answers;
    NativeAlert::show("Update", "No space left", {"Retry", "Quit"}, [&](int i) { answers.push_back(i); });
    EXPECT_TRUE(answers.empty());                  // never within show()
    vexel::FrameLoop::instance().setFrameRate(0);  // answers come even in the background
    vexel::FrameLoop::instance().stepFrame();
    EXPECT_THAT(answers, ::testing::ElementsAre(0));
    EXPECT_THAT(logged,
                ::testing::Contains(::testing::HasSubstr("Alert \"Update\": No space left [Retry], [Quit]")));
}

TEST_F(NativeAlertTest, ScriptedAnswersAreUsedInOrderThenTheFirstButton) {
    NativeAlert::scriptAnswers({1, 7});
    std::vector<int> answers;
    for (int i = 0; i < 3; ++i) NativeAlert::show("t", "m", {"A", "B"}, [&](int k) { answers.push_back(k); });
    // One step delivers all three answers. The third alert finds the two-entry script used up,
    // which gives the last 0.
    vexel::FrameLoop::instance().stepFrame();
    EXPECT_THAT(answers, ::testing::ElementsAre(1, 0, 0));  // 7 is out of range: the first button
}

TEST_F(NativeAlertTest, NoButtonsMeansOneOkButton) {
    NativeAlert::show("t", "m", {}, nullptr);
    // This has to be an ASSERT, because the next line indexes the first element.
    ASSERT_EQ(NativeAlert::shown().size(), 1u);
    EXPECT_THAT(NativeAlert::shown()[0].buttons, ::testing::ElementsAre("OK"));
    vexel::FrameLoop::instance().stepFrame();  // an empty callback is fine
}

TEST_F(NativeAlertTest, APresenterAnswersOnceWhateverItDoes) {
    NativeAlert::Callback pending;
    std::vector<std::string> seen;
    NativeAlert::setPresenter([&](const vexel::AlertRequest& r, NativeAlert::Callback answer) {
        seen.push_back(r.title);
        // Keeping the answer function past show() lets the test call it twice. Only the first
        // call, with 1, reaches the caller; the later 0 is dropped.
        pending = std::move(answer);
    });
    std::vector<int> answers;
    NativeAlert::show("Quit?", "m", {"Yes", "No"}, [&](int i) { answers.push_back(i); });
    EXPECT_THAT(seen, ::testing::ElementsAre("Quit?"));
    pending(1);
    pending(0);
    EXPECT_THAT(answers, ::testing::ElementsAre(1));
}

TEST_F(NativeAlertTest, AFailingPresenterStillGetsTheCallerAnAnswer) {
    // The presenter throws before it answers, so the caller gets button 0 on the next step, as if
    // no presenter were set, and the exception text goes to the log.
    NativeAlert::setPresenter(
        [](const vexel::AlertRequest&, NativeAlert::Callback) { throw std::runtime_error("no window"); });
    std::vector<int> answers;
    NativeAlert::show("t", "m", {"A"}, [&](int i) { answers.push_back(i); });
    vexel::FrameLoop::instance().stepFrame();
    EXPECT_THAT(answers, ::testing::ElementsAre(0));
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("no window")));
}

TEST_F(NativeAlertTest, AThrowingCallbackIsReported) {
    std::vector<vexel::UncaughtError> errors;
    vexel::setErrorHook([&](const vexel::UncaughtError& e) { errors.push_back(e); });
    NativeAlert::show("t", "m", {"OK"}, [](int) { throw std::runtime_error("handler failed"); });
    // The handler's exception does not escape stepFrame(). It arrives at the hook once, labelled
    // with the place it came from.
    vexel::FrameLoop::instance().stepFrame();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].where, "alert callback");
}

}  // namespace
