// Arming, aiming, the effects, the payment and the step cancel of the level's boosters.

#include <gtest/gtest.h>

#include "game/figures/BalanceData.h"
#include "game/figures/levels/IStepsLimited.h"
#include "game/gameplay/data/BlockInfo.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gui/dialogs/MenuOutOfCombinations.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/game/boosters/BlockAnimated.h"
#include "game/gui/game/boosters/TuchaFx.h"
#include "game/managers/QuestManager.h"
#include "tests/game/gameplay/BoosterFixture.h"

namespace nestora::test {
namespace {

/// The nine-row field without pairs, with a chain in the window's middle cell (40).
std::vector<std::string> withChain() {
    // Called without arguments, noPairs gives the nine rows; row 4, column 4 is cell 4 * 9 + 4 =
    // 40.
    auto rows = noPairs();
    rows[4][4] = 'C';
    return rows;
}

// Each row of the table is one press on a booster button in its own freshly built field. The
// outcome is read from four places: the armed booster, the log line of the shop, the purchase
// event and the cancel event.
TEST_F(BoosterTest, AButtonPressArmsOrSaysWhy) {
    struct Case {
        const char* name;
        std::string type;
        int32_t stock;
        bool armedBefore = false;
        bool outOfCombinations = false;
        bool noLevelRecord = false;
        bool freeFlag = false;
        bool armed;
        std::string shopReason;  // "" = no shop
        bool buyEvent = false;
    };
    // The values are positional: after the stock come armedBefore, outOfCombinations,
    // noLevelRecord, freeFlag and armed, then the shop reason and the purchase event. The ball
    // needs level 12 and the fixture's player has level 10, which is why three in stock do not
    // help it.
    const std::vector<Case> cases{
        {"with stock it arms", "spring", 2, false, false, false, false, true, ""},
        {"below the unlock level nothing happens even with stock", "ball", 3, false, false, false, false,
         false, ""},
        {"no stock opens the shop from the panel", "spring", 0, false, false, false, false, false,
         "ingame_panel"},
        {"no stock at a dead field names it", "spring", 0, false, true, false, false, false, "no_combo"},
        {"no level record asks the start dialog", "spring", 0, false, false, true, false, false, "", true},
        {"the free flag arms without stock", "spring", 0, false, false, false, true, true, ""},
        {"an armed booster is only cancelled", "pick", 2, true, false, false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = boosterField(noPairs());
        if (c.stock) own(c.type, c.stock);
        if (c.armedBefore) arm("spring");
        std::shared_ptr<MenuOutOfCombinations> dead;
        // The dialog is put on the stage by hand, so the press meets a dead field without one
        // having to be played out.
        if (c.outOfCombinations) {
            dead = std::make_shared<MenuOutOfCombinations>(std::make_shared<DialogData>());
            stage->addChild(dead);
        }
        if (c.noLevelRecord) field->setLevelInfo(nullptr);
        BoosterManager::useFreeTutorialBooster = c.freeFlag;
        std::vector<nlohmann::json> bought, cancelled;
        auto s1 = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::BUY_BOOSTER, [&](const GameEvent& e) { bought.push_back(e.data.data); });
        auto s2 = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::CANCELED_BOOSTER, [&](const GameEvent& e) { cancelled.push_back(e.data.data); });
        // Arming and building the field may log as well; clearing here leaves just what this press
        // writes.
        lines.clear();
        BoosterManager::onBoosterTouch(c.type);
        EXPECT_EQ(static_cast<bool>(BoosterManager::activeBooster()), c.armed);
        if (c.armed) {
            EXPECT_EQ(BoosterManager::savedBooster(), c.type);
        }
        // The shop is another issue's placeholder: its opening is what is seen here.
        EXPECT_EQ(std::count_if(
                      lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("buy_booster") != std::string::npos; }) > 0,
                  !c.shopReason.empty());
        EXPECT_EQ(bought.size(), c.buyEvent ? 1u : 0u);
        if (c.buyEvent && !bought.empty()) {
            EXPECT_EQ(bought[0]["type"], c.type);
        }
        // The press on "pick" is spent on disarming: the single event names "spring", the booster
        // that was armed, and the two picks in stock do not get "pick" armed by the same press.
        if (c.armedBefore) {
            ASSERT_EQ(cancelled.size(), 1u);
            EXPECT_EQ(cancelled[0]["type"], "spring");
        }
        if (dead) dead->removeFromParent(true);
        BoosterManager::resetForTests();
        restart();
        // The stock would otherwise carry over, and the two springs of the first case would arm
        // where a later case expects the shop. The reset is followed by loading the catalogue
        // again for the next round.
        UserBoosters::resetForTests();
        UserBoosters::setDataBoosters(boosterCatalogue());
        // This takes the hud off the stage together with the old field, so the hud has to be added
        // again.
        stage->removeChildren(0, -1, true);
        stage->addChild(hud);
    }
}

