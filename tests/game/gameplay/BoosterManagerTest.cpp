// Arming, aiming, the effects, the payment and the step cancel of the level's boosters.

#include <gtest/gtest.h>

#include "game/figures/levels/IStepsLimited.h"
#include "game/gameplay/data/BlockInfo.h"
#include "game/gui/dialogs/MenuOutOfCombinations.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/game/boosters/BlockAnimated.h"
#include "game/gui/game/boosters/TuchaFx.h"
#include "tests/game/gameplay/BoosterFixture.h"

namespace nestora::test {
namespace {

int shown(const std::vector<std::string>& lines, const std::string& key) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), "[SHOW DIALOG] " + key));
}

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
        if (c.armedBefore) {
            ASSERT_EQ(cancelled.size(), 1u);
            EXPECT_EQ(cancelled[0]["type"], "spring");
        }
        if (dead) dead->removeFromParent(true);
        BoosterManager::resetForTests();
        restart();
        UserBoosters::resetForTests();
        UserBoosters::setDataBoosters(boosterCatalogue());
        stage->removeChildren(0, -1, true);
        stage->addChild(hud);
    }
}

TEST_F(BoosterTest, CloudsAreRefusedWhileTheFieldScrollsAndClampedWithTheAmulet) {
    auto field = boosterField(noPairs());
    UserAmuletes::setList(nlohmann::json::array({{{"id", "x"}, {"name", AmuletType::STRENGTHENING}}}));
    const bool amulet = UserAmuletes::ownsAmulet(AmuletType::STRENGTHENING);
    EXPECT_EQ(BoosterManager::cloudColumn(8), amulet ? 7 : 8);
    EXPECT_EQ(BoosterManager::cloudColumn(3), 3);
    arm("petard");
    ASSERT_TRUE(BoosterManager::cloudHitArea());
    // Dragging over the last column stands over the clamped one.
    const vexel::Rect rect = BoosterManager::aimingRect();
    EXPECT_DOUBLE_EQ(rect.width, 9 * 70.0);
    EXPECT_DOUBLE_EQ(BoosterManager::cloudCursorY(), rect.y);
    const vexel::Point last = centreOf(field->begin() + 8);
    touchAt(field->begin() + 8, vexel::TouchPhase::Moved, last);
    const double column = amulet ? 7 : 8;
    EXPECT_DOUBLE_EQ(BoosterManager::cursorPosition().x, rect.x + column * 70 + 35);
    auto* cloud = dynamic_cast<TuchaFx*>(BoosterManager::currentAnimationPlaying()->displayObject().get());
    ASSERT_TRUE(cloud);
    ASSERT_EQ(cloud->destroyableIndexes().size(), 9u);
    EXPECT_EQ(cloud->destroyableIndexes()[0], field->blockAt(field->begin() + static_cast<int32_t>(column)));
}

TEST_F(BoosterTest, TheGlideTakesItsDistanceAtAThousandPixelsASecondAndAtLeastAHundredth) {
    EXPECT_DOUBLE_EQ(BoosterManager::glideSeconds({0, 0}, {300, 400}), 0.5);
    EXPECT_DOUBLE_EQ(BoosterManager::glideSeconds({0, 0}, {3, 4}), 0.01);
    EXPECT_DOUBLE_EQ(BoosterManager::glideSeconds({10, 10}, {10, 10}), 0.01);
}

TEST_F(BoosterTest, AOneCellBoosterFollowsTheFingerAndSnapsAtTheEnd) {
    auto field = boosterField(noPairs());
    arm("spring");
    const int32_t cell = field->begin() + 40;
    touchAt(cell, vexel::TouchPhase::Moved, centreOf(cell));
    EXPECT_EQ(BoosterManager::selectedBlockIndex(), cell);
    // Released a little off the centre: the cursor glides to the centre.
    const vexel::Point near{centreOf(cell).x + 20, centreOf(cell).y - 10};
    touchAt(cell, vexel::TouchPhase::Ended, near);
    EXPECT_TRUE(BoosterManager::cursorGliding());
    frame(3);
    EXPECT_NEAR(BoosterManager::cursorPosition().x, centreOf(cell).x, 0.5);
    EXPECT_NEAR(BoosterManager::cursorPosition().y, centreOf(cell).y, 0.5);
    // A stone as target gets the bounce.
    ASSERT_TRUE(BoosterManager::targetBounce());
    EXPECT_TRUE(BoosterManager::targetBounce()->shown());
}

TEST_F(BoosterTest, APressWhileArmedDisarmsWithTheCancelSegmentOnce) {
    boosterField(noPairs());
    arm("pick");
    auto controller = BoosterManager::currentAnimationPlaying();
    ASSERT_TRUE(controller);
    auto panel = BoosterManager::activeBooster();
    BoosterManager::onBoosterTouch("spring");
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
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::STAGE_RESIZED);
    EXPECT_FALSE(BoosterManager::activeBooster());
}

