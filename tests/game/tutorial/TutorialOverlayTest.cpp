// The overlay's life: asked for, drawn, closed between sub-steps, redrawn, aborted.

#include "game/gui/dialogs/MenuYesNo.h"
#include "game/net/socialapi/KroSocApi.h"
#include "tests/game/gui/GroupBackEnd.h"
#include "tests/game/tutorial/TutorialFixture.h"
#include "vexel/display/ColorQuad.h"

namespace nestora::test {
namespace {

/// Rows 7 and 8 of the window hold a green group of exactly 14 (columns 1-7), the rest no pair.
std::vector<std::string> firstLevelRows() {
    // Row 6 holds no green and matches row 7 at neither end (B over R, Y over B), and the ends of
    // rows 7 and 8 differ too. The group therefore stays at 7 + 7 = 14 stones; a green or matching
    // end stone here would break the tests that count it.
    auto rows = noPairs(9);
    rows[7] = "RGGGGGGGB";
    rows[8] = "YGGGGGGGR";
    rows[6] = "BRBYBYBRY";
    return rows;
}

class TutorialOverlayTest : public TutorialTest {
protected:
    // The back end and the pet-screen flag are globals that outlive a test. They are put back here
    // so that one test's group or screen does not decide how the next test's overlay behaves.
    void TearDown() override {
        KroSocApi::api.reset();
        Config::isTamagotchi = false;
        TutorialTest::TearDown();
    }
};

// Level 1 with step 2 is logged as id 12. The test follows one sub-step from the ask through its
// shade and hand to the tip, which needs further frames.
TEST_F(TutorialOverlayTest, TheFirstLevelShadesTheGreenGroupWithSoftHoles) {
    field(firstLevelRows());
    auto overlay = ask(1, 2);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(TutorialBase::instance, overlay.get());
    EXPECT_TRUE(logged("SHOW TUTOR")) << "the id and the sub-step are logged";
    EXPECT_TRUE(logged("id_mask = 12"));
    const auto framed = cellsOf(overlay->pointBlock());
    ASSERT_EQ(framed.size(), 14u);
    // A cell index counts nine to a row, so cell % 9 is the column. Together with the count of 14
    // this pins the framed blocks to columns 1 to 7.
    for (int32_t cell : framed) EXPECT_TRUE(cell % 9 >= 1 && cell % 9 <= 7) << cell;
    // The shade: the lowest child, a quarter-size picture covering the stage, taking no touches.
    ASSERT_EQ(overlay->getChildIndex(overlay->mask().get()), 0);
    auto image = std::dynamic_pointer_cast<vexel::ImageNode>(overlay->mask()->getChildByName("blackout"));
    ASSERT_TRUE(image);
    // The node covers the full stage while its bitmap is 768 / 4 = 192 wide, which is why
    // shadeAlphaAt scales a stage point by _H_SCALE before it reads a pixel.
    EXPECT_DOUBLE_EQ(image->width(), 768);
    EXPECT_DOUBLE_EQ(image->height(), 1024);
    EXPECT_EQ(overlay->bmDataBG()->width(), 192);
    EXPECT_FALSE(overlay->mask()->touchable());
    EXPECT_FALSE(overlay->emptyMask());
    EXPECT_FALSE(overlay->hitState());
    // Clear over a framed block's middle, 0.6 black far from the group, soft at its edge.
    const auto first = overlay->pointBlock().front()->getBounds(stage.get());
    // The offsets 36 and 38 are about half of a 73 x 76 block. Full shade reads as 0.6 * 255 =
    // 153.
    EXPECT_EQ(shadeAlphaAt(*overlay, first.x + 36, first.y + 38), 0);
    EXPECT_EQ(shadeAlphaAt(*overlay, 400, 100), 153);
    int soft = 0;
    // The leftmost block is searched for by its stage position, so the check does not depend on
    // the order of the framed list. Its left side borders on shade, whereas an inner block's side
    // would border on another hole.
    const auto left = std::min_element(overlay->pointBlock().begin(), overlay->pointBlock().end(),
                                       [&](const auto& a, const auto& b) {
                                           return a->getBounds(stage.get()).x < b->getBounds(stage.get()).x;
                                       });
    const auto edge = (*left)->getBounds(stage.get());
    // Nine samples run from 16 px outside the edge to 16 px inside it. A step of 4 stage pixels is
    // one pixel of the quarter-size bitmap, so no pixel column is skipped. A hard edge would give
    // only 0 or 153 and leave the count at zero.
    for (double x = edge.x - 16; x <= edge.x + 16; x += 4) {
        const int a = shadeAlphaAt(*overlay, x, edge.y + 38);
        if (a > 0 && a < 153) ++soft;
    }
    EXPECT_GE(soft, 2) << "the hole's edge is blurred";
    // The hand stands on the 11th framed block (position 10), moved by half a block right and
    // a block down at 0 degrees.
    ASSERT_TRUE(overlay->helpArrow());
    const auto handBlock = overlay->pointBlock()[10]->getBounds(stage.get());
    // 73 / 2 is integer division, so the expected shift is 36 px and not 36.5. EXPECT_DOUBLE_EQ
    // would reject the half pixel.
    EXPECT_DOUBLE_EQ(overlay->helpArrow()->x(), handBlock.x + 73 / 2);
    EXPECT_DOUBLE_EQ(overlay->helpArrow()->y(), handBlock.y + 76);
    EXPECT_FALSE(overlay->helpArrow()->touchable());
    // The tip arrives a frame later, on top, as "tutorDialog".
    EXPECT_FALSE(overlay->getChildByName("tutorDialog"));
    frame(2);
    auto tip = std::dynamic_pointer_cast<MenuTips>(overlay->getChildByName("tutorDialog"));
    ASSERT_TRUE(tip);
    // Children are drawn in index order, so the last index means that neither the shade nor the
    // hand covers the tip.
    EXPECT_EQ(overlay->getChildIndex(tip.get()), overlay->numChildren() - 1);
    EXPECT_EQ(tip->text(), LangData::get("tutorial_2_step1"));
    EXPECT_FALSE(tip->closed());
}

TEST_F(TutorialOverlayTest, AMoveUnderTheShadePlaysAndEndsTheFieldLesson) {
    auto f = field(firstLevelRows());
    auto overlay = ask(1, 2);
    ASSERT_TRUE(overlay);
    // The index and the block are both taken before the move, because afterwards the cell is
    // compared with the block that used to stand there.
    const int32_t cell = overlay->pointBlock().front()->index();
    const auto block = f->blockAt(cell);
    touch(block, vexel::TouchPhase::Began);
    EXPECT_EQ(TutorialBase::instance, overlay.get()) << "a touch alone ends nothing";
    touch(block, vexel::TouchPhase::Ended);
    EXPECT_FALSE(f->blockAt(cell) == block) << "the group was removed";
    // The blocks it framed have moved: the lesson's only sub-step is over.
    EXPECT_EQ(TutorialBase::instance, nullptr);
    // The sub-step has ended but the overlay still waits out its delay. Only after that does it
    // look for the next sub-step, find none and leave the stage; the extra 20 ms carries the clock
    // past the delay.
    advanceMs(TutorialBase::NEXT_STEP_DELAY_MS + 20);
    EXPECT_TRUE(overlay->finished());
    EXPECT_FALSE(stage->getChildByName("tutorial"));
    EXPECT_TRUE(f->container()->touchable());
}

TEST_F(TutorialOverlayTest, AMissOrAnArmedBoosterKeepsTheSubStep) {
    // A single stone is no move; the spoon lesson's second sub-step waits for its panel.
    auto f = field(firstLevelRows());
    auto overlay = ask(1, 2);
    ASSERT_TRUE(overlay);
    // The window's first cell lies in the rows without pairs, so a full touch on it removes
    // nothing.
    const auto lone = f->blockAt(f->begin());
    touch(lone, vexel::TouchPhase::Began);
    touch(lone, vexel::TouchPhase::Ended);
    EXPECT_EQ(TutorialBase::instance, overlay.get());
    // The second half needs a fresh field, so the running overlay is aborted and the stage emptied
    // before the restart.
    TutorialBase::abortAny();
    stage->removeChildren(0, -1, true);
    restart();

    field(firstLevelRows());
    overlay = ask(9, 2);
    ASSERT_TRUE(overlay);
    reach(overlay, 1);
    ASSERT_TRUE(BoosterManager::activeBooster());
    // The move is reported directly, without touching the field. With a booster armed it must not
    // count as the end of the sub-step.
    TutorialBase::playerMoved();
    EXPECT_EQ(TutorialBase::instance, overlay.get());
    EXPECT_EQ(overlay->langDataStep(), 1);
}

TEST_F(TutorialOverlayTest, BetweenSubStepsTheFieldTakesNoTouchesThenTheTutorialFinishes) {
    auto f = field(firstLevelRows());
    auto overlay = ask(1, 2);
    ASSERT_TRUE(overlay);
    // Without an argument closeTutorial ends just the current sub-step: the overlay is emptied and
    // gives up the instance, but it is not finished and keeps the field blocked.
    overlay->closeTutorial();
    EXPECT_EQ(TutorialBase::instance, nullptr);
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_FALSE(f->container()->touchable()) << "no touch reaches the field in the gap";
    EXPECT_FALSE(overlay->finished());
    // The clock stops 50 ms short of the delay and then goes 50 ms past it, so the two checks
    // enclose the moment the overlay finishes.
    advanceMs(TutorialBase::NEXT_STEP_DELAY_MS - 50);
    EXPECT_FALSE(overlay->finished());
    advanceMs(100);
    // Id 12 has one sub-step: the next is the end.
    EXPECT_TRUE(overlay->finished());
    EXPECT_TRUE(logged("Tutorial finished."));
    EXPECT_TRUE(f->container()->touchable());
    EXPECT_FALSE(stage->getChildByName("tutorial"));
}

TEST_F(TutorialOverlayTest, OnlyAnEmptyMaskOrGroupBLetsATouchEndTheSubStep) {
    struct Case {
        const char* group;
        bool emptyShade;
        int32_t subStepAfter;
    };
    // The first case is the baseline, where a shaded overlay ignores the touch. The second changes
    // only the group and the third has an empty shade under another group, so each shows one
    // reason on its own.
    for (const Case c : {Case{"", false, 0}, Case{"b", false, 1}, Case{"A", true, 1}}) {
        SCOPED_TRACE(std::string(c.group) + (c.emptyShade ? " empty" : " shaded"));
        KroSocApi::api = std::make_shared<GroupBackEnd>(c.group);
        // Without the group of 14 the first tutorial frames nothing.
        auto f = field(c.emptyShade ? noPairs(9) : firstLevelRows());
        auto overlay = ask(1, 2);
        ASSERT_TRUE(overlay);
        // In the empty case field() has still given the top right cell its neighbour's colour, so
        // the level runs with a single pair, too small to be framed.
        EXPECT_EQ(overlay->emptyMask(), c.emptyShade);
        EXPECT_EQ(logged("[TutorialBase] nothing to frame"), c.emptyShade);
        EXPECT_EQ(overlay->holdsBackKey(), !c.emptyShade) << "Back reaches the game past an empty overlay";
        // Only the start of a touch is sent, so no move is played and a change of sub-step can
        // come from the overlay alone.
        touch(f->blockAt(f->begin()), vexel::TouchPhase::Began);
        // The counter is expected to move as soon as the sub-step closes, without the test waiting
        // for the delay.
        EXPECT_EQ(overlay->langDataStep(), c.subStepAfter);
        TutorialBase::abortAny();
        // logged() searches every line collected so far, so a line left from this case would spoil
        // the next one's check for the missing frame.
        lines.clear();
        stage->removeChildren(0, -1, true);
        restart();
    }
}

TEST_F(TutorialOverlayTest, AResizeEmptiesTheOverlayAndRedrawsTheSubStepLater) {
    field(firstLevelRows());
    auto overlay = ask(1, 2);
    ASSERT_TRUE(overlay);
    frame(2);
    // A resize empties the overlay and frees the instance as a close does, but the same sub-step
    // is due again: after the delay the counter is still 0 and the 14 blocks are framed anew.
    overlay->RotateDlg();
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_EQ(TutorialBase::instance, nullptr);
    EXPECT_TRUE(logged("[TutorialBase.RotateDlg]: "));
    advanceMs(TutorialBase::ROTATE_DELAY_MS + 20);
    EXPECT_EQ(TutorialBase::instance, overlay.get());
    EXPECT_EQ(overlay->langDataStep(), 0);
    EXPECT_TRUE(overlay->mask()->getChildByName("blackout"));
    EXPECT_EQ(overlay->pointBlock().size(), 14u);
}

TEST_F(TutorialOverlayTest, AResizeOnALevelThePlayerHasPassedEndsTheTutorial) {
    auto f = field(firstLevelRows());
    auto overlay = ask(1, 2);
    ASSERT_TRUE(overlay);
    // The player is now beyond level 1, so there is nothing to redraw, and the overlay must finish
    // within the call and not after the rotate delay.
    Config::iam->setLevel(3);
    overlay->RotateDlg();
    EXPECT_TRUE(overlay->finished());
    EXPECT_TRUE(f->container()->touchable()) << "the field is not left without touches";
}

TEST_F(TutorialOverlayTest, APassedLevelCallsBackAndThePetScreenIdHasNoScript) {
    struct Case {
        const char* what;
        int32_t playerLevel;
        bool petScreen;
        int32_t level, step;
        bool logsFinished;
    };
    // The log tells the two ways to the callback apart: a passed level calls back without the
    // closing line, while an id without a script writes it.
    for (const Case c :
         {Case{"passed level", 5, false, 1, 2, false}, Case{"pet screen 13", 5, true, 1, 3, true},
          Case{"no script 33", 1, false, 3, 3, true}}) {
        SCOPED_TRACE(c.what);
        Config::iam->setLevel(c.playerLevel);
        Config::isTamagotchi = c.petScreen;
        lines.clear();
        int calls = 0;
        DisplayManager::addTutorial(c.level, c.step, [&] { ++calls; });
        // The callback has to run exactly once and before addTutorial returns, since no frame is
        // advanced here.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(TutorialBase::instance, nullptr);
        EXPECT_FALSE(stage->getChildByName("tutorial")) << "nothing stays on the stage";
        EXPECT_EQ(logged("Tutorial finished."), c.logsFinished);
    }
}

TEST_F(TutorialOverlayTest, TheBannerDuringTheGapCancelsThePendingSubStep) {
    field(firstLevelRows());
    auto overlay = ask(5, 2);  // three sub-steps
    ASSERT_TRUE(overlay);
    overlay->closeTutorial();
    ASSERT_EQ(TutorialBase::instance, nullptr);
    // The instance is already null in the gap, so the abort has to reach the waiting overlay by
    // other means than TutorialBase::instance.
    DisplayManager::openDialog("MenuNotEnough");
    EXPECT_TRUE(overlay->finished());
    // The first sub-step logged its own "SHOW TUTOR", so the lines are cleared before the wait.
    lines.clear();
    advanceMs(1000);
    EXPECT_FALSE(logged("SHOW TUTOR")) << "nothing is drawn after the abort";
    EXPECT_EQ(TutorialBase::instance, nullptr);
    EXPECT_FALSE(stage->getChildByName("tutorial"));
}

TEST_F(TutorialOverlayTest, ApplyOrCancelOnTheConfirmationPanelEndsTheBoosterLesson) {
    for (const bool apply : {true, false}) {
        SCOPED_TRACE(apply ? "apply" : "cancel");
        auto f = field(firstLevelRows());
        auto overlay = ask(9, 2);
        ASSERT_TRUE(overlay);
        EXPECT_TRUE(logged("[TutorialBase] nothing to frame")) << "no carousel on this stage";
        reach(overlay, 1);
        ASSERT_EQ(overlay->langDataStep(), 1);
        ASSERT_TRUE(BoosterManager::activeBooster()) << "the spoon is armed";
        EXPECT_EQ(cellsOf(overlay->pointBlock()).size(), 1u);
        frame(30);
        if (apply)
            BoosterManager::activeBooster()->applyBoosterActionClicked();
        else
            BoosterManager::activeBooster()->hidePanel();
        // Either button ends the whole lesson at once, with no delay between sub-steps to wait
        // for.
        EXPECT_TRUE(overlay->finished());
        EXPECT_EQ(TutorialBase::instance, nullptr);
        EXPECT_TRUE(f->container()->touchable());
        // Applying the booster may leave the field in motion, so it is given time to settle before
        // the stage is emptied. The limit of 120 frames keeps a field that does not settle from
        // hanging the test.
        for (int i = 0; i < 120 && Field::instance() && !Field::instance()->isSettled(); ++i) frame();
        stage->removeChildren(0, -1, true);
        lines.clear();
        restart();
    }
}

TEST_F(TutorialOverlayTest, TheApplyButtonListenerLivesAsLongAsTheOverlay) {
    field(firstLevelRows());
    auto overlay = ask(9, 2);
    ASSERT_TRUE(overlay);
    reach(overlay, 1);
    BoosterManager::resetForTests();  // no panel: each framing attempt is logged
    auto showed = [] {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOWED_DIALOG_YES_NO);
    };
    // With no panel to find, each run of the listener adds one error line, so the count of lines
    // is the count of runs.
    auto errors = [&] {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Error: Can't get button apply from dialog Yes-No!") != std::string::npos;
        });
    };
    showed();
    showed();
    EXPECT_EQ(errors(), 2) << "every panel shown while the overlay lives is framed";
    // With true the overlay closes for good instead of going on to its next sub-step, and the
    // third event must then add no line.
    overlay->closeTutorial(true);
    showed();
    EXPECT_EQ(errors(), 2) << "the listener leaves with the overlay";
}