// With the amulet the petard has a second cloud one column to the right. The aimed column is
// therefore held at 7 at most, so that the pair still fits into columns 0 to 8.
TEST_F(BoosterTest, ACloudOverTheLastColumnStandsOverTheClampedOneWithTheAmulet) {
    for (bool amulet : {false, true}) {
        SCOPED_TRACE(amulet ? "with the amulet" : "without");
        auto field = boosterField(noPairs());
        if (amulet) ownStrengthening();
        EXPECT_EQ(BoosterManager::cloudColumn(8), amulet ? 7 : 8);
        // Column 3 has a neighbour on its right, so the amulet changes nothing there.
        EXPECT_EQ(BoosterManager::cloudColumn(3), 3);
        arm("petard");
        ASSERT_TRUE(BoosterManager::cloudHitArea());
        const vexel::Rect rect = BoosterManager::aimingRect();
        EXPECT_DOUBLE_EQ(rect.width, 9 * 70.0);
        EXPECT_DOUBLE_EQ(BoosterManager::cloudCursorY(), rect.y);
        // Cell 8 of the window is the last column of its top row, the place where the clamp
        // matters.
        const int32_t last = field->begin() + 8;
        touchAt(last, vexel::TouchPhase::Moved, centreOf(last));
        const double column = amulet ? 7 : 8;
        // The cursor stands on the column's centre: 7 * 70 + 35 = 525 from the left edge with the
        // amulet, 8 * 70 + 35 = 595 without.
        EXPECT_DOUBLE_EQ(BoosterManager::cursorPosition().x, rect.x + column * 70 + 35);
        auto* cloud =
            dynamic_cast<TuchaFx*>(BoosterManager::currentAnimationPlaying()->displayObject().get());
        ASSERT_TRUE(cloud);
        // One entry for each of the nine window rows, with the top row first, as the next check
        // relies on.
        ASSERT_EQ(cloud->destroyableIndexes().size(), 9u);
        EXPECT_EQ(cloud->destroyableIndexes()[0],
                  field->blockAt(field->begin() + static_cast<int32_t>(column)));
        // The snap at the touch's end keeps it there.
        touchAt(last, vexel::TouchPhase::Ended, centreOf(last));
        // Three frames are 100 ms, time for a glide to show itself if the release pulled the
        // cursor towards the finger's column instead of the clamped one.
        frame(3);
        EXPECT_NEAR(BoosterManager::cursorPosition().x, rect.x + column * 70 + 35, 0.5);
        BoosterManager::resetForTests();
        restart();
        UserAmuletes::resetForTests();
        UserBoosters::setDataBoosters(boosterCatalogue());
        stage->removeChildren(0, -1, true);
        stage->addChild(hud);
    }
}

TEST_F(BoosterTest, TheGlideTakesItsDistanceAtAThousandPixelsASecondAndAtLeastAHundredth) {
    // A 300 by 400 offset is 500 pixels long, hence half a second. The 5 pixels of the next line
    // would take 0.005 s and are raised to 0.01, and so is a glide of no length.
    EXPECT_DOUBLE_EQ(BoosterManager::glideSeconds({0, 0}, {300, 400}), 0.5);
    EXPECT_DOUBLE_EQ(BoosterManager::glideSeconds({0, 0}, {3, 4}), 0.01);
    EXPECT_DOUBLE_EQ(BoosterManager::glideSeconds({10, 10}, {10, 10}), 0.01);
}

TEST_F(BoosterTest, AOneCellBoosterFollowsTheFingerAndSnapsAtTheEnd) {
    auto field = boosterField(noPairs());
    arm("spring");
    // Offset 40 is the middle of the window (row 4, column 4), so there is no edge that could
    // clamp the aim.
    const int32_t cell = field->begin() + 40;
    touchAt(cell, vexel::TouchPhase::Moved, centreOf(cell));
    EXPECT_EQ(BoosterManager::selectedBlockIndex(), cell);
    // Released a little off the centre: the cursor glides to the centre.
    const vexel::Point near{centreOf(cell).x + 20, centreOf(cell).y - 10};
    touchAt(cell, vexel::TouchPhase::Ended, near);
    EXPECT_TRUE(BoosterManager::cursorGliding());
    // The release lies about 22 pixels off the centre, a glide of some 0.022 s, which ends within
    // the first frame of 33 ms.
    frame(3);
    EXPECT_NEAR(BoosterManager::cursorPosition().x, centreOf(cell).x, 0.5);
    EXPECT_NEAR(BoosterManager::cursorPosition().y, centreOf(cell).y, 0.5);
    // A stone as target gets the bounce.
    ASSERT_TRUE(BoosterManager::targetBounce());
    // The bounce is drawn on the animation layer in place of the stone, so the stone itself must
    // be hidden or it would be seen twice.
    EXPECT_EQ(BoosterManager::targetBounce()->parent(), layer.get());
    EXPECT_FALSE(field->blockAt(cell)->visible());
}

TEST_F(BoosterTest, APressWhileArmedDisarmsWithTheCancelSegmentOnce) {
    boosterField(noPairs());
    arm("pick");
    // The controller and the panel are held here because the manager lets go of both on the press,
    // and their end state is checked afterwards.
    auto controller = BoosterManager::currentAnimationPlaying();
    ASSERT_TRUE(controller);
    auto panel = BoosterManager::activeBooster();
    BoosterManager::onBoosterTouch("spring");
    // The pressed "spring" is not armed in exchange; the press merely ends the "pick".
    EXPECT_FALSE(BoosterManager::activeBooster());
    EXPECT_TRUE(controller->almostDead());
    EXPECT_FALSE(controller->displayObject());
    EXPECT_TRUE(panel->hiding());
    EXPECT_EQ(panel->_typeAction, "hide");
    // A second hide changes nothing.
    panel->hidePanel();
    EXPECT_FALSE(BoosterManager::activeBooster());
}

