// Blocks: removal, states, the factory, group finding, the strategies and the slots.

#include <gtest/gtest.h>

#include "game/config/AnimationType.h"
#include "game/events/EngineEvents.h"
#include "game/gameplay/algorithms/Animation/BoxDeleteAnimation.h"
#include "game/gameplay/algorithms/Deleting/DeletingAlgorithm.h"
#include "game/gameplay/algorithms/Losting/LostingAlgorithm.h"
#include "game/gameplay/blocks/BlockAnimation.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/blocks/Static.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/ActionBlock.h"
#include "game/gui/game/ActionTween.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace nestora::test {
namespace {

using Blocks = GameplayTest;

// Checks what blocks do to the field, the event bus and the display: being removed, shedding a
// state, falling, sliding and playing their animations. Small levels are written as rows of
// letters, and a short level is set at the bottom of the window, so the first letter of a one-row
// level is cell 72. Most tests change a block through destroy(), a move or a strategy, look at the
// cell at once, and then step frames or milliseconds to see the visual side finish. That split
// recurs throughout: the cell changes immediately, while clips and tweens end later and report it
// by a callback, an event or a counter. Where no art is found, the log line about an unknown movie
// marks the moment at which a clip starts.
std::vector<int32_t> cellsOf(const Block::DeleteList& list) {
    std::vector<int32_t> out;
    // A miss is reported as a null list, which becomes an empty vector here, so a comparison fails
    // with a readable message instead of a crash.
    if (list)
        for (const auto& d : *list) out.push_back(d.blocksIndex);
    return out;
}

TEST_F(Blocks, AGridIsPeeledFirstAndTheStoneGoesWithTheSecondHit) {
    auto field = fieldOf(levelOf({"........."}));
    for (const std::string who : {"stone", "nippers", "lost"}) {
        auto stone = BlockFactory::create(
            nlohmann::json{{"type", "stone"}, {"color", "red"}, {"states", {"grid"}}}, 76);
        // The factory only makes the block; it has to be put into the field's array by hand before
        // destroy() can empty its cell.
        field->aGameField()[76] = stone;
        EXPECT_EQ(stone->type(), "grid");
        // False means the block is still there: the hit took the grid and nothing more. True, as
        // with the second hit, means the block left its cell.
        EXPECT_FALSE(stone->destroy(who)) << who;
        EXPECT_EQ(field->blockAt(76).get(), stone.get()) << who;
        EXPECT_EQ(stone->type(), "stone") << who;
        // It may wobble again once the net's burst has played; the nippers bring no burst.
        EXPECT_FALSE(stone->mayPlayJelly) << who;
        frames(2);
        EXPECT_EQ(stone->mayPlayJelly, who != "nippers") << who;
        EXPECT_TRUE(stone->destroy("stone")) << who;
        EXPECT_FALSE(field->blockAt(76)) << who;
    }
}

TEST_F(Blocks, ADeleterTheBlockDoesNotListChangesNothing) {
    auto field = fieldOf(levelOf({"RS......."}));
    auto stone = field->blockAt(72);
    EXPECT_FALSE(stone->destroy("key"));
    EXPECT_EQ(field->blockAt(72).get(), stone.get());
    // A refused call must not leave the block marked as being deleted, or it would look half
    // removed to later code.
    EXPECT_FALSE(stone->beeingDeleted);
    for (const std::string who : {"lost", "stone", "petard", "bomb"})
        EXPECT_FALSE(field->blockAt(73)->destroy(who));
    EXPECT_TRUE(field->blockAt(73));
}

TEST_F(Blocks, APetardRemovesAStoneAtOnceWithoutAClip) {
    auto field = fieldOf(levelOf({"R........"}));
    auto stone = field->blockAt(72);
    // Checked first, because the missing parent afterwards only shows a removal if the stone was
    // on the display before.
    ASSERT_TRUE(stone->parent());
    EXPECT_TRUE(stone->destroy("petard"));
    EXPECT_FALSE(field->blockAt(72));
    EXPECT_TRUE(stone->destroyed);
    EXPECT_FALSE(stone->parent());
    // No frame has run since destroy(), so cell, flag and display were all settled inside the call
    // and nothing is left in flight.
    EXPECT_EQ(Block::clipsInFlight(), 0);
}

TEST_F(Blocks, ADelayedRemovalEmptiesTheCellAtOnceAndStartsTheClipLater) {
    auto field = fieldOf(levelOf({"R........"}));
    auto stone = field->blockAt(72);
    EXPECT_TRUE(stone->destroy("stone", 0.04));
    EXPECT_FALSE(field->blockAt(72));
    // The clip is counted from the call, not from its start 40 ms later, so anyone waiting for
    // clips to end also waits through the delay.
    EXPECT_EQ(Block::clipsInFlight(), 1);
    // 30 ms is short of the 40 ms delay and the next 20 ms pass it. With no movie to play, the log
    // line shows when the start happened.
    advanceMs(30);
    EXPECT_FALSE(logged("[ActionBlock] unknown movie BLOCK_RED_DESTROY"));
    EXPECT_FALSE(stone->destroyed);
    advanceMs(20);
    EXPECT_TRUE(logged("[ActionBlock] unknown movie BLOCK_RED_DESTROY"));
    frames(1);  // a clip that cannot play ends on the next frame
    EXPECT_TRUE(stone->destroyed);
    EXPECT_EQ(Block::clipsInFlight(), 0);
}

TEST_F(Blocks, RemovingAnEggAnnouncesTheRemovalThenTheHatching) {
    auto field = fieldOf(levelOf({"E........"}));
    // Both listeners write to one list, which makes the order between the two events visible:
    // removal first, then the animal.
    std::vector<std::string> events;
    auto& bus = VexelGlobalEventDispatcher::instance();
    auto a = bus.addEventListener(EngineEvents::DELETE_BLOCK, [&](const GameEvent& e) {
        events.push_back("delete " + e.data.data["type"].get<std::string>() + " " +
                         e.data.data["index"].dump());
    });
    auto b = bus.addEventListener(EngineEvents::ADD_ANIMAL, [&](const GameEvent& e) {
        events.push_back("animal " + e.data.data["index"].dump());
    });
    // The placeholder egg accepts only the loss, so its deleting strategy is asked directly.
    DeletingAlgorithm().execute(72);
    EXPECT_EQ(events, (std::vector<std::string>{"delete egg 72", "animal 72"}));
    EXPECT_FALSE(field->blockAt(72));
}

TEST_F(Blocks, ALostStoneLeavesItsCellAndIsCarriedOff) {
    auto field = fieldOf(levelOf({"G........"}));
    auto stone = field->blockAt(72);
    std::shared_ptr<Block> announced;
    auto listener = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::LOST_BLOCK, [&](const GameEvent& e) { announced = Block::fromPayload(e.data); });
    EXPECT_EQ(LevelInfo::lostBlockRealType ? "set" : "unset", std::string("set"));
    EXPECT_TRUE(stone->destroy("lost"));
    EXPECT_FALSE(field->blockAt(72));
    // The event carries the very same block object, not a copy, although its cell is already
    // empty.
    EXPECT_EQ(announced.get(), stone.get());
    // The block has left the grid but counts as in flight until its visual has ended, two frames
    // later at the latest.
    EXPECT_EQ(Block::clipsInFlight(), 1);
    frames(2);
    EXPECT_FALSE(stone->parent());
    EXPECT_EQ(Block::clipsInFlight(), 0);
}

