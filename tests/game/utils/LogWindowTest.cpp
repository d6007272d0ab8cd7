/*
 * Checks the window that shows the log over the game. show builds a container on the native stage
 * with a text field and named buttons, and the tests drive it with pointer events sent to that
 * stage. The window shows a snapshot: lines logged later reach the buffer but not the field. It
 * also holds back presses from the game until it is closed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/StoppingPropagationManager.h"
#include "vexel/native/NativeButton.h"
#include "vexel/native/NativeContainer.h"
#include "vexel/native/NativeScrollArea.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/SystemServices.h"

namespace nestora {
namespace {

using vexel::NativePointerKind;

class LogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Config::stage = stage;
        // With both scales at 1, the sizes checked below are plain stage units.
        Config::my_scale = 1;
        Config::scaleFactor = 1;
        vexel::SystemServices::setInstance(system);
        Log::getInstanse().init();
        Log::add("first");
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        vexel::SystemServices::setInstance(nullptr);
    }
    Log& log() { return Log::getInstanse(); }
    // A press and a release on the button, as the window hands them to the native stage.
    void tap(const std::string& label) {
        auto button = std::dynamic_pointer_cast<vexel::NativeButton>(log().cont->childByName(label));
        // The button is found by its label, which serves as the child's name. The assertion leaves
        // only this helper, so the test goes on without a tap.
        ASSERT_NE(button, nullptr) << label;
        // A point 5 by 5 inside the button, turned into stage coordinates, keeps the tap
        // independent of where the window puts it.
        const vexel::Point p = button->toStage().apply({5, 5});
        stage->handlePointer({NativePointerKind::Down, p.x, p.y, 0, 0});
        stage->handlePointer({NativePointerKind::Up, p.x, p.y, 0, 0});
    }
    // The text of every line after its time prefix.
    static std::string lineText(const std::string& line) { return line.substr(line.find("] ") + 2); }

    std::shared_ptr<vexel::NativeStage> stage = std::make_shared<vexel::NativeStage>(800, 600);
    std::shared_ptr<vexel::RecordingSystemServices> system =
        std::make_shared<vexel::RecordingSystemServices>();
};

TEST_F(LogWindowTest, TheWindowShowsTheBufferAsItWasAndKeepsInputFromTheGame) {
    // Read before show, so the field is compared with the buffer as it was when the window opened.
    const std::string before = log().getLog();
    log().show();
    ASSERT_TRUE(log().isShowed);
    EXPECT_EQ(log()._textField->text(), before);
    EXPECT_TRUE(log()._textField->atEnd());
    // On the 800 by 600 stage the field is 100 smaller each way: 50 is left on both sides, 25
    // above and 75 below.
    EXPECT_EQ(log()._textField->width(), 700);
    EXPECT_EQ(log()._textField->height(), 500);
    EXPECT_EQ(log()._textField->x, 50);
    EXPECT_EQ(log()._textField->y, 25);
    Log::add("later");
    EXPECT_EQ(log()._textField->text(), before);
    // A press anywhere on the window goes no further; a release does.
    EXPECT_TRUE(stage->handlePointer({NativePointerKind::Down, 5, 5, 0, 0}));
    EXPECT_FALSE(stage->handlePointer({NativePointerKind::Up, 5, 5, 0, 0}));
}

TEST_F(LogWindowTest, ClearEmptiesBothAndLeavesOnlyItsOwnLine) {
    log().show();
    tap("Clear");
    EXPECT_EQ(log()._textField->text(), "");
    const std::string buffer = log().getLog();
    // The buffer is emptied first and the message added afterwards, so exactly one line remains
    // while the field stays empty.
    EXPECT_EQ(lineText(buffer), "The log has cleared! \n");
    tap("Copy");
    // The clipboard gets the buffer from before the message about copying, which is logged
    // afterwards.
    EXPECT_EQ(system->clipboard, buffer);
    EXPECT_EQ(lineText(log().getLog().substr(buffer.size())), "The log has been copy! \n");
}

TEST_F(LogWindowTest, CloseTakesTheWindowAwayAndLogsIt) {
    log().show();
    // Keeps the container alive after the log drops its own pointer, so its parent and its
    // registration can still be checked.
    auto window = log().cont;
    tap("Close");
    EXPECT_FALSE(log().isShowed);
    EXPECT_EQ(log().cont, nullptr);
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_FALSE(StoppingPropagationManager::isRegistered(window.get()));
    const std::string buffer = log().getLog();
    EXPECT_NE(buffer.find("The window of log has hidden! \n"), std::string::npos);
    // The same press that the open window took now goes through to the game.
    EXPECT_FALSE(stage->handlePointer({NativePointerKind::Down, 5, 5, 0, 0}));
}

TEST_F(LogWindowTest, WithoutANativeStageNothingOpens) {
    // Clears only the configured stage; the fixture still holds the object.
    Config::stage.reset();
    log().show();
    EXPECT_FALSE(log().isShowed);
}

}  // namespace
}  // namespace nestora