TEST_F(BoosterTest, TheStageResizeDisarmsWithoutCancelledBooster) {
    boosterField(noPairs());
    arm("pick");
    forgetSent();
    // The manager hears of the resize through the global dispatcher; neither the button nor the
    // panel takes part.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::STAGE_RESIZED);
    EXPECT_FALSE(BoosterManager::activeBooster());
}

/// One booster applied at a window cell, and whether the use is paid.
struct EffectCase {
    const char* name;
    std::string type;
    std::vector<std::string> rows;
    int32_t target;  // window cell
    bool paid;
};

// Joins the running field of BoosterTest with one EffectCase per run, so that each case gets its
// own set-up and tear-down.
class BoosterEffectTest : public BoosterTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(BoosterEffectTest, ChangesItsCellsAndIsPaidAsItsRuleSays) {
    const auto& c = GetParam();
    auto field = boosterField(c.rows);
    own(c.type, 3);
    const int32_t cell = field->begin() + c.target;
    // Held as a shared pointer, so the old block stays alive and a new block cannot turn up at the
    // same address and pass for it.
    const auto before = field->blockAt(cell);
    // A paid case takes the player's full path of arming, touching the cell and pressing apply on
    // the panel.
    if (c.paid) {
        useAt(c.type, cell);
    } else {
        // The finger would snap to a cell the booster accepts: a refusing target is aimed directly.
        arm(c.type);
        BoosterManager::applyBoosterAction(cell);
    }
    // The manager gives up the booster as soon as it is applied, while the clip plays on; the
    // stock is therefore read after playOut.
    EXPECT_FALSE(BoosterManager::activeBooster());
    playOut();
    frame(2);
    EXPECT_EQ(stock(c.type), c.paid ? 2 : 3);
    // One snapshot is there whether or not the use was paid, so the refused pick leaves one too.
    EXPECT_EQ(BoosterManager::stepsBack().size(), 1u);
    if (c.type == "pick") {
        EXPECT_EQ(field->blockAt(cell) != before, c.paid);
    }
    if (c.type == "key") {
        // The key may leave the cell empty, in which case blockAt gives null and the empty string
        // stands in for a type. What must not remain is a chain.
        EXPECT_NE(field->blockAt(cell) ? field->blockAt(cell)->type() : "", "chain");
    }
}

// Targets count from the window's first cell: 40 is the middle, 4 the top of column 4 and 36 the
// start of row 4. The lambda at the end turns the first field into the test's name, so it may hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterEffectTest,
    ::testing::Values(EffectCase{"PickOnAStone", "pick", noPairs(), 40, true},
                      EffectCase{"PickOnAChainIsNotPaid", "pick", withChain(), 40, false},
                      EffectCase{"PetardOnAColumn", "petard", noPairs(), 4, true},
                      EffectCase{"SpringAtItsLastReport", "spring", noPairs(), 36, true},
                      EffectCase{"KeyOnAChain", "key", withChain(), 40, true},
                      EffectCase{"RainbowWhenAllAreRecoloured", "rainbow", noPairs(), 40, true}),
    [](const ::testing::TestParamInfo<EffectCase>& param) { return std::string(param.param.name); });

TEST_F(BoosterTest, ABallWithAnEmptyListIsPaid) {
    auto field = boosterField(withChain());
    own("ball", 2);
    // The ball unlocks at level 12 and the fixture's player starts at 10; without this line arm
    // would fail.
    Config::iam->setLevel(12);
    const int32_t chain = field->begin() + 40;
    ASSERT_EQ(field->blockAt(chain)->type(), "chain");
    arm("ball");
    // Aimed directly at the chain, so that the finger's snapping cannot choose another cell.
    BoosterManager::applyBoosterAction(chain);
    playOut();
    EXPECT_EQ(stock("ball"), 1);
    // The chain is still in its cell, although one ball was taken from the stock.
    EXPECT_TRUE(field->blockAt(chain));
}

