// The player's move: which touches count, what a group reports, the column delays of a
// removal, the special blocks' moves and the step's mould spreading.

#include "tests/game/gameplay/MoveFixture.h"

namespace nestora::test {
namespace {

TEST_F(MoveTest, StonesOfAColumnBurstOneAfterAnotherAndARowAtOnce) {
    struct Case {
        std::vector<int32_t> cells;
        std::vector<double> delays;  // by cell, top to bottom / left to right
    };
    // Cells 36, 45 and 54 are one column, and the delay grows by 0.02 per row from the top: 0,
    // 0.02, 0.04. Cells 72 to 74 share a row, so none of them waits.
    const std::vector<Case> cases = {{{36, 45, 54}, {0, 0.02, 0.04}}, {{72, 73, 74}, {0, 0, 0}}};
    for (const auto& c : cases) {
        restart();
        startedField(noPairs());
        std::vector<std::shared_ptr<RecordingStone>> stones;
        for (int32_t cell : c.cells) stones.push_back(put(cell, std::make_shared<RecordingStone>("PINK")));
        // The tap is on the last cell, the bottom one of the column, yet the top stone still goes
        // first: the delays depend on the row, not on where the player touched.
        tap(c.cells.back());
        for (size_t i = 0; i < stones.size(); ++i) {
            ASSERT_EQ(stones[i]->delays.size(), 1u) << "cell " << c.cells[i];
            EXPECT_NEAR(stones[i]->delays[0], c.delays[i], 1e-9) << "cell " << c.cells[i];
        }
    }
}

TEST_F(MoveTest, AGroupReportsItsColoursByMultiplierAndEveryBlockGoneSinceTheLastSettling) {
    startedField(noPairs());
    // Five pink stones in the bottom row, one of them worth twice (no other pink on the field).
    for (int32_t cell = 72; cell < 77; ++cell)
        put(cell, std::make_shared<RecordingStone>("PINK", cell == 74 ? 2 : 1));
    tap(72);
    ASSERT_EQ(points.size(), 1u);
    // Colours map to multipliers and these to numbers of stones: four with 1 and one with 2. The
    // block count stays 5, as the multiplier does not raise it to 6.
    EXPECT_EQ(points[0]["colors"], (nlohmann::json{{"PINK", {{"1", 4}, {"2", 1}}}}));
    EXPECT_EQ(points[0]["blocksCount"], 5);
    EXPECT_EQ(points[0]["isBooster"], false);
    EXPECT_EQ(points[0]["isBomb"], false);
    EXPECT_EQ(points[0]["blocks"].size(), 5u);
    EXPECT_EQ(count(EngineEvents::CLICK_USER), 1);
    // The tap stores one step for taking back and sends the click at once; the step's own notice
    // is looked for only after two frames have played.
    EXPECT_EQ(BoosterManager::stepsBack().size(), 1u);
    playFrames(2);
    EXPECT_EQ(count(EngineEvents::DO_STEP), 1);
}

TEST_F(MoveTest, AGroupLedByAManyColourStoneCountsUnderMany) {
    auto field = startedField(noPairs());
    put(72, std::make_shared<RecordingStone>("RED"));
    put(73, std::make_shared<RecordingStone>("RED"));
    auto many =
        BlockFactory::create(nlohmann::json{{"type", "stone_many_colors"}, {"colors", {"RED", "BLUE"}}}, 74);
    put(74, many);
    // The group is passed in by hand, so the search for neighbours plays no part. The many-colour
    // stone comes last in the list and still sets the colour for the whole group.
    field->removeStones(std::vector<DeleteObject>{{72, "stone"}, {73, "stone"}, {74, "stone"}}, "stone");
    ASSERT_EQ(points.size(), 1u);
    // Every removed block counts under MANY, the many-colour stone with multiplier 1.
    EXPECT_EQ(points[0]["colors"], (nlohmann::json{{"MANY", {{"1", 3}}}}));
}

TEST_F(MoveTest, AnActiveRubyGoesAloneAndAnInactiveOneIsAMiss) {
    for (bool active : {true, false}) {
        restart();
        auto field = startedField(noPairs());
        auto ruby = put(40, std::make_shared<TestRuby>(active));
        tap(40);
        if (active) {
            ASSERT_EQ(points.size(), 1u);
            // A ruby is reported by its flag, with an empty colour object, so it adds to no
            // colour's count.
            EXPECT_EQ(points[0]["isRuby"], true);
            EXPECT_EQ(points[0]["colors"], nlohmann::json::object());
            EXPECT_EQ(ruby->clicks, 1);
            EXPECT_EQ(ruby->destroyedBy, std::vector<std::string>{"ruby"});
        } else {
            // An inactive ruby is treated like a stone without a partner: no click reaches it, no
            // points or user click are sent, and the cross appears.
            EXPECT_TRUE(points.empty());
            EXPECT_EQ(ruby->clicks, 0);
            EXPECT_EQ(count(EngineEvents::CLICK_USER), 0);
            EXPECT_TRUE(field->container()->getChildByName("FALSE")) << "the miss cross";
        }
    }
}

TEST_F(MoveTest, AMissShowsTheCrossThatFadesAwayAndChangesNothing) {
    auto field = startedField(noPairs());
    // Building and starting the field may already have sent notices, so they are dropped here;
    // what is in the list afterwards can only come from the tap.
    forgetSent();
    const auto before = rows();
    tap(0);
    auto cross = field->container()->getChildByName("FALSE");
    ASSERT_TRUE(cross);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(sent.empty());
    // The cross is a child of the container and has to remove itself within 450 ms, or misses
    // would pile up there.
    advanceMs(450);
    EXPECT_FALSE(field->container()->getChildByName("FALSE"));
    EXPECT_EQ(rows(), before);
}

TEST_F(MoveTest, AKeyWithNoChainInTheWindowIsRemovedAtOnce) {
    startedField(noPairs());
    auto key = put(76, std::make_shared<TestKey>());
    tap(76);
    EXPECT_EQ(key->destroyedBy, std::vector<std::string>{"key"});
    // With no chain to set off, the key is not kept as a waiting booster and no activation is
    // announced; it goes within the tap itself.
    EXPECT_FALSE(BoosterManager::savedBooster());
    EXPECT_EQ(count(EngineEvents::ACTIVATING_BOOSTER), 0);
    ASSERT_EQ(points.size(), 1u);
    playFrames(2);
    // Two frames are enough for a group of stones to send its step, so none after the same wait
    // means that the key's removal did not count one.
    EXPECT_EQ(count(EngineEvents::DO_STEP), 0) << "counting a key's move is the booster's";
}

TEST_F(MoveTest, NoMoveIsMadeOnAPausedOrStoppedFieldNorWithoutMovesLeft) {
    // The two P stones at cells 0 and 1 are the pair that each tap aims at.
    auto field = startedField({"PPRBYGRBY", "BYGRBYGRB", "YGRBYGRBY", "GRBYGRBYG", "RBYGRBYGR", "BYGRBYGRB",
                               "YGRBYGRBY", "GRBYGRBYG", "RBYGRBYGR"});
    // Pause and stop are tried separately, as each has to block input by itself. The last tap, on
    // the same cell, shows that the pair could be removed all along and only the field's state
    // held it back.
    field->setPause(true);
    tap(0);
    EXPECT_TRUE(field->blockAt(0) && field->blockAt(1));
    field->setPause(false);
    field->stop();
    tap(0);
    EXPECT_TRUE(field->blockAt(0) && field->blockAt(1));
    field->start();
    tap(0);
    EXPECT_FALSE(field->blockAt(0));
    EXPECT_FALSE(field->blockAt(1));
    EXPECT_EQ(points.size(), 1u);
}

TEST_F(MoveTest, NoStoneTurnsIntoMouldInAMoveThatDestroyedAMould) {
    for (bool mouldDestroyed : {true, false}) {
        restart();
        auto field = startedField(noPairs());
        // The list gives the cells this mould spreads to, so the target is fixed at cell 30. It
        // lies in column 3, out of reach of the removals in columns 0 and 4.
        put(40, std::make_shared<TestMould>(std::vector<int32_t>{30}));
        // The second mould has no target of its own and is there only to be destroyed with the
        // group.
        if (mouldDestroyed) put(76, std::make_shared<TestMould>(std::vector<int32_t>{}));
        std::vector<DeleteObject> group = {{72, "stone"}};
        if (mouldDestroyed) group.emplace_back(76, "stone");
        field->removeStones(group, "bomb");
        // The falls must end first, since the per-step action is put off while blocks are still
        // moving.
        ASSERT_TRUE(settleAll());
        field->doActionEveryStep();
        auto cell30 = field->blockAt(30);
        ASSERT_TRUE(cell30);
        EXPECT_EQ(cell30->realType() == "chestnut", !mouldDestroyed) << "mould destroyed " << mouldDestroyed;
    }
}

TEST_F(MoveTest, ThePerStepActionWaitsForTheFallsToEnd) {
    auto field = startedField(noPairs());
    put(40, std::make_shared<TestMould>(std::vector<int32_t>{30}));
    // Taking the bottom block of column 4 sets the blocks above it falling, which gives the action
    // a reason to wait.
    field->removeStones(std::vector<DeleteObject>{{76, "bomb"}}, "bomb");
    ASSERT_FALSE(field->movementLogic()->allMovedToDown());
    field->doActionEveryStep();
    // An early call is remembered, not dropped: the flag marks it as owed, and it runs once the
    // falls are over, without a second call from here.
    EXPECT_TRUE(field->needDoAction());
    EXPECT_EQ(field->blockAt(30)->realType(), "stone");
    ASSERT_TRUE(settleAll());
    EXPECT_EQ(field->blockAt(30)->realType(), "chestnut") << "the driver ran the owed action";
}

TEST_F(MoveTest, APaintDragSpendsNoMove) {
    auto field = startedField(noPairs());
    class TestPaint : public Paint {
    public:
        TestPaint() : Paint(nlohmann::json::object()) {}
        void setActive(bool on) override { states.push_back(on); }
        // The overrides only record the calls, so the test sees which of them the touch handling
        // makes and in what order.
        bool click() override {
            ++clicks;
            return true;
        }
        std::vector<bool> states;
        int clicks = 0;
    };
    struct Case {
        bool dragged;
        int clicks;
        std::vector<bool> states;
    };
    // A paint that was dragged is clicked a second time and not switched off; one merely touched
    // is clicked once and switched off again.
    for (const auto& c : std::vector<Case>{{true, 2, {true}}, {false, 1, {true, false}}}) {
        auto paint = put(40, std::make_shared<TestPaint>());
        touch(paint, vexel::TouchPhase::Began);
        EXPECT_EQ(field->savedPaint(), paint);
        // The drag is imitated by putting a neighbour in the list directly, with no move touch;
        // the end of the touch tells the two cases apart by that list.
        if (c.dragged) field->blocksToPaint().push_back(field->blockAt(41));
        touch(paint, vexel::TouchPhase::Ended);
        EXPECT_EQ(paint->clicks, c.clicks);
        EXPECT_EQ(paint->states, c.states);
        // Both the held paint and the list must be cleared at the end of the touch. The loop goes
        // on with the same field, so leftovers would turn the second case into a drag.
        EXPECT_FALSE(field->savedPaint());
        EXPECT_TRUE(field->blocksToPaint().empty());
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(count(EngineEvents::CLICK_USER), 0);
    }
}

}  // namespace
}  // namespace nestora::test