TEST_F(TutorialOverlayTest, APanelShownBeforeTheCloudsLastSubStepHasItsApplyButtonFramed) {
    // The panel's buttons as plain boxes (the layout's own are built by the element factory).
    ScreenSources::get().elementsCreatorGet = [](const std::string& name,
                                                 const std::string&) -> ScreenSources::NodePtr {
        // rfind with position 0 matches only at the start of the name, so every element whose name
        // begins with BTN_BLUE becomes a box and the others get null.
        if (name.rfind("BTN_BLUE", 0) == 0) return std::make_shared<vexel::ColorQuad>(180, 80);
        return nullptr;
    };
    field(firstLevelRows());
    auto overlay = ask(5, 2);
    ASSERT_TRUE(overlay);
    reach(overlay, 1);
    ASSERT_EQ(overlay->langDataStep(), 1);
    // The level's end fires the charged cloud: its panel has shown before the last sub-step.
    BoosterManager::freeTutorialBooster("petard");
    frame(30);
    const auto panel = BoosterManager::activeBooster();
    ASSERT_TRUE(panel && panel->shown());
    reach(overlay, 2);
    ASSERT_EQ(overlay->langDataStep(), 2);
    // The hand for the button is looked up on the stage itself, not among the overlay's children.
    EXPECT_TRUE(stage->getChildByName(TutorialBase::_POINTER_NAME)) << "the apply button's hand";
    EXPECT_FALSE(logged("Error: Can't get button apply from dialog Yes-No!"));
}