TEST_F(Blocks, TheLossQueuesItsFlight) {
    auto field = fieldOf(levelOf({"G........"}));
    auto stone = field->blockAt(72);
    // Running the strategy by itself leaves the LOST record queued on the stone, where its time
    // and target can be read.
    EXPECT_TRUE(LostingAlgorithm().execute(72));
    auto lost = stone->getAnimationInfo(AnimationType::LOST);
    ASSERT_TRUE(lost);
    EXPECT_NEAR(lost->params["time"].get<double>(), 0.84, 1e-9);
    EXPECT_EQ(lost->params["x"], 50);
}

TEST_F(Blocks, TheFactoryNormalisesTheCallersRecord) {
    auto field = fieldOf(levelOf({"........."}));
    nlohmann::json orange = {{"type", "stone"}, {"color", "ORANGE"}};
    // Given a pointer, the factory writes its corrections back into the caller's record: the
    // colour ORANGE becomes YELLOW, and a colours list is added from the single colour.
    auto stone = std::dynamic_pointer_cast<Stone>(BlockFactory::create(&orange, 40));
    ASSERT_TRUE(stone);
    EXPECT_EQ(stone->color(), "YELLOW");
    EXPECT_EQ(stone->colors(), (std::vector<std::string>{"YELLOW"}));
    EXPECT_EQ(orange["color"], "YELLOW");
    EXPECT_EQ(orange["colors"], (nlohmann::json{"YELLOW"}));
    // Cell 40 is row 4, column 4, so x = 4 × 70 = 280.
    EXPECT_DOUBLE_EQ(stone->x(), 280);

    nlohmann::json many = {{"type", "stone_many_colors"}, {"colors", {"red", "ORANGE"}}};
    EXPECT_TRUE(BlockFactory::create(&many, 0));
    // A many-colour record is put in upper case, but its ORANGE stays ORANGE, unlike the single
    // colour above.
    EXPECT_EQ(many["colors"], (nlohmann::json{"RED", "ORANGE"}));

    auto twoGrids = BlockFactory::create(
        nlohmann::json{{"type", "stone"}, {"color", "blue"}, {"states", {"grid", "grid"}}}, 0);
    EXPECT_EQ(twoGrids->type(), "grid");
    // The state in force is not part of this list, so two grids leave one waiting in it, and a
    // stone with a single grid has none.
    EXPECT_EQ(twoGrids->states()->size(), 1u);
    EXPECT_FALSE(twoGrids->mayPlayJelly);
}