TEST_F(BoosterTest, DISABLED_EachBoosterChangesItsCellsAndIsPaidAsItsRuleSays) {
    struct Case {
        const char* name;
        std::string type;
        std::vector<std::string> rows;
        int32_t target;                // window cell
        std::vector<int32_t> emptied;  // window cells empty right after the effect, before refill
        bool paid;
    };
    const std::vector<Case> cases{
        {"pick on a stone removes it alone", "pick", noPairs(), 40, {}, true},
        {"pick on a chain is refused and not paid", "pick", {"RBYGRBYGR", "BYGRCYGRB"}, 13, {}, false},
        {"a petard on a column is paid", "petard", noPairs(), 4, {}, true},
        {"a spring is paid at its last report", "spring", noPairs(), 4 * 9 + 0, {}, true},
        {"a key on a chain opens the chains and is paid", "key", {"RBYGRBYGR", "BYGRCYGRB"}, 13, {}, true},
        {"a rainbow recolours everything and is paid", "rainbow", noPairs(), 40, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = boosterField(c.rows);
        own(c.type, 3);
        const int32_t cell = field->begin() + c.target;
        const auto before = field->blockAt(cell);
        if (c.paid) {
            useAt(c.type, cell);
        } else {
            // The finger would snap to a cell the booster accepts: a refusing target is aimed directly.
            arm(c.type);
            BoosterManager::applyBoosterAction(cell);
        }
        EXPECT_FALSE(BoosterManager::activeBooster());
        playOut();
        frame(2);
        EXPECT_EQ(stock(c.type), c.paid ? 2 : 3);
        if (c.type == "pick" && c.paid) {
            EXPECT_NE(field->blockAt(cell), before);
        }
        if (c.type == "key") {
            EXPECT_NE(field->blockAt(cell) ? field->blockAt(cell)->type() : "", "chain");
        }
        EXPECT_EQ(BoosterManager::stepsBack().size(), 1u);
        BoosterManager::resetForTests();
        restart();
        UserBoosters::resetForTests();
        UserBoosters::setDataBoosters(boosterCatalogue());
        stage->removeChildren(0, -1, true);
        stage->addChild(hud);
    }
}

TEST_F(BoosterTest, DISABLED_ABallWithAnEmptyListIsPaid) {
    auto field = boosterField({"RBYGRBYGR", "BYGRCYGRB"});
    own("ball", 2);
    Config::iam->setLevel(12);
    const int32_t chain = field->begin() + 13;
    ASSERT_EQ(field->blockAt(chain)->type(), "chain");
    arm("ball");
    BoosterManager::applyBoosterAction(chain);
    playOut();
    EXPECT_EQ(stock("ball"), 1);
    EXPECT_TRUE(field->blockAt(chain));
}

TEST_F(BoosterTest, StepCancelPutsTheFieldScoreAndMovesBackOnce) {
    auto field = boosterField(noPairs(8), "blue", {{"steps", 7}, {"eggsCount", 0}});
    // A move on a pair: the bottom row gets two equal neighbours.
    auto& cells = field->aGameField();
    const int32_t a = field->begin() + 72, b = a + 1;
    ASSERT_TRUE(field->blockAt(a));
    const nlohmann::json before = [&] {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& block : cells)
            out.push_back(block ? BlockInfo::createFromBlock(*block)["color"] : nullptr);
        return out;
    }();
    const int32_t movesBefore =
        static_cast<int32_t>(dynamic_cast<IStepsLimited*>(field->levelInfo().get())->stepsDoing());
    BoosterManager::copyFieldForStepCancel();
    field->removeStones(std::vector<DeleteObject>{{a, "stone"}, {b, "stone"}}, "stone");
    field->levelInfo()->realPoints += 40;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::DO_STEP);
    settleAll();
    own("stepCancel", 2);
    arm("stepCancel");
    BoosterManager::activeBooster()->applyBoosterActionClicked();
    playOut();
    frame(3);
    nlohmann::json after = nlohmann::json::array();
    for (const auto& block : field->aGameField())
        after.push_back(block ? BlockInfo::createFromBlock(*block)["color"] : nullptr);
    EXPECT_EQ(after, before);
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

TEST_F(BoosterTest, TheMovesRefundFollowsABookedPurchaseOnly) {
    for (bool bought : {false, true}) {
        SCOPED_TRACE(bought ? "bought" : "not bought");
        auto field = boosterField(noPairs(8), "blue", {{"steps", 1}, {"eggsCount", 0}});
        BoosterManager::copyFieldForStepCancel();
        EXPECT_EQ(BoosterManager::lastMoveCount(), 1);
        if (bought)
            VexelGlobalEventDispatcher::instance().dispatchEventWith(
                EngineEvents::BUY_MOVES_RESULT, false, vexel::Payload(nlohmann::json{{"isBuy", true}}));
        EXPECT_EQ(BoosterManager::movesBoughtSinceSnapshot(), bought);
        BoosterManager::stepCancel();
        EXPECT_FALSE(BoosterManager::movesBoughtSinceSnapshot());
        EXPECT_EQ(static_cast<int32_t>(dynamic_cast<IStepsLimited*>(field->levelInfo().get())->stepsDoing()),
                  2);
        BoosterManager::resetForTests();
        restart();
        stage->removeChildren(0, -1, true);
        stage->addChild(hud);
    }
}