TEST_F(TutorialOverlayTest, APanelWithoutAnApplyButtonIsLogged) {
    field(firstLevelRows());
    auto overlay = ask(12, 2);
    ASSERT_TRUE(overlay);
    // The framing is called directly, without the event that a shown panel sends.
    overlay->addMaskForBtnApply();
    EXPECT_TRUE(logged("Error: Can't get button apply from dialog Yes-No!"));
}

TEST_F(TutorialOverlayTest, AHandIndexBeyondTheListGivesHolesWithoutAHand) {
    field(firstLevelRows());
    auto overlay = ask(1, 2);
    ASSERT_TRUE(overlay);
    std::vector<std::shared_ptr<Block>> five(overlay->pointBlock().begin(),
                                             overlay->pointBlock().begin() + 5);
    // The hand made by ask() is dropped first, otherwise the check below would find it and not the
    // result of this call.
    overlay->setHelpArrow(nullptr);
    // Five blocks have positions 0 to 4, so 9 lies beyond the list and 4, used further down, is
    // the last valid one.
    auto image = overlay->createSquareMaskArea(five, 30, 9);
    ASSERT_TRUE(image);
    EXPECT_FALSE(overlay->helpArrow());
    for (const auto& b : five) {
        const auto r = b->getBounds(stage.get());
        EXPECT_EQ(shadeAlphaAt(*overlay, r.x + 36, r.y + 38), 0);
    }
    overlay->createSquareMaskArea(five, 30, 4);
    EXPECT_TRUE(overlay->helpArrow()) << "the last position still gets one";
}