TEST_F(Blocks, OnlyCountableBlocksAreAnnounced) {
    auto field = fieldOf(levelOf({"........."}));
    std::vector<std::string> added;
    auto listener = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::ADD_BLOCK, [&](const GameEvent& e) { added.push_back(e.data.data["type"]); });
    // Of these five, the plain stone and the chain are not announced alike by chance: a static
    // block, a locked one and a stone under a grid are passed over, and the last stone is silent
    // because the final argument turns its announcement off.
    BlockFactory::create(nlohmann::json{{"type", "static"}}, 0);
    BlockFactory::create(nlohmann::json{{"type", "locked"}}, 0);
    BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "red"}, {"states", {"grid"}}}, 0);
    BlockFactory::create(nlohmann::json{{"type", "chain"}}, 0);
    BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "red"}}, 0, false);
    EXPECT_EQ(added, (std::vector<std::string>{"stone", "chain"}));
}

TEST_F(Blocks, AnUnknownTypeMakesAStoneAndSaysSo) {
    // "ground" is a word of the rules, not a cell: no block of it, a stone in its place.
    const auto block = BlockFactory::create(nlohmann::json{{"type", "ground"}}, 3);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->realType(), "stone");
    EXPECT_TRUE(logged("[BlockFactory] cell 3: block type \"ground\" is unknown: a stone in its place"));
}

TEST_F(Blocks, RandomSpecialBlocksAreDrawnByWeight) {
    auto replay = [](const std::vector<double>& chances) {
        // The same draws the factory makes, from a copy of the stream.
        vexel::Random r = GameRandom::gameplay();
        int32_t best = 0;
        double bestRoll = 0;
        int64_t sum = 0;
        for (size_t i = 0; i < chances.size(); ++i) {
            const double roll = r.unit() * chances[i];
            sum += static_cast<int64_t>(chances[i]);
            // The comparison is strict, so on a tie the earlier entry stays ahead.
            if (roll > bestRoll) bestRoll = roll, best = static_cast<int32_t>(i);
        }
        // The last draw covers what the chances leave of 100. With {30, 20} the sum is 50; rolls
        // of 12 and 8 make entry 0 the best with 12, and a last draw of 30.7 is cut to 30, which
        // beats 12, so no special block comes out.
        return std::trunc(r.unit() * static_cast<double>(100 - sum)) > bestRoll ? -1 : best;
    };
    const nlohmann::json low = {{{"chance", 30}, {"data", {}}}, {{"chance", 20}, {"data", {}}}};
    // 60 + 40 leave nothing of the 100, so the last draw is 0, never beats a roll, and some entry
    // always wins.
    const nlohmann::json full = {{{"chance", 60}, {"data", {}}}, {{"chance", 40}, {"data", {}}}};
    // Entries without a chance are picked from directly, so the result is an index of the list and
    // not −1.
    const nlohmann::json even = {{{"type", "bomb"}}, {{"type", "ball"}}, {{"type", "key"}}};
    int none = 0;
    for (int i = 0; i < 300; ++i) {
        const int32_t expected = replay({30, 20});
        const int32_t got = BlockFactory::getRandomBlockIndex(low);
        EXPECT_EQ(got, expected);
        none += got == -1;
        EXPECT_NE(BlockFactory::getRandomBlockIndex(full), -1);
        const int32_t e = BlockFactory::getRandomBlockIndex(even);
        EXPECT_TRUE(e >= 0 && e < 3) << e;
    }
    // Makes sure the outcome without a block really occurred in the 300 rounds, or the comparison
    // with the replay would not have covered it.
    EXPECT_GT(none, 0);
}

