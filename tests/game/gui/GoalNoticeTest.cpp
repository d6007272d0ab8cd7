// The goal notice of a level: its 2000 ms at "pause", the backdrop and Back, the goal texts.

#include <gtest/gtest.h>

#include "game/gameplay/Field.h"
#include "game/gui/dialogs/MenuInformation.h"
#include "tests/game/gui/FlowDialogsFixture.h"

namespace nestora::test {
namespace {

// Opens the goal notice for location 1, level 4 on a four-frame layout, then checks how it closes
// and what it tells. SetUp supplies the texts, the layout and a field with level data, since the
// record passed on opening carries nothing but the callback. The callback count is the main
// witness: by the timer, a tap or the Back key, it must rise by one, some frames after the closing
// starts.
class GoalNoticeTest : public FlowDialogsFixture {
protected:
    void SetUp() override {
        FlowDialogsFixture::SetUp();
        texts = goalTexts();
        layoutWith("MENU_INFORM", {"TEXT_TARGET__1", "TEXT_TARGET__2", "ICON_TARGET__1", "ICON_TARGET__2"}, 4,
                   Json{{"pause", 2}, {"finish", 3}});
        level({{"type", "blue"}, {"eggsCount", 3}});
    }
    void TearDown() override {
        Field::resetForTests();
        FlowDialogsFixture::TearDown();
    }
    void level(Json record) {
        // The record is a copy, so the star points, height and steps added below go to the field
        // and not back to the caller. Steps given by a case are kept; 20 is just the default.
        defineLevel(1, 4, record);
        Config::iam->setLastLocaton(1);
        Config::iam->setLastLevl(4);
        auto field = Field::create();
        record["starPoints"] = Json::array({3000, 2000, 1000});
        record["height"] = 9;
        if (!record.contains("steps")) record["steps"] = 20;
        field->setLevelInfo(LevelInfo::create(record));
    }
    std::shared_ptr<MenuInformation> open() {
        auto record = std::make_shared<DialogData>();
        record->callback = [this](const std::string&) { ++callbacks; };
        DisplayManager::openDialog(DisplayManager::MENU_INFORMATION, record);
        return listed<MenuInformation>();
    }
    void tapBackdrop() {
        stage->touchProcessor().touchBegan(1, 20, 20);
        stage->touchProcessor().touchEnded(1, 20, 20);
    }
    int callbacks = 0;
};

TEST_F(GoalNoticeTest, StaysTwoSecondsAtPauseThenHidesAndCallsBackOnce) {
    auto notice = open();
    ASSERT_TRUE(notice);
    frame(2);
    ASSERT_EQ(notice->curFrame(), 2) << "at \"pause\"";
    // Frame 60 is still within the wait, and by frame 66 both the wait and the closing are over.
    // The last 60 frames would reveal a second callback.
    frame(58);
    EXPECT_EQ(callbacks, 0) << "2000 ms at pause";
    frame(6);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(notice->stage()) << "removed";
    frame(60);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(GoalNoticeTest, ABackdropTapWhileOpeningClosesAtOnce) {
    auto notice = open();
    ASSERT_TRUE(notice);
    tapBackdrop();
    EXPECT_EQ(notice->typeShow, BaseConstructor::HIDE);
    frame(4);
    EXPECT_EQ(callbacks, 1) << "the closing frames, then the callback";
    // The notice has already gone, so this tap must not raise the count again.
    tapBackdrop();
    frame(4);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(GoalNoticeTest, TheBackKeyClosesIt) {
    auto notice = open();
    frame(3);
    DisplayManager::closeLastDialog();
    frame(4);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(listed<MenuInformation>());
}

TEST_F(GoalNoticeTest, TellsTheGoalOfTheLevelTypeAndThePointsOfTheNextStar) {
    for (const auto& c : goalCases()) {
        SCOPED_TRACE(c.name);
        level(c.level);
        // Stars left from an earlier case would change which star comes next, so the results are
        // emptied before this case's own are added.
        Userlevels::setLevels(nlohmann::json::array());
        if (c.starsBefore > 0) wonBefore(1, 4, c.starsBefore);
        auto notice = open();
        ASSERT_TRUE(notice);
        frame(2);
        EXPECT_EQ(labelText(*notice, "TEXT_TARGET__1"), c.goal);
        EXPECT_NE(labelText(*notice, "TEXT_TARGET__2").find(c.points), std::string::npos)
            << labelText(*notice, "TEXT_TARGET__2");
        EXPECT_EQ(clipFrame(*notice, "ICON_TARGET__1"), c.goalIcon);
        EXPECT_EQ(clipFrame(*notice, "ICON_TARGET__2"), 2);
        // Closed within the round, so that the next open() cannot pick up this notice.
        notice->closeDialog();
        frame(4);
        ASSERT_FALSE(listed<MenuInformation>());
    }
}

}  // namespace
}  // namespace nestora::test