TEST_F(BoosterTest, StepCancelPutsTheFieldScoreAndMovesBackOnce) {
    auto field = boosterField(noPairs(8), "blue", {{"steps", 7}, {"eggsCount", 0}});
    // A move on a pair: the bottom row gets two equal neighbours.
    auto& cells = field->aGameField();
    // Offset 72 is the first cell of the window's bottom row (8 * 9). boosterField gave the first
    // two cells of that row the same letter, so a and b form the pair.
    const int32_t a = field->begin() + 72, b = a + 1;
    ASSERT_TRUE(field->blockAt(a));
    // Colours are compared rather than block pointers, since what counts is how the field looks
    // after the restore and not which objects stand in it. An empty cell is written as null.
    const nlohmann::json before = [&] {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& block : cells)
            out.push_back(block ? BlockInfo::createFromBlock(*block)["color"] : nullptr);
        return out;
    }();
    const int32_t movesBefore =
        static_cast<int32_t>(dynamic_cast<IStepsLimited*>(field->levelInfo().get())->stepsDoing());
    // The move is played by hand in the order of snapshot, removal, score and step event. The
    // snapshot has to come first, or the step cancel would bring back a field that had already
    // lost its pair.
    BoosterManager::copyFieldForStepCancel();
    field->removeStones(std::vector<DeleteObject>{{a, "stone"}, {b, "stone"}}, "stone");
    field->levelInfo()->realPoints += 40;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::DO_STEP);
    settleAll();
    // Two in stock let the first use be paid (2 to 1) and still leave one for the second, which
    // must not be taken.
    own("stepCancel", 2);
    arm("stepCancel");
    BoosterManager::activeBooster()->applyBoosterActionClicked();
    playOut();
    frame(3);
    nlohmann::json after = nlohmann::json::array();
    for (const auto& block : field->aGameField())
        after.push_back(block ? BlockInfo::createFromBlock(*block)["color"] : nullptr);
    EXPECT_EQ(after, before);
    // The 40 points added by the move are gone again.
    EXPECT_EQ(field->levelInfo()->realPoints, 0);
    EXPECT_EQ(static_cast<int32_t>(dynamic_cast<IStepsLimited*>(field->levelInfo().get())->stepsDoing()),
              movesBefore);
    EXPECT_EQ(stock("stepCancel"), 1);
    // A second one finds no snapshot: nothing restored, nothing paid.
    arm("stepCancel");
    BoosterManager::activeBooster()->applyBoosterActionClicked();
    playOut();
    EXPECT_EQ(stock("stepCancel"), 1);
}

TEST_F(BoosterTest, AKeyCancelledUnpaidLeavesTheUndoOfTheLastMove) {
    struct Case {
        const char* what;
        bool moveFirst;
        bool undone;  // the step cancel restores (and is paid)
    };
    // The two rounds differ in whether a move was made before the key, and so in whether a
    // snapshot exists for the step cancel to use.
    for (const Case c : {Case{"after a scoring move the step cancel undoes that move", true, true},
                         Case{"at the start there is still nothing to undo", false, false}}) {
        SCOPED_TRACE(c.what);
        auto field = boosterField(withChain(), "blue", {{"steps", 7}, {"eggsCount", 0}});
        auto* moves = dynamic_cast<IStepsLimited*>(field->levelInfo().get());
        const int32_t movesBefore = static_cast<int32_t>(moves->stepsDoing());
        const int32_t a = field->begin() + 72;
        const auto colours = [&field] {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& block : field->aGameField())
                out.push_back(block ? BlockInfo::createFromBlock(*block)["color"] : nullptr);
            return out;
        };
        const auto before = colours();
        if (c.moveFirst) {
            BoosterManager::copyFieldForStepCancel();
            field->removeStones(std::vector<DeleteObject>{{a, "stone"}, {a + 1, "stone"}}, "stone");
            // A score well above zero makes it visible below whether the step cancel went back to
            // before the move or merely to before the key.
            field->levelInfo()->realPoints += 4000;
            VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::DO_STEP);
            settleAll();
            // stepsDoing falls with a move made, which proves that the step event was counted
            // before the key comes into play.
            ASSERT_EQ(static_cast<int32_t>(moves->stepsDoing()), movesBefore - 1);
        }
        // The key aimed at a stone, not a chain: cancelled, unpaid.
        own("key", 1);
        const int32_t keys = stock("key");
        arm("key");
        // Makes sure that the window's first cell is no chain, for on a chain the key would work
        // and be paid.
        ASSERT_NE(field->blockAt(field->begin())->type(), "chain");
        BoosterManager::applyBoosterAction(field->begin());
        playOut();
        frame(2);
        EXPECT_EQ(stock("key"), keys);
        // The refused key adds no snapshot of its own and does not drop the earlier one: one stays
        // after a move, none at the start.
        EXPECT_EQ(BoosterManager::stepsBack().size(), c.moveFirst ? 1u : 0u);

        own("stepCancel", 2);
        // Read after adding, not assumed to be 2, so that stock left from the earlier round cannot
        // upset the comparison.
        const int32_t cancels = stock("stepCancel");
        arm("stepCancel");
        BoosterManager::activeBooster()->applyBoosterActionClicked();
        playOut();
        frame(3);
        EXPECT_EQ(field->levelInfo()->realPoints, 0);
        EXPECT_EQ(static_cast<int32_t>(moves->stepsDoing()), movesBefore);
        // The step cancel is paid when it restored something; in the second round it finds no
        // snapshot and the stock stays.
        EXPECT_EQ(stock("stepCancel"), cancels - (c.undone ? 1 : 0));
        EXPECT_EQ(colours(), before);
        BoosterManager::resetForTests();
        restart();
        stage->removeChildren(0, -1, true);
        stage->addChild(hud);
    }
}