TEST_F(Blocks, AGroupIsFoundInFillOrderWithoutTheTouchedStone) {
    auto field = fieldOf(levelOf({"RRB......", "RRB......", "BBB......", "BBBBBBBBB", "BBBBBBBBB",
                                  "BBBBBBBBB", "BBBBBBBBB", "BBBBBBBBB", "BBBBBBBBB"}));
    // The red square is cells 0, 1, 9 and 10. From 0 the fill goes right to 1, from there down to
    // 10, and from there left to 9; cell 0 itself is not listed.
    EXPECT_EQ(cellsOf(field->blockAt(0)->findBlocksForDelete()), (std::vector<int32_t>{1, 10, 9}));
    // A lone stone is a miss.
    resetGameplay();
    std::vector<std::string> chequer;
    // In a chequerboard the four neighbours of a cell have the other colour, so the red stone at
    // cell 40 has nothing to join.
    for (int r = 0; r < 9; ++r) chequer.push_back(r % 2 ? "BRBRBRBRB" : "RBRBRBRBR");
    auto lone = fieldOf(levelOf(chequer));
    EXPECT_FALSE(lone->blockAt(40)->findBlocksForDelete());
}

TEST_F(Blocks, AGroupStopsAtTheWindowAndAtCoveredStones) {
    std::vector<std::string> rows(11, "YBYBYBYBY");
    rows[0] = "RBYBYBYBY";  // above the window, which starts at row 1
    rows[1] = "RBYBYBYBG";
    rows[2] = "RBYBYBYBY";  // its last yellow stone borders the next row's first only across the edge
    rows[3] = "YBYBYBYBG";
    rows[9] = "GBYBYBYBY";  // the window's bottom row
    rows[10] = "GBYBYBYBY";
    auto field = fieldOf(levelOf(rows));
    field->setCurrentBeginRow(1);
    // Cell 9 has red stones above it at 0 and below it at 18. The window covers rows 1 to 9, so 0
    // is outside and 18 is the whole answer.
    EXPECT_EQ(cellsOf(field->blockAt(9)->findBlocksForDelete()), (std::vector<int32_t>{18}));
    EXPECT_FALSE(field->blockAt(81)->findBlocksForDelete());  // its green neighbour is below the window
    // Nothing joins across a row's edge.
    EXPECT_FALSE(field->blockAt(8 + 18)->findBlocksForDelete());
    auto covered =
        BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "red"}, {"states", {"grid"}}}, 18);
    // The same red stone under a grid no longer matches, which leaves cell 9 without a partner.
    field->aGameField()[18] = covered;
    EXPECT_FALSE(field->blockAt(9)->findBlocksForDelete());
}