TEST_F(TutorialOverlayTest, TheCatalogueAnswersOverItsFirstCopy) {
    struct Case {
        int32_t level, step;
        bool has;
    };
    // Being in the catalogue does not mean having a script: level 3 step 3 is listed here, yet
    // asking for it elsewhere in these tests finishes at once.
    for (const Case c : {Case{0, 1, true}, Case{3, 3, true}, Case{39, 1, true}, Case{1, 12, false},
                         Case{1, 2, true}, Case{166, 2, true}, Case{2, 3, false}})
        EXPECT_EQ(TutorialStep::hasTutorial(c.level, c.step), c.has) << c.level << " " << c.step;
    // Values changed after the first call do not count here.
    TutorialStep::TUTOR_TRYCLICK = 0;
    EXPECT_TRUE(TutorialStep::hasTutorial(2, 2));
}

TEST_F(TutorialOverlayTest, AServerZeroForTheFirstPlayBeforeOrAfterTheFirstQuery) {
    auto f = field(firstLevelRows());
    // Before the first query: level 1 shows no tutorial.
    TutorialStep::TUTOR_FIRST_PLAY = 0;
    // One counter serves both halves, so the later expectation of 2 means one callback from each.
    int calls = 0;
    DisplayManager::addTutorial(1, 2, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(stage->getChildByName("tutorial"));
    // After it: the overlay is made, finds no script for 12 and finishes at once.
    TutorialStep::resetForTests();
    // This query makes the catalogue take its copy, and its answer shows that the reset has undone
    // the zero set above. The zero that follows therefore reaches the script lookup but not the
    // catalogue.
    EXPECT_TRUE(TutorialStep::hasTutorial(1, 2));
    TutorialStep::TUTOR_FIRST_PLAY = 0;
    lines.clear();
    DisplayManager::addTutorial(1, 2, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(logged("Tutorial finished."));
    EXPECT_FALSE(stage->getChildByName("tutorial"));
    EXPECT_TRUE(f->container()->touchable());
}

TEST_F(TutorialOverlayTest, AServerValueMovesATutorialAndTheFirstOfTheOrderWins) {
    field(firstLevelRows());
    // The green road point's value given to the first play: the road point's row wins, and
    // without a road point handed in it frames nothing.
    TutorialStep::TUTOR_GREEN_ROADPOINT = 12;
    auto overlay = ask(1, 2);
    ASSERT_TRUE(overlay);
    // The field does hold the group of 14, so an empty mask can only mean that the first play's
    // own row was not the one chosen.
    EXPECT_TRUE(overlay->emptyMask());
    EXPECT_TRUE(logged("[TutorialBase] nothing to frame"));
}

}  // namespace
}  // namespace nestora::test
