// The game-end decision, the register of running nestlings and the dancing line's slots.

#include "game/gameplay/blocks/Nestling.h"
#include "tests/game/gameplay/MoveFixture.h"

namespace nestora::test {
namespace {

// Builds nine rows in which no two cells sharing an edge have the same colour, so the field has no
// pair from the start. The colour index works out as (c - r) mod 4: row 0 reads RBYGRBYGR and row
// 1 GRBYGRBYG, each row being the one above moved right by one. Equal colours therefore touch only
// at corners.
std::vector<std::string> noPairs() {
    const std::string colours = "RBYG";
    std::vector<std::string> out;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) row += colours[static_cast<size_t>((r % 2 == 0 ? r + c : r + c + 2) % 4)];
        out.push_back(row);
    }
    return out;
}

std::shared_ptr<Block> nestling() {
    return BlockFactory::create(nlohmann::json{{"type", "nestling"}}, 0);
}

TEST_F(MoveTest, NoMoveLeftEndsTheLevelEvenWhilePaused) {
    auto record = levelOf(noPairs(), "blue");
    // One step in all, so the single DO_STEP sent below spends the last one.
    record["steps"] = 1;
    auto field = fieldOf(record);
    field->start();
    ASSERT_TRUE(settleAll());
    field->setPause(true);
    forgetSent();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::DO_STEP);
    ASSERT_GE(count(EngineEvents::LOOSE_GAME_END), 1);
    // Other recorded events may carry payloads too, so only those with a reason are compared. The
    // reason must be the step limit, even though this field has no pairs either.
    for (const auto& p : payloads) {
        if (p.is_object() && p.contains("reason")) {
            EXPECT_EQ(p, (nlohmann::json{{"reason", "stepsEnded"}, {"needCheckWin", true}}));
        }
    }
}

TEST_F(MoveTest, ADeadFieldEndsOnlyUnpausedAndOnlyOnceTheDancingNestlingHasGone) {
    auto field = startedField(noPairs());
    ASSERT_TRUE(settleAll());
    forgetSent();
    auto dancer = nestling();
    LevelCompleteSystem::addNestling(dancer);
    LevelCompleteSystem::handleGameEnd();
    EXPECT_EQ(count(EngineEvents::LOOSE_GAME_END), 0) << "a saved nestling still dances";
    // The pause comes before the removal, so the last dancer leaves a field that is dead but
    // paused, and that must stay quiet.
    field->setPause(true);
    LevelCompleteSystem::removeNestling(dancer);
    EXPECT_EQ(count(EngineEvents::LOOSE_GAME_END), 0) << "paused";
    field->setPause(false);
    LevelCompleteSystem::handleGameEnd();
    // Exactly one end: the check the dancer held back was dropped, not saved up for later.
    ASSERT_EQ(count(EngineEvents::LOOSE_GAME_END), 1);
    EXPECT_EQ(payloads.back()["reason"], "hasNotCombinations");
}

TEST_F(MoveTest, NothingIsDecidedWhileABoosterOrKeyAnimationRunsOrNoFieldExists) {
    auto record = levelOf(noPairs(), "blue");
    // With no steps and no pairs, the silence below cannot be put down to a level that still has
    // moves.
    record["steps"] = 0;
    auto field = fieldOf(record);
    KeyFx::blokcsAnimamtion = {nestling()};
    LevelCompleteSystem::handleGameEnd();
    EXPECT_EQ(count(EngineEvents::LOOSE_GAME_END), 0);
    // The list is static. Emptying it here lets the second half test the absent field alone and
    // keeps the entry out of later tests.
    KeyFx::blokcsAnimamtion.clear();
    field->destroy();
    LevelCompleteSystem::handleGameEnd();
    EXPECT_EQ(count(EngineEvents::LOOSE_GAME_END), 0) << "no field: nothing to end";
}

TEST_F(MoveTest, SavedNestlingsTakeTheLeftmostFreeSlot) {
    auto a = nestling(), b = nestling(), c = nestling(), d = nestling();
    for (const auto& n : {a, b, c}) DancingPetManager::register_(n);
    EXPECT_EQ(DancingPetManager::getXShift(a.get()), 0);
    EXPECT_EQ(DancingPetManager::getXShift(b.get()), 35);
    EXPECT_EQ(DancingPetManager::getXShift(c.get()), 70);
    EXPECT_FALSE(a->touchable());
    // Slots lie 35 px apart. Freeing b's leaves a gap between 0 and 70, and d fills that gap
    // instead of joining the end at 105.
    DancingPetManager::remove(b.get());
    DancingPetManager::register_(d);
    EXPECT_EQ(DancingPetManager::getXShift(d.get()), 35);
    EXPECT_EQ(DancingPetManager::getXShift(b.get()), 0) << "no slot: the field's left edge";
    DancingPetManager::register_(a);
    EXPECT_EQ(DancingPetManager::registeredPets().size(), 3u) << "registered once";
}

TEST_F(MoveTest, TheFieldsTeardownEmptiesBothRegistersSoLateNoticesEndNothing) {
    auto field = startedField(noPairs());
    forgetSent();
    auto dancer = nestling();
    LevelCompleteSystem::addNestling(dancer);
    DancingPetManager::register_(dancer);
    field->destroy();
    EXPECT_FALSE(LevelCompleteSystem::hasNestlings());
    EXPECT_EQ(DancingPetManager::getXShift(dancer.get()), 0);
    // A pet without a slot reads 0 just like the one in the first slot, so it is the empty list
    // that shows the release.
    EXPECT_TRUE(DancingPetManager::registeredPets().empty());
    LevelCompleteSystem::removeNestling(dancer);  // the end of its dance, after the level
    EXPECT_EQ(count(EngineEvents::LOOSE_GAME_END), 0);
}

}  // namespace
}  // namespace nestora::test