TEST_F(Blocks, TheProsperityAmuletTurnsADoubleIntoATriple) {
    auto stone = std::make_shared<Stone>(nlohmann::json{{"type", "stone"}, {"color", "RED"}});
    stone->setMultiply(2);
    EXPECT_EQ(stone->multiply(), 2);
    UserAmuletes::setDataAmulet({{"3", {{"id", 3}, {"name", "prosperity"}, {"price", 1000}}}});
    UserAmuletes::setList(nlohmann::json::array({{{"amulete_id", 3}}}));
    // The value is set again now that the player owns the amulet: the same 2 that was stored as it
    // is before now ends up as 3.
    stone->setMultiply(2);
    EXPECT_EQ(stone->multiply(), 3);
    stone->setColor("PINK");
    EXPECT_EQ(stone->colors(), (std::vector<std::string>{"PINK"}));
    // A change of colour must also rename the clips, otherwise a recoloured stone would burst in
    // its old colour. Removal and loss use the same movie.
    EXPECT_EQ(stone->deleteAnimation->name(), "BLOCK_PINK_DESTROY");
    EXPECT_EQ(stone->lostAnimation->name(), "BLOCK_PINK_DESTROY");
}

TEST_F(Blocks, AFallLandsOverTheFirstOccupiedCellInsideTheWindow) {
    auto field = fieldOf(levelOf({"........."}));
    auto place = [&](const char* type, int32_t cell) {
        auto b = BlockFactory::create(nlohmann::json{{"type", type}, {"color", "red"}}, cell);
        field->aGameField()[static_cast<size_t>(cell)] = b;
        return b;
    };
    auto stone = place("stone", 45);  // row 5, over rows 6 and 7, then a block
    place("stone", 72);
    // moveBottom returns the cell the block lands in. From 45 the cells 54 and 63 are free and 72
    // is taken, so it stops at 63.
    EXPECT_EQ(stone->moveBottom(), 63);
    EXPECT_EQ(stone->oldIndex(), 45);
    auto down = stone->getAnimationInfo(AnimationType::DOWN);
    ASSERT_TRUE(down);
    // 0.14 s for the two rows fallen.
    EXPECT_NEAR(down->params["time"].get<double>(), 0.14, 1e-9);

    auto onLocked = place("stone", 46);
    place("locked", 55);
    // −1 means no move: here a locked block sits directly below, and in the next case the stone is
    // already in the last row.
    EXPECT_EQ(onLocked->moveBottom(), -1);
    auto lastRow = place("stone", 80);
    EXPECT_EQ(lastRow->moveBottom(), -1);
}

TEST_F(Blocks, ASlideInTheLastRowQueuesTheMoveToTheNewColumn) {
    auto field = fieldOf(levelOf({"........."}));
    auto stone = BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "red"}}, 74);
    field->aGameField()[74] = stone;
    // Unlike moveBottom, this returns the cell the block came from, 74, while the field already
    // holds it at 73.
    EXPECT_EQ(stone->moveLeft(), 74);
    EXPECT_EQ(field->blockAt(73).get(), stone.get());
    auto left = stone->getAnimationInfo(AnimationType::LEFT);
    ASSERT_TRUE(left);
    // Column 1 × 70 = 70.
    EXPECT_EQ(left->params["x"], 70);
    EXPECT_NEAR(left->params["time"].get<double>(), 0.1, 1e-9);
    auto edge = BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "red"}}, 72);
    field->aGameField()[72] = nullptr;
    field->aGameField()[72] = edge;
    // Cell 72 is column 0. Its index minus one would be the last cell of the row above, so the
    // edge has to be refused.
    EXPECT_EQ(edge->moveLeft(), -1);
}

TEST_F(Blocks, APlayRequestTakesTheQueuedRecordWithItsDelay) {
    auto field = fieldOf(levelOf({"........."}));
    auto stone = BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "red"}}, 63);
    stone->setY(0);
    stone->addAnimation(AnimationInfo(AnimationType::DOWN, 0.2));
    stone->setRightCoords();
    EXPECT_DOUBLE_EQ(stone->y(), 0);  // a record still queued: it stays where it is
    // The queued record supplies the 0.2 s and is used up; the delay from the call is added to the
    // tween's parameters. The target is row 7 × 70 = 490.
    stone->playAnimationByType(AnimationType::DOWN, nullptr, 0.05);
    EXPECT_FALSE(stone->hasQueuedAnimations());
    auto* tween = dynamic_cast<ActionTween*>(stone->downAnimation->animation().get());
    ASSERT_TRUE(tween);
    EXPECT_DOUBLE_EQ(tween->duration(), 0.2);
    EXPECT_EQ(tween->params(), (nlohmann::json{{"delay", 0.05}, {"y", 490}}));
    // 0.05 s of delay and 0.2 s of fall make 250 ms, so the stone has landed by 260.
    advanceMs(260);
    EXPECT_DOUBLE_EQ(stone->y(), 490);

    // Without a queued record the delay is not applied.
    stone->playAnimationByType(AnimationType::DOWN, nlohmann::json{{"time", 0.1}}, 0.05);
    // The slot reuses its tween, so the pointer taken above shows the parameters of this second
    // run as well.
    EXPECT_FALSE(tween->params().contains("delay"));
}