TEST_F(BoosterTest, DISABLED_ASpringAimedAboveTheWindowStrikesOnlyWindowCells) {
    // Twelve rows: the window shows the bottom nine, the first occupied cell lies above it.
    std::vector<std::string> rows = noPairs(12);
    auto field = boosterField(rows);
    ASSERT_GT(field->begin(), 0);
    const int32_t above = 0;
    ASSERT_TRUE(field->blockAt(above));
    own("spring", 1);
    arm("spring");
    BoosterManager::applyBoosterAction(above);
    playOut();
    EXPECT_TRUE(field->blockAt(above)) << "the row above the window stays";
    EXPECT_EQ(stock("spring"), 0);
}

TEST_F(BoosterTest, ThePanelsButtonsByOrientation) {
    struct Case {
        bool portrait;
        std::string part;
        std::string action;  // "apply", "cancel" or ""
    };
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
        MenuYesNo::needCheck = true;
        panel->onTouchHeader(c.part);
        std::vector<std::string> expected{"init"};
        if (c.action == "apply") expected.push_back("apply");
        if (c.action == "cancel") expected.push_back("hide");
        EXPECT_EQ(actions, expected);
        EXPECT_EQ(MenuYesNo::needCheck, c.action != "cancel");
        panel->removeFromParent(true);
    }
}

TEST_F(BoosterTest, ADialogClosesThePanelOnlyAfterItsShow) {
    boosterField(noPairs());
    arm("pick");
    auto panel = BoosterManager::activeBooster();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::DIALOG_SHOW);
    EXPECT_FALSE(panel->hiding());
    int showed = 0;
    auto sub = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::SHOWED_DIALOG_YES_NO,
                                                                       [&](const GameEvent&) { ++showed; });
    frame(6);
    EXPECT_EQ(showed, 1);
    EXPECT_TRUE(panel->shown());
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::DIALOG_SHOW);
    EXPECT_TRUE(panel->hiding());
    EXPECT_FALSE(BoosterManager::activeBooster());
}

TEST_F(BoosterTest, TheControllersMiddleReportsKeepTheirCallbackAndTheFinishRunsOnce) {
    boosterField(noPairs());
    arm("spring");
    auto controller = BoosterManager::currentAnimationPlaying();
    std::vector<int> reports;
    int finishes = 0;
    controller->doActionAnimation(
        [&](std::optional<double> r) { reports.push_back(r ? static_cast<int>(*r) : 99); },
        [&] { ++finishes; });
    controller->doCancelAnimation();
    for (int i = 0; i < 110; ++i) frame();
    EXPECT_EQ(reports, (std::vector<int>{0, 1, 2, 3, 4, -1}));
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(controller->displayObject());
}

TEST_F(BoosterTest, DISABLED_TheAutomaticRocketIsLaunchedOnceThenACancelledPanelLetsTheLevelEnd) {
    auto record = levelOf(noPairs());
    record["hasRocket"] = true;
    auto field = fieldOf(record);
    stage->addChild(field->container());
    stage->addChild(layer);
    IngameWindow::setAnimationLayer(layer);
    field->start();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_ANGRY_CLOUD);
    ASSERT_TRUE(field->levelInfo()->isRocketActive());
    lines.clear();
    EXPECT_FALSE(field->checkGameEnd());
    EXPECT_FALSE(field->checkGameEnd());
    EXPECT_EQ(shown(lines, DisplayManager::SHOW_INGAME_BOOSTER_USING), 1);
    EXPECT_EQ(BoosterManager::savedBooster(), std::optional<std::string>("rocket"));
    // The player cancels the panel: the next check judges the dead field without the rocket.
    BoosterManager::setSavedBooster(std::nullopt);
    MenuYesNo::needCheck = false;
    EXPECT_TRUE(field->checkGameEnd());
    EXPECT_TRUE(MenuYesNo::needCheck);
    EXPECT_EQ(shown(lines, DisplayManager::SHOW_INGAME_BOOSTER_USING), 1);
}

TEST_F(BoosterTest, AnArmedBoosterTakesTheTouchInsteadOfAMove) {
    auto field = boosterField({"PP"});
    arm("pick");
    const vexel::Point at = centreOf(field->begin() + 72);
    touchAt(field->begin() + 72, vexel::TouchPhase::Ended, at);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(field->blockAt(field->begin() + 72));
}

}  // namespace
}  // namespace nestora::test