TEST_F(BoosterTest, TheMovesRefundFollowsABookedPurchaseOnly) {
    for (bool bought : {false, true}) {
        SCOPED_TRACE(bought ? "bought" : "not bought");
        auto field = boosterField(noPairs(8), "blue", {{"steps", 1}, {"eggsCount", 0}});
        BoosterManager::copyFieldForStepCancel();
        // The snapshot notes the moves left at the time it is taken, here the single one of the
        // level.
        EXPECT_EQ(BoosterManager::lastMoveCount(), 1);
        if (bought)
            VexelGlobalEventDispatcher::instance().dispatchEventWith(
                EngineEvents::BUY_MOVES_RESULT, false, vexel::Payload(nlohmann::json{{"isBuy", true}}));
        // The purchase has to be reported after the snapshot to count for it; the event with isBuy
        // true is what sets the mark.
        EXPECT_EQ(BoosterManager::movesBoughtSinceSnapshot(), bought);
        Config::iam->setMoney(100);
        BalanceData::moves_price = 60;
        BoosterManager::stepCancel();
        // With the purchase booked the price comes back, 100 + 60 = 160; without it the money
        // stays at 100.
        EXPECT_EQ(Config::iam->money(), bought ? 160 : 100) << "the purchase is undone only when booked";
        EXPECT_FALSE(BoosterManager::movesBoughtSinceSnapshot());
        // No step event ran in between, so the move handed back comes on top of the one left: 1 +
        // 1 = 2, bought or not.
        EXPECT_EQ(static_cast<int32_t>(dynamic_cast<IStepsLimited*>(field->levelInfo().get())->stepsDoing()),
                  2);
        BoosterManager::resetForTests();
        restart();
        stage->removeChildren(0, -1, true);
        stage->addChild(hud);
    }
}

TEST_F(BoosterTest, ASpringAimedAboveTheWindowStrikesOnlyWindowCells) {
    // Twelve rows with the window on the bottom nine: the first occupied cell lies above it.
    auto field = boosterField(noPairs(12));
    ASSERT_TRUE(settleAll());
    // If the window starts at the top row it is put on the lower nine by hand. Three rows are 27
    // cells, and the container goes up by 210 pixels to keep the drawn field in line with the
    // window.
    if (field->begin() == 0) {
        field->setCurrentBeginRow(3);
        field->container()->setY(FIELD_Y - 3 * 70.0);
    }
    ASSERT_EQ(field->begin(), 27);
    ASSERT_FALSE(field->isPlayFieldUpAnimation());
    // A copy of the pointers taken before the strike, so that the cells above the window can be
    // compared block by block.
    std::vector<std::shared_ptr<Block>> before(field->aGameField().begin(), field->aGameField().end());
    own("spring", 1);
    arm("spring");
    // Cell 0 is a field index, not a window one, and lies three rows above the window.
    BoosterManager::applyBoosterAction(0);
    playOut();
    for (int32_t cell = 0; cell < 27; ++cell) EXPECT_EQ(field->blockAt(cell), before[cell]) << cell;
    // The spring is paid even though its target lay outside the window.
    EXPECT_EQ(stock("spring"), 0);
}

TEST_F(BoosterTest, WhileTheFieldScrollsCloudsAreRefusedAndOthersArm) {
    auto field = boosterField(noPairs(12));
    ASSERT_TRUE(settleAll());
    // No frame runs after this, so the scroll is still under way when both boosters are tried.
    field->moveFieldAnimation(1);
    ASSERT_TRUE(field->isPlayFieldUpAnimation());
    own("petard", 1);
    own("pick", 1);
    // Set directly instead of by a button press, so the refusal comes from the arming itself.
    BoosterManager::setSavedBooster(std::string("petard"));
    EXPECT_FALSE(BoosterManager::activeBooster());
    BoosterManager::setSavedBooster(std::string("pick"));
    EXPECT_TRUE(BoosterManager::activeBooster());
}

TEST_F(BoosterTest, WithTheAmuletTheSecondCloudPreviewsTheNextColumn) {
    auto field = boosterField(noPairs());
    ownStrengthening();
    arm("petard");
    const int32_t last = field->begin() + 8;
    // A touch on the last column is clamped to column 7, which puts the first cloud over 7 and the
    // second over 8.
    touchAt(last, vexel::TouchPhase::Moved, centreOf(last));
    auto controller = BoosterManager::currentAnimationPlaying();
    auto* first = dynamic_cast<TuchaFx*>(controller->displayObject().get());
    auto* second = dynamic_cast<TuchaFx*>(controller->displayObject2().get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->destroyableIndexes()[0], field->blockAt(field->begin() + 7));
    EXPECT_EQ(second->destroyableIndexes()[0], field->blockAt(field->begin() + 8));
    // The clouds stand exactly one cell of 70 pixels apart.
    EXPECT_DOUBLE_EQ(second->x() - first->x(), 70.0);
}

TEST_F(BoosterTest, APetardOnAColumnWithNothingToStrikeIsPaid) {
    auto field = boosterField(noPairs(9, "4"));
    own("petard", 2);
    arm("petard");
    // The cell names the column: offset 4 is the top window cell of column 4.
    BoosterManager::applyBoosterAction(field->begin() + 4);
    playOut();
    EXPECT_EQ(stock("petard"), 1);
}

