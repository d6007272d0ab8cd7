// The start of a level on its screen: the curtain leaves a second after the field has its
// size, the goal notice shows for 2000 ms before play (levels under 17 rows) or after the
// field is shown at its play window (taller levels), and a quit during the notice keeps play
// from starting.

#include <gtest/gtest.h>

#include "game/gui/dialogs/MenuInGame.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "tests/game/gameplay/LevelScreenFixture.h"

namespace nestora::test {
namespace {

class LevelStartTest : public LevelScreenFixture {
protected:
    MenuInGame& hud() { return *IngameWindow::menuInGame(); }
};

TEST_F(LevelStartTest, TheFieldsBlocksLieInTheHolderWithTheEffectsLayerAboveThem) {
    play(levelRecord("green"));
    frame(2);
    ASSERT_TRUE(hud().fContainer());
    const auto& holder = hud().fContainer()->containerField();
    ASSERT_EQ(holder->numChildren(), 2);
    EXPECT_EQ(holder->children()[0], Field::instance()->container());
    EXPECT_EQ(holder->children()[1], IngameWindow::getAnimationLayer());
}

TEST_F(LevelStartTest, TheCurtainLeavesOneSecondAfterTheFieldHasItsSize) {
    record({EngineEvents::CALCSIZE, EngineEvents::ADDITIONAL_ASSETS_LOAD_END});
    play(levelRecord("green"));
    frame(1);
    ASSERT_EQ(sent(EngineEvents::CALCSIZE).size(), 1u);
    frame(29);
    EXPECT_TRUE(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_END).empty());
    frame(2);
    EXPECT_EQ(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_END).size(), 1u);
}

TEST_F(LevelStartTest, AShortLevelShowsTheNoticeForTwoSecondsThenPlays) {
    play(levelRecord("green"));
    frame(1);
    send(EngineEvents::REMOVE_PRELOADER);
    EXPECT_TRUE(listed(DisplayManager::MENU_INFORMATION));
    EXPECT_TRUE(Field::instance()->stopped());
    frame(55);
    EXPECT_FALSE(hud().gameReady()) << "the notice stays 2000 ms";
    frame(20);
    EXPECT_TRUE(hud().gameReady());
    EXPECT_FALSE(Field::instance()->stopped());
    EXPECT_FALSE(listed(DisplayManager::MENU_INFORMATION));
}

struct HeightCase {
    int32_t height;
    bool shownBeforeNotice;
};

class NoticeOrder : public LevelStartTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(NoticeOrder, ComesBeforeTheFieldUnderSeventeenRowsAndAfterFromThereOn) {
    play(levelRecord("green", GetParam().height));
    auto field = Field::instance();
    const int32_t rows = field->calcRowScroll();
    ASSERT_GT(rows, 0);
    const double hidden = field->container()->y();
    send(EngineEvents::REMOVE_PRELOADER);
    ASSERT_TRUE(listed(DisplayManager::MENU_INFORMATION));
    const double atNotice = field->container()->y();
    EXPECT_EQ(atNotice == hidden + rows * 70, GetParam().shownBeforeNotice);
    frame(75);
    EXPECT_DOUBLE_EQ(field->container()->y(), hidden + rows * 70);
    EXPECT_TRUE(hud().gameReady());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoticeOrder, ::testing::Values(HeightCase{16, false}, HeightCase{17, true}));

TEST_F(LevelStartTest, AQuitDuringTheNoticeKeepsPlayFromStarting) {
    play(levelRecord("green"));
    send(EngineEvents::REMOVE_PRELOADER);
    end(EngineEvents::USER_CLOSE_WINDOW);
    frame(75);
    EXPECT_FALSE(hud().gameReady());
    EXPECT_TRUE(Field::instance()->stopped());
}

}  // namespace
}  // namespace nestora::test