TEST_F(Blocks, TheDefaultSizeIsAlwaysTheCellsAndTheWobbleEndsThere) {
    auto field = fieldOf(levelOf({"R........"}));
    auto stone = field->blockAt(72);
    stone->setDefaultWidth(68);
    stone->setDefaultHeight(80);
    // The setters' arguments are not taken over: the size stays 70 × 76, which gives the wobble a
    // fixed size to return to.
    EXPECT_EQ(stone->defaultWidth(), 70);
    EXPECT_EQ(stone->defaultHeight(), 76);
    stone->playAnimationByType(AnimationType::JELLY_DOWN);
    advanceMs(150);
    // In the middle of the wobble the height is off; by 350 ms size and position must be back
    // exactly, so repeated wobbles do not add up to a drift.
    EXPECT_NE(stone->graphicsContainer->height(), 76);
    advanceMs(200);
    EXPECT_NEAR(stone->graphicsContainer->width(), 70, 1e-9);
    EXPECT_NEAR(stone->graphicsContainer->height(), 76, 1e-9);
    EXPECT_DOUBLE_EQ(stone->graphicsContainer->x(), 0);
    EXPECT_DOUBLE_EQ(stone->graphicsContainer->y(), 0);
}

TEST_F(Blocks, TheDestructorOfAMovingBlockReleasesBothMovers) {
    auto field = startedField({"R........", ".........", "B........"});
    std::vector<std::string> seen;
    auto& bus = VexelGlobalEventDispatcher::instance();
    auto a = bus.addEventListener(EngineEvents::MOVE_DOWN_ANIMATION_COMPLETE,
                                  [&](const GameEvent&) { seen.push_back("down"); });
    auto b = bus.addEventListener(EngineEvents::MOVE_LEFT_ANIMATION_COMPLETE,
                                  [&](const GameEvent&) { seen.push_back("left"); });
    ASSERT_FALSE(BlocksMoverDown::isEmpty());
    // The red stone starts in row 6 and has an empty row under it. Its cell is already 63 while
    // the fall is still being played.
    auto falling = field->blockAt(63);
    ASSERT_TRUE(falling);
    // Destroying the block mid-fall has to report both movements as complete, since a mover still
    // waiting for this block would never become empty.
    falling->destructor();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "left"}));
    EXPECT_TRUE(BlocksMoverDown::isEmpty());
}

TEST_F(Blocks, ANameThatMakesNoStateChangesNothing) {
    auto stone = std::make_shared<Stone>(nlohmann::json{{"type", "stone"}, {"color", "RED"}});
    stone->addState("grid");
    stone->addState("cell");
    EXPECT_TRUE(logged("[Block] unknown state cell"));
    EXPECT_EQ(stone->type(), "grid");
    // The known grid is in force and the unknown name was not queued behind it, so the list stays
    // empty.
    EXPECT_FALSE(stone->states() && !stone->states()->empty());
}