TEST_F(BoosterTest, TwoSpringsAppliedOneAfterTheOtherStrikeAndPayApart) {
    auto field = boosterField(noPairs());
    own("spring", 2);
    arm("spring");
    // The two springs are aimed at the first cells of rows 2 and 6, far enough apart to tell their
    // strikes from one another.
    BoosterManager::applyBoosterAction(field->begin() + 9 * 2);
    // Five frames are about a sixth of a second and there is no playOut, so the second spring is
    // armed without waiting for the first to finish.
    frame(5);
    arm("spring");
    BoosterManager::applyBoosterAction(field->begin() + 9 * 6);
    playOut();
    EXPECT_EQ(stock("spring"), 0);
}

TEST_F(BoosterTest, TheRainbowRecoloursFromItsTargetOutward) {
    auto field = boosterField(noPairs());
    own("rainbow", 1);
    auto colourAt = [&](int32_t cell) {
        return dynamic_cast<IActivatingByColor*>(field->blockAt(cell).get())->color();
    };
    const int32_t target = field->begin() + 40;
    // The target is at row 4, column 4 and this cell at row 0, column 1: three columns and four
    // rows away, which makes a distance of 5.
    const int32_t far = field->begin() + 1;  // 5 cells from the target
    const std::string colour = colourAt(target);
    const std::string farBefore = colourAt(far);
    // Both cells must start in another colour than the target's, or the checks below would pass
    // without any recolouring.
    ASSERT_NE(farBefore, colour);
    ASSERT_NE(colourAt(target + 1), colour);
    arm("rainbow");
    BoosterManager::applyBoosterAction(target);
    // A third of the action: the cells within 3 have turned, the one 5 away has not.
    frame(34);
    EXPECT_EQ(colourAt(target + 1), colour);
    // Three rows straight above the target, so exactly on the distance of 3 that has been reached
    // by now.
    EXPECT_EQ(colourAt(target - 9 * 3), colour);
    EXPECT_EQ(colourAt(far), farBefore);
    // Nothing is paid while the recolouring is under way; the stock drops once it has finished.
    EXPECT_EQ(stock("rainbow"), 1);
    playOut();
    EXPECT_EQ(colourAt(far), colour);
    EXPECT_EQ(stock("rainbow"), 0);
}

TEST_F(BoosterTest, TheFreeCloudCountsAMoveAndTakesNoStock) {
    auto field = boosterField(noPairs(), "blue", {{"steps", 7}, {"eggsCount", 0}, {"hasRocket", true}});
    // The level record's hasRocket alone is not relied on; the angry cloud's event comes first,
    // and the availability is checked after it.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_ANGRY_CLOUD);
    ASSERT_TRUE(field->levelInfo()->isRocketAvailable());
    int funny = 0;
    auto s = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::SHOW_FUNNY_CLOUD,
                                                                     [&](const GameEvent&) { ++funny; });
    const auto moves = [&] { return dynamic_cast<IStepsLimited*>(field->levelInfo().get())->stepsDoing(); };
    const double before = moves();
    // The rocket is armed with none in stock and without the button, as a press would look at the
    // stock.
    BoosterManager::setSavedBooster(std::string("rocket"));
    ASSERT_TRUE(BoosterManager::activeBooster());
    BoosterManager::activeBooster()->applyBoosterActionClicked();
    playOut();
    frame(3);
    EXPECT_EQ(funny, 1);
    // The cloud is free of stock but not of moves: it costs one, like an ordinary turn.
    EXPECT_EQ(moves(), before - 1);
    EXPECT_EQ(stock("rocket"), 0);
    // The flag for a free booster must not stay set, or the next press would arm without stock.
    EXPECT_FALSE(BoosterManager::useFreeTutorialBooster);
}

TEST_F(BoosterTest, ABlockUnderTwoGridsComesBackUnderTwo) {
    auto field = boosterField(noPairs());
    const int32_t cell = field->begin() + 40;
    // The state is added twice on purpose, because a restore that kept one entry per kind of state
    // would bring back a single grid.
    field->aGameField()[cell]->addState("grid");
    field->aGameField()[cell]->addState("grid");
    const auto record = BlockInfo::createFromBlock(*field->blockAt(cell));
    // Taken after both grids are on, so that the snapshot holds the doubled state.
    BoosterManager::copyFieldForStepCancel();
    field->removeStones(std::vector<DeleteObject>{{cell, "nippers"}}, "nippers");
    settleAll();
    // Proves that the nippers changed the block; otherwise the checks after the cancel would say
    // nothing about the restore.
    ASSERT_NE(BlockInfo::createFromBlock(*field->blockAt(cell)), record);
    BoosterManager::stepCancel();
    EXPECT_EQ(BlockInfo::createFromBlock(*field->blockAt(cell))["states"], record["states"]);
    EXPECT_EQ(BlockInfo::createFromBlock(*field->blockAt(cell))["currentState"], record["currentState"]);
}

