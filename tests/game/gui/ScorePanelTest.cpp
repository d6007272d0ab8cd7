// The in-level score panel: the parts each level type gets, the moves offer, the moves panel.

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/elements/IngameScoreBar.h"
#include "game/gui/dialogs/elements/PandeMoveLeft.h"
#include "tests/game/gui/ScreenFixture.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

// The order matters: EachLevelTypeGetsItsGoalParts collects the parts by walking this list and
// compares whole vectors, so each case must name its parts in this order. SetUp also gives every
// name here a picture and a layout entry.
const std::vector<std::string> GOAL_PARTS = {"BIRDS_PANEL", "INGAME_PROGRESS_LEFT", "TARGET_PANEL",
                                             "PANEL_MOVES_LEFT"};

class ScorePanelTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        for (const auto& name : GOAL_PARTS) pictures[name] = "gui";
        pictures["PANEL_BUY_MOVES2"] = "gui";
        std::vector<Json> parts = {at("TEXT_SCORE_NUM_INGAME")};
        for (const auto& name : GOAL_PARTS) parts.push_back(at(name));
        // Indexes 2 and 3 are layout frames 3 and 4, because layoutOf counts frames from 1. The
        // offer is therefore absent while the panel rests at "pause1" (frame 2), present at
        // "pause2" (frame 4) and gone from frame 5 on.
        std::vector<std::vector<Json>> frames = same(6, parts);
        // The offer comes in between "pause1" and "pause2" and goes between "hide" and "defasult".
        for (int f : {2, 3}) frames[static_cast<size_t>(f)].push_back(at("PANEL_BUY_MOVES2"));
        addLayout(
            "INGAME_SCORE_PANEL_V",
            layoutOf(6, frames, {{"pause0", 2}, {"pause1", 2}, {"pause2", 4}, {"hide", 4}, {"defasult", 6}}));
        addLayout("PANEL_MOVES_LEFT_V",
                  layoutOf(2, same(2, {at("TEXT_INGAME_MOVES_NUM"), at("TEXT_INGAME_MOVES")}), {{"all", 2}}));
        // The count runs over the whole test, so panels shown one after another add up.
        subs.push_back(VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::COMPLITE_SHOW_SCORE_BAR, [this](const GameEvent&) { ++panelShows; }));
    }
    // Sets the level that the panels under test are built from, so call it before making a panel.
    // Only "blue" and "golden" get a step count, the two types that are expected to have
    // PANEL_MOVES_LEFT.
    void level(const std::string& type) {
        auto field = Field::create();
        nlohmann::json record{{"type", type}, {"height", 9}, {"starPoints", {3000, 2000, 1000}}};
        if (type == "blue" || type == "golden") record["steps"] = 7;
        field->setLevelInfo(LevelInfo::create(record));
    }
    // Parts exist only once the layout has played, so four frames run before a test looks at the
    // panel.
    std::shared_ptr<IngameScoreBar> shownPanel() {
        auto panel = onStage(std::make_shared<IngameScoreBar>());
        frame(4);
        return panel;
    }
    static void send(const std::string& type, nlohmann::json data) {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(type, false,
                                                                 vexel::Payload(std::move(data)));
    }
    std::vector<vexel::Subscription> subs;
    int panelShows = 0;
};

struct TypeCase {
    const char* type;
    std::vector<std::string> built;
};

TEST_F(ScorePanelTest, EachLevelTypeGetsItsGoalParts) {
    const std::vector<TypeCase> cases = {
        {"blue", {"BIRDS_PANEL", "PANEL_MOVES_LEFT"}},
        {"pink", {"BIRDS_PANEL"}},
        {"green", {"INGAME_PROGRESS_LEFT", "TARGET_PANEL"}},
        {"golden", {"BIRDS_PANEL", "TARGET_PANEL", "PANEL_MOVES_LEFT"}},
    };
    for (const auto& c : cases) {
        level(c.type);
        auto panel = shownPanel();
        std::vector<std::string> built;
        for (const auto& name : GOAL_PARTS)
            if (panel->part(name)) built.push_back(name);
        EXPECT_EQ(built, c.built) << c.type;
        // Each panel leaves the stage before the next level type is set, so one panel at a time is
        // there to react.
        panel->removeFromParent(true);
    }
    EXPECT_EQ(panelShows, 4) << "each panel reports its first show once";
}

TEST_F(ScorePanelTest, TheOfferComesAtFiveMovesAndLeavesOnlyAfterAPurchase) {
    level("blue");
    auto panel = shownPanel();
    EXPECT_EQ(textOf(*panel, "TEXT_SCORE_NUM_INGAME"), "000000");
    // Six is one above the limit and five is the limit itself, so the two sends pin the edge. The
    // frames after each send let the layout play on to "pause2", where the part can appear.
    send(EngineEvents::CHANGE_STEPS, {{"count", 6}});
    frame(3);
    EXPECT_FALSE(panel->showBuySteps());
    EXPECT_FALSE(panel->part("PANEL_BUY_MOVES2"));
    send(EngineEvents::CHANGE_STEPS, {{"count", 5}});
    frame(3);
    EXPECT_TRUE(panel->showBuySteps());
    EXPECT_TRUE(panel->part("PANEL_BUY_MOVES2"));
    send(EngineEvents::BUY_MOVES_RESULT, {{"isBuy", false}});
    frame(3);
    EXPECT_TRUE(panel->part("PANEL_BUY_MOVES2")) << "a purchase that failed leaves the offer";
    send(EngineEvents::BUY_MOVES_RESULT, {{"isBuy", true}});
    frame(4);
    EXPECT_FALSE(panel->showBuySteps());
    EXPECT_FALSE(panel->part("PANEL_BUY_MOVES2"));
    // A purchase clears the flag but does not switch the offer off for good: the next low count
    // raises it again.
    send(EngineEvents::CHANGE_STEPS, {{"count", 4}});
    frame(3);
    EXPECT_TRUE(panel->showBuySteps()) << "the offer comes back at 5 moves or fewer";
}

TEST_F(ScorePanelTest, TheMovesPanelShowsTheMovesLeftAndNeverBelowZero) {
    level("blue");
    auto moves = onStage(std::make_shared<PandeMoveLeft>());
    EXPECT_EQ(PandeMoveLeft::panelMove.lock(), moves->dialog());
    // The label is a layout part, so frames must run before its text can be read. Later counts are
    // checked with no frame in between, so the panel has to update the label while the event is
    // being dispatched.
    frame(3);
    EXPECT_EQ(textOf(*moves, "TEXT_INGAME_MOVES_NUM"), "7");
    send(EngineEvents::CHANGE_STEPS, {{"count", 3}});
    EXPECT_EQ(textOf(*moves, "TEXT_INGAME_MOVES_NUM"), "3");
    send(EngineEvents::CHANGE_STEPS, {{"count", -1}});
    EXPECT_EQ(textOf(*moves, "TEXT_INGAME_MOVES_NUM"), "0");
    moves->removeFromParent(true);
    // The local pointer still holds the panel here, so it is the removal, not the end of the
    // panel's life, that has to empty panelMove.
    EXPECT_FALSE(PandeMoveLeft::panelMove.lock());
}

}  // namespace
}  // namespace nestora::test