TEST_F(Blocks, AFiniteSlotWithoutAVisualFinishesOnTheNextFrame) {
    BlockAnimation slot("NO_SUCH_LOOK", AnimationType::FROM_JSON, 0, 0, false);
    int finished = 0;
    slot.execute(nullptr, [&] { ++finished; });
    // The callback must not run inside execute(), even with nothing to show; callers can rely on
    // it arriving a frame later.
    EXPECT_EQ(finished, 0);
    frames(1);
    EXPECT_EQ(finished, 1);
    BlockAnimation endless("NO_SUCH_LOOK", AnimationType::FROM_JSON, 0, 0, true);
    // An endless slot has no end to report, so the count stays at 1.
    endless.execute(nullptr, [&] { ++finished; });
    frames(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(Blocks, AMovieThatCannotBeFoundEndsItsOneShotRunOnTheNextFrame) {
    auto movie = std::make_shared<ActionBlock>("NO_SUCH_MOVIE", false);
    int ends = 0;
    auto listener = movie->addEventListener(EngineEvents::FINISH_ANIMATION, [&](vexel::Event&) { ++ends; });
    movie->execute();
    EXPECT_TRUE(logged("[ActionBlock] unknown movie NO_SUCH_MOVIE"));
    EXPECT_EQ(ends, 0);
    frames(1);
    EXPECT_EQ(ends, 1);
    // With no movie to measure, the height falls back to 76, the same as a block's default height.
    EXPECT_DOUBLE_EQ(movie->movieHeight(), 76);
}

TEST_F(Blocks, ATweenSlotTakesTheTimeOutOfTheCallersParameters) {
    auto stone = std::make_shared<Stone>(nlohmann::json{{"type", "stone"}, {"color", "RED"}});
    BlockAnimation slot(ActionTween::USUAL_LEFT_ANIMATION, AnimationType::FROM_TWEEN, 0, 0, false);
    nlohmann::json params = {{"time", 0.84}, {"x", 50}};
    int finished = 0;
    slot.execute(
        stone, [&] { ++finished; }, &params);
    // The parameters are passed by pointer and the slot removes "time" from them to use as the
    // duration. A caller that wants to reuse the record has to put it back.
    EXPECT_EQ(params, (nlohmann::json{{"x", 50}}));
    auto* tween = dynamic_cast<ActionTween*>(slot.animation().get());
    ASSERT_TRUE(tween);
    EXPECT_DOUBLE_EQ(tween->duration(), 0.84);
    EXPECT_EQ(tween->target().get(), stone.get());
    // 850 ms is just past the 840 ms duration. On finishing, the tween also takes itself off the
    // display.
    advanceMs(850);
    EXPECT_EQ(finished, 1);
    EXPECT_DOUBLE_EQ(stone->x(), 50);
    EXPECT_FALSE(tween->parent());

    // A name the creator does not know gives null, so callers have to check the result.
    EXPECT_FALSE(GameElementCreater::get("MOULD_BLOCK_DESTROY"));
    EXPECT_TRUE(dynamic_cast<ActionTween*>(GameElementCreater::get("FROG_STATIC", 3).get()));
}

TEST_F(Blocks, AnOpenedCageFadesWhileTheBirdStaysOpaque) {
    auto bird = std::make_shared<Stone>(nlohmann::json{{"type", "stone"}, {"color", "RED"}});
    BoxDeleteAnimation fade;
    nlohmann::json props = {{"state", "box"}};
    int done = 0;
    fade.execute(bird, std::numeric_limits<double>::quiet_NaN(), &props, [&] { ++done; });
    // The stone was made without a box, so the cage picture is looked up after execute(). It is a
    // child of the graphics container, which lets it fade on its own.
    auto cage = bird->graphicsContainer->getChildByName(BoxDeleteAnimation::CAGE_PICTURE);
    ASSERT_TRUE(cage);
    advanceMs(50);
    EXPECT_LT(cage->alpha(), 1);
    // 110 ms in all: the fade is over, the callback has run once and the cage is gone from the
    // container.
    advanceMs(60);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(bird->alpha(), 1);
    EXPECT_FALSE(bird->graphicsContainer->getChildByName(BoxDeleteAnimation::CAGE_PICTURE));
}

TEST_F(Blocks, TheStaticBlockReadsItsArtNumber) {
    EXPECT_EQ(Static(nlohmann::json{{"type", "static"}}).typeArt(), "1");
    EXPECT_EQ(Static(nlohmann::json{{"type", "static"}, {"typeArt", "7"}}).typeArt(), "7");
    EXPECT_EQ(Static(nlohmann::json{{"type", "static"}, {"typeArt", 12}}).typeArt(), "12");
    // A number is turned into text, but one out of range, like 5000, falls back to "1", the same
    // as a record without any typeArt.
    EXPECT_EQ(Static(nlohmann::json{{"type", "static"}, {"typeArt", 5000}}).typeArt(), "1");
}

}  // namespace
}  // namespace nestora::test