TEST_F(BoosterTest, AnUnpaidPickAtOneMoveLeftRefundsNothing) {
    // With one move left the refund would be easiest to trigger by mistake. The money and price
    // are the same as in the refund test, so a wrong refund would show as 160.
    auto field = boosterField(withChain(), "blue", {{"steps", 1}, {"eggsCount", 0}});
    Config::iam->setMoney(100);
    BalanceData::moves_price = 60;
    own("pick", 1);
    arm("pick");
    BoosterManager::applyBoosterAction(field->begin() + 40);
    playOut();
    EXPECT_EQ(stock("pick"), 1) << "a pick on a chain is not paid";
    EXPECT_FALSE(BoosterManager::movesBoughtSinceSnapshot());
    // Called directly, past the panel and the stock, as just the refund is of interest here.
    BoosterManager::stepCancel();
    EXPECT_EQ(Config::iam->money(), 100) << "no purchase was booked: no coins back";
}

TEST_F(BoosterTest, ThePanelsButtonsByOrientation) {
    struct Case {
        bool portrait;
        std::string part;
        std::string action;  // "apply", "cancel" or ""
    };
    // The same part can mean different things by orientation: BTN_BLUE_1 applies in portrait but
    // cancels in landscape, where BTN_BLUE_1__1 applies instead. An empty action stands for a part
    // that does nothing.
    const std::vector<Case> cases{
        {true, "BTN_BLUE", "apply"},       {true, "BTN_BLUE__2", "cancel"},
        {true, "BTN_BLUE_1", "apply"},     {true, "BTN_BLUE_1__1", ""},
        {true, "BTN_BLUE_1__2", "cancel"}, {false, "BTN_BLUE", "apply"},
        {false, "BTN_BLUE__2", "cancel"},  {false, "BTN_BLUE_1", "cancel"},
        {false, "BTN_BLUE_1__1", "apply"}, {false, "BTN_BLUE_1__2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part + (c.portrait ? " portrait" : " landscape"));
        Config::isPortrait = c.portrait;
        std::vector<std::string> actions;
        auto panel = std::make_shared<MenuYesNo>(
            std::string("pick"), [&](const std::string& a) { actions.push_back(a); }, false);
        EXPECT_EQ(panel->dialogPositionH, c.portrait ? GuiPosition::BOOTOM : GuiPosition::CENTER);
        EXPECT_EQ(panel->dialogPositionW, c.portrait ? GuiPosition::CENTER : GuiPosition::RIGHT);
        stage->addChild(panel);
        panel->start();
        // needCheck is a static shared by all panels, so it is set anew before each press; a
        // cancel in the round before has left it false.
        MenuYesNo::needCheck = true;
        panel->onTouchHeader(c.part);
        // The panel reports "init" by itself before the button is touched, so even a part without
        // action leaves one entry.
        std::vector<std::string> expected{"init"};
        if (c.action == "apply") expected.push_back("apply");
        if (c.action == "cancel") expected.push_back("hide");
        EXPECT_EQ(actions, expected);
        EXPECT_EQ(MenuYesNo::needCheck, c.action != "cancel");
        panel->removeFromParent(true);
    }
}

TEST_F(BoosterTest, ACloudsPanelHidesTheHudCloudUntilItHasHiddenAndApplyingCountsTheQuest) {
    struct Case {
        std::string type;
        bool cloudToggles;
        std::string questTarget;
    };
    for (const auto& c : std::vector<Case>{
             {"petard", true, "booster"}, {"rocket", true, "cloud"}, {"pick", false, "booster"}}) {
        SCOPED_TRACE(c.type);
        // The counters belong to a single shared manager; without clearing, the pick's round would
        // find the petard's use already counted under "booster".
        QuestManager::instance().counters.clear();
        std::vector<nlohmann::json> toggles;
        auto sub = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::TOGGLE_CLOUD_VISIBLE, [&](const GameEvent& e) { toggles.push_back(e.data.data); });
        auto panel = std::make_shared<MenuYesNo>(
            c.type, [](const std::string&) {}, false);
        stage->addChild(panel);
        panel->start();
        panel->applyBoosterActionClicked();
        // The rocket is counted under "cloud", the other two under "booster" and there once more
        // under their own type.
        EXPECT_EQ(QuestManager::instance().counter("game", c.questTarget, "use"), 1);
        if (c.questTarget == "booster") {
            EXPECT_EQ(QuestManager::instance().counter("game", "booster", "use", c.type), 1);
        }
        panel->hidePanel();
        // The hiding takes several frames, and the second toggle comes when it is over. Eight
        // frames are about 0.27 s.
        frame(8);
        if (c.cloudToggles) {
            ASSERT_EQ(toggles.size(), 2u);
            // The hud's cloud goes as the panel comes up and returns after it has hidden, so the
            // two messages must arrive in this order.
            EXPECT_EQ(toggles[0], (nlohmann::json{{"show", false}, {"action", "init"}}));
            EXPECT_EQ(toggles[1], (nlohmann::json{{"show", true}, {"action", "hide"}}));
        } else {
            EXPECT_TRUE(toggles.empty());
        }
        if (panel->parent()) panel->removeFromParent(true);
    }
}

TEST_F(BoosterTest, ADialogClosesThePanelOnlyAfterItsShow) {
    boosterField(noPairs());
    arm("pick");
    auto panel = BoosterManager::activeBooster();
    // Sent before any frame has run, so the panel has not finished its show and must ignore the
    // dialog.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::DIALOG_SHOW);
    EXPECT_FALSE(panel->hiding());
    int showed = 0;
    auto sub = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::SHOWED_DIALOG_YES_NO,
                                                                       [&](const GameEvent&) { ++showed; });
    // Six frames, 0.2 s, are enough for the show to end and to be announced once.
    frame(6);
    EXPECT_EQ(showed, 1);
    EXPECT_TRUE(panel->shown());
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::DIALOG_SHOW);
    // The same event as before now closes the panel, and the booster is disarmed with it.
    EXPECT_TRUE(panel->hiding());
    EXPECT_FALSE(BoosterManager::activeBooster());
}

TEST_F(BoosterTest, TheControllersMiddleReportsKeepTheirCallbackAndTheFinishRunsOnce) {
    boosterField(noPairs());
    arm("spring");
    auto controller = BoosterManager::currentAnimationPlaying();
    std::vector<int> reports;
    int finishes = 0;
    // A report without a value is noted as 99, which is not in the expected list and would be
    // noticed at once.
    controller->doActionAnimation(
        [&](std::optional<double> r) { reports.push_back(r ? static_cast<int>(*r) : 99); },
        [&] { ++finishes; });
    // A cancel sent after the action has begun must neither cut off the remaining reports nor
    // cause a second finish.
    controller->doCancelAnimation();
    // 110 frames are about 3.7 s, within which the reports 0 to 4 and the closing -1 have to
    // arrive in order.
    for (int i = 0; i < 110; ++i) frame();
    EXPECT_EQ(reports, (std::vector<int>{0, 1, 2, 3, 4, -1}));
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(controller->displayObject());
}

// The playing clip and its controller hold each other until the clip ends; a level that goes
// meanwhile (the window closed, the level left) must take both with it.
TEST_F(BoosterTest, AnEffectStillPlayingWhenTheLevelGoesIsReleasedWithIt) {
    auto field = boosterField(noPairs());
    own("pick", 3);
    arm("pick");
    // A weak pointer, because a shared one held by the test would itself keep the controller alive
    // and the last checks could not succeed.
    const std::weak_ptr<BoosterAnimation> controller = BoosterManager::currentAnimationPlaying();
    const int32_t cell = field->begin() + 40;
    touchAt(cell, vexel::TouchPhase::Began, centreOf(cell));
    touchAt(cell, vexel::TouchPhase::Ended, centreOf(cell));
    BoosterManager::activeBooster()->applyBoosterActionClicked();
    // Long enough for the clip to be on the stage, too short for it to play out.
    frame(2);
    ASSERT_FALSE(controller.expired()) << "the clip plays on after the manager let go";
    ASSERT_TRUE(onStage<BoosterEffectClip>());
    BoosterManager::destroy();
    EXPECT_TRUE(controller.expired());
    EXPECT_FALSE(onStage<BoosterEffectClip>());
}

TEST_F(BoosterTest, TheAutomaticRocketIsLaunchedOnceThenACancelledPanelLetsTheLevelEnd) {
    // Built with levelOf and fieldOf instead of boosterField, which would put a pair into the
    // bottom row. Here the field must have no move left, since a dead field is what makes the
    // level launch its rocket.
    auto record = levelOf(noPairs());
    record["hasRocket"] = true;
    auto field = fieldOf(record);
    stage->addChild(field->container());
    stage->addChild(layer);
    IngameWindow::setAnimationLayer(layer);
    field->start();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_ANGRY_CLOUD);
    ASSERT_TRUE(field->levelInfo()->isRocketActive());
    int panels = 0;
    auto s = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::DIALOG_SHOW, [&](const GameEvent& e) {
            if (e.data.data->value("dialogKey", "") == MenuYesNo::KEY) ++panels;
        });
    // The first check arms the rocket and holds the level's end back. The second finds it still
    // armed and must wait as well, without opening another panel.
    EXPECT_FALSE(field->checkGameEnd());
    EXPECT_FALSE(field->checkGameEnd());
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(BoosterManager::savedBooster(), std::optional<std::string>("rocket"));
    // The player cancels the panel: the next check judges the dead field without the rocket.
    BoosterManager::setSavedBooster(std::nullopt);
    // Clearing the saved booster goes past the panel's button, so the flag that its cancel would
    // drop is dropped by hand.
    MenuYesNo::needCheck = false;
    EXPECT_TRUE(field->checkGameEnd());
    // The check uses the flag up and sets it back, so one cancelled panel counts for a single
    // check.
    EXPECT_TRUE(MenuYesNo::needCheck);
    EXPECT_EQ(panels, 1);
}

TEST_F(BoosterTest, AnArmedBoosterTakesTheTouchInsteadOfAMove) {
    // Two equal stones, which land at the start of the window's bottom row: without an armed
    // booster a touch on them would be a valid move.
    auto field = boosterField({"PP"});
    arm("pick");
    const vexel::Point at = centreOf(field->begin() + 72);
    touchAt(field->begin() + 72, vexel::TouchPhase::Ended, at);
    // No points and the stone still in place show that the touch went to aiming and did not remove
    // the pair.
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(field->blockAt(field->begin() + 72));
}

}  // namespace
}  // namespace nestora::test
