// The special blocks and the overlay states: what each accepts, how the activated ones wake,
// and what their removals do on the field.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/config/AnimationType.h"
#include "game/config/StateType.h"
#include "game/gameplay/blocks/Bomb.h"
#include "game/gameplay/blocks/Cage.h"
#include "game/gameplay/blocks/Egg.h"
#include "game/gameplay/blocks/Frog.h"
#include "game/gameplay/blocks/Spring.h"
#include "game/gameplay/blocks/StoneManyColor.h"
#include "game/gameplay/states/StateBase.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "tests/game/gameplay/BonusBlockFixture.h"
#include "tests/game/gameplay/MoveFixture.h"

namespace nestora::test {
namespace {

using BonusBlocks = GameplayTest;

// The order is a contract: the letter at position i of each `cells` string below answers for
// DELETERS[i]. A new name needs a new letter at the same position in each row; the test asserts
// equal lengths, but a mere swap of names would go unnoticed by that check.
const std::vector<std::string> DELETERS = {
    "ball",     "spring", "bomb",    "rocket", "petard", "pick",
    "nippers",  "key",    "rainbow", "stone",  "egg",    "stone_many_colors",
    "chestnut", "lost",   "ground",  "box",    "ruby"};

// A block without a current state gives "", so a bare block and a covered one can be compared as
// plain strings.
std::string stateOf(const Block& b) {
    return b.currentState() ? b.currentState()->type() : "";
}

// Counts log lines that contain the text, not occurrences: a line that holds it twice counts once,
// and a longer message with the text inside counts too.
int timesLogged(const std::vector<std::string>& log, const std::string& text) {
    return static_cast<int>(std::count_if(
        log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Each row: the block, whether it is activated first, and per deleter of DELETERS: x removed (true,
// cell emptied), p peeled (false, the block stays, one state less), . refused (false, nothing changes).
TEST_F(BonusBlocks, EachTypeAcceptsItsOwnDeleters) {
    struct Row {
        const char* name;
        nlohmann::json record;
        // Set only for blocks that implement IActivating; the cast to a reference throws
        // std::bad_cast for others.
        bool activate;
        std::string cells;  // ball spring bomb rocket petard pick nippers key rainbow stone egg smc chestnut
                            // lost ground box ruby
    };
    // Reading example: the ball's "xxxxxx.......x..." has x at 0 to 5 (ball to pick) and at 13
    // ("lost"), so seven deleters remove it and the other ten are refused.
    const std::vector<Row> rows = {
        {"many-colour stone", specialRecord('m'), false, "xxxxxx..xxxx.x..."},
        {"egg", specialRecord('E'), false, "xxxxxx...xxx.x..."},
        {"ball", specialRecord('o'), false, "xxxxxx.......x..."},
        {"inactive bomb", specialRecord('x'), false, ".............x..."},
        {"active bomb", specialRecord('x'), true, ".xxxxx.......x..."},
        {"inactive key", specialRecord('k'), false, ".............x..."},
        {"active key", specialRecord('k'), true, ".......x.....x..."},
        {"inactive ruby", specialRecord('r'), false, ".............x..."},
        {"active ruby", specialRecord('r'), true, ".............x..x"},
        {"cage", specialRecord('c'), false, ".xxxxx.......xx.."},
        {"spring", specialRecord('h'), false, ".xxxxx.......x..."},
        {"chain", specialRecord('C'), false, ".......x........."},
        {"locked", specialRecord('L'), false, "................."},
        {"frog", specialRecord('f'), false, ".xxxx........x..."},
        {"stone under a grid", specialRecord('g'), false, "ppppppp..p...p..."},
        {"stone under two grids",
         {{"type", "stone"}, {"color", "red"}, {"states", {"grid", "grid"}}},
         false,
         "ppppppp..p...p..."},
        {"stone under a box",
         {{"type", "stone"}, {"color", "red"}, {"states", {"box"}}},
         false,
         ".ppppp.......p.p."},
    };
    auto field = fieldOf(levelOf({"........."}));
    // Cell 76 is row 8, column 4, since 8 * 9 + 4 = 76.
    const int32_t cell = 76;  // the bottom row: support for the activated ones
    for (const auto& row : rows) {
        ASSERT_EQ(row.cells.size(), DELETERS.size()) << row.name;
        for (size_t d = 0; d < DELETERS.size(); ++d) {
            // The factory gets a pointer to a mutable record, so each deleter works on its own
            // copy and row.record stays as written for the later ones and for the check of
            // "states".
            nlohmann::json record = row.record;
            auto block = BlockFactory::create(&record, cell, false);
            // Overwrites whatever the previous deleter left in the cell, so a refused or peeled
            // block does not reach the next round.
            field->aGameField()[cell] = block;
            if (row.activate) dynamic_cast<IActivating&>(*block).setActive();
            // Taken after the activation and just before the hit, so that a refusal is compared
            // with the state the block really had.
            const std::string before = stateOf(*block);
            const auto& who = DELETERS[d];
            const bool answer = block->destroy(who);
            // Read straight after destroy() with no frame in between: an accepted removal has to
            // empty the cell at once, not when its animation ends.
            const bool emptied = !field->blockAt(cell);
            const std::string what = std::string(row.name) + " / " + who;
            switch (row.cells[d]) {
                case 'x':
                    EXPECT_TRUE(answer) << what;
                    EXPECT_TRUE(emptied) << what;
                    break;
                case 'p':
                    EXPECT_FALSE(answer) << what;
                    // Use 'p' only in rows whose record has "states": row.record is const here,
                    // and the const operator[] of nlohmann::json must not be asked for a missing
                    // key.
                    EXPECT_FALSE(emptied) << what;
                    // Two grids leave one; one grid or a box leaves the stone bare.
                    EXPECT_EQ(stateOf(*block), row.record["states"].size() == 2 ? "grid" : "") << what;
                    break;
                default:
                    EXPECT_FALSE(answer) << what;
                    EXPECT_FALSE(emptied) << what;
                    EXPECT_EQ(stateOf(*block), before) << what;
            }
        }
    }
    // Lets the started removals run for three frames while the field still exists.
    frames(3);
}

TEST_F(BonusBlocks, ADoubleGridTakesThreeHits) {
    auto field = fieldOf(levelOf({"........."}));
    auto block = BlockFactory::create(
        nlohmann::json{{"type", "stone"}, {"color", "red"}, {"states", {"grid", "grid"}}}, 76);
    field->aGameField()[76] = block;
    // The record lists two grids but states() counts one, which fits one grid being the current
    // state and one waiting behind it. That gives the sequence below: a peel, a second peel, then
    // the removal.
    ASSERT_TRUE(block->states());
    EXPECT_EQ(block->states()->size(), 1u);
    EXPECT_FALSE(block->destroy("bomb"));
    // type() answers with the cover while there is one, so after the first peel it is still
    // "grid"; the stone shows through only after the second.
    EXPECT_EQ(block->type(), "grid");
    frames(2);
    EXPECT_FALSE(block->mayPlayJelly);  // still covered
    EXPECT_FALSE(block->destroy("bomb"));
    EXPECT_EQ(block->type(), "stone");
    // The jelly flag is read only after two frames, as the peel is not finished at the moment
    // destroy() returns false.
    frames(2);
    EXPECT_TRUE(block->mayPlayJelly);
    EXPECT_TRUE(block->destroy("bomb"));
    EXPECT_FALSE(field->blockAt(76));
    frames(3);
}

TEST_F(BonusBlocks, APeelEndsWithRemoveStateUnlessTheNippersBroughtTheirOwnLook) {
    auto field = fieldOf(levelOf({"........."}));
    // Declared before the listener that captures it by reference: locals are destroyed in reverse
    // order, so the vector outlives the listener handle.
    std::vector<int32_t> removed;
    auto listener = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::REMOVE_STATE_ANIM_COMPLETE,
        [&](const GameEvent& e) { removed.push_back(e.data.data["index"]); });
    for (const std::string who : {"stone", "lost", "nippers"}) {
        // Each deleter gets a new block and an empty list, so an index found later can only come
        // from its own peel.
        removed.clear();
        auto block = BlockFactory::create(specialRecord('g'), 76);
        field->aGameField()[76] = block;
        EXPECT_FALSE(block->destroy(who)) << who;
        EXPECT_EQ(block->type(), "stone") << who;
        EXPECT_EQ(field->blockAt(76), block) << who;  // "lost" on a covered block only peels it
        frames(3);
        if (who == "nippers") {
            // With the nippers the grid is gone from type() as well, yet three frames bring
            // neither the event nor the jelly flag. Code that waits for the event must not expect
            // it here.
            EXPECT_TRUE(removed.empty());
            EXPECT_FALSE(block->mayPlayJelly);
        } else {
            EXPECT_EQ(removed, std::vector<int32_t>{76}) << who;
            EXPECT_TRUE(block->mayPlayJelly) << who;
        }
    }
}

TEST_F(BonusBlocks, AStoneUnderABoxStaysOpaqueWhileItsCageFades) {
    auto field = fieldOf(levelOf({"........."}));
    auto block =
        BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "red"}, {"states", {"box"}}}, 76);
    field->aGameField()[76] = block;
    // The block is put into the field's container as well as its cell, so that it is on display
    // during the frames checked below.
    field->container()->addChild(block);
    EXPECT_FALSE(block->destroy("spring"));
    // Both the block and its graphics container are checked in each of the ten frames, since a
    // fade on either would make the stone translucent, and a check at the end alone would miss a
    // dip.
    for (int i = 0; i < 10; ++i) {
        frames(1);
        EXPECT_DOUBLE_EQ(block->alpha(), 1);
        EXPECT_DOUBLE_EQ(block->graphicsContainer->alpha(), 1);
    }
    EXPECT_EQ(block->type(), "stone");
}

TEST_F(BonusBlocks, AJellyFallOfACoveredBlockPlaysItsSoundOnceWhenItLands) {
    auto field = fieldOf(levelOf({"........."}));
    // Built for cell 67 (row 7, column 4) and then re-indexed to 76, one row lower, so that "down"
    // has a distance of one cell to cover.
    auto block = BlockFactory::create(specialRecord('g'), 67);
    field->aGameField()[67] = block;
    field->container()->addChild(block);
    int downs = 0;
    auto listener = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::MOVE_DOWN_ANIMATION_COMPLETE, [&](const GameEvent&) { ++downs; });
    block->setIndex(76);
    // The time is in seconds while advanceMs takes milliseconds: 0.1 is 100 ms. At 50 ms the block
    // is still falling and must be silent; at 250 ms it has landed.
    block->playAnimationByType("down", nlohmann::json{{"jellyMusic", true}, {"time", 0.1}});
    advanceMs(50);
    EXPECT_EQ(timesLogged(log_, "jelly_up2"), 0);
    advanceMs(200);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(timesLogged(log_, "jelly_up2"), 1);
    // Row 8 times the cell height of 70 gives 560, the resting place of cell 76.
    EXPECT_DOUBLE_EQ(block->y(), 8 * 70);
    // This fall leaves out jellyMusic. The landing event still comes, making two, but the sound
    // count stays at one, so the flag of the first fall is not remembered.
    block->playAnimationByType("down", nlohmann::json{{"time", 0.1}});
    advanceMs(250);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(timesLogged(log_, "jelly_up2"), 1);
    // A covered block neither wobbles nor plays kinds it has no slot for.
    block->playAnimationByType("jellyDown");
    // Together with "jellyDown" above, this must pass without effect on the fall count, which is
    // still two after 100 ms.
    block->playAnimationByType("click");
    advanceMs(100);
    EXPECT_EQ(downs, 2);
}

TEST_F(BonusBlocks, ActivationNeedsSupportBelow) {
    struct Case {
        const char* below;
        bool active;
    };
    // The key stands in row 7; the codes are what row 8 holds under it.
    const std::vector<Case> cases = {{"ground", true}, {"S", true},  {"C", true},  {"q", false},
                                     {"g", false},     {"L", false}, {".", false}, {"R", false}};
    // Each case builds a new field, so a block or an activation from one case cannot support the
    // next.
    for (const auto& c : cases) {
        auto field = fieldOf(levelOf({"........."}));
        const std::string below = c.below;
        if (below == "ground")
            placeRows(*field, {"....k...."}, 72);
        else
            placeRows(*field, {"....k....", "...." + below + "...."}, 63);
        // On the ground the key is placed from cell 72, giving 72 + 4 = 76. Otherwise the two rows
        // start at 63: the key is at 63 + 4 = 67 and its support at 76.
        auto key = field->blockAt(below == "ground" ? 76 : 67);
        ASSERT_TRUE(key) << c.below;
        // The query and the result of the activation pass are checked against the same value, so
        // the two cannot drift apart.
        EXPECT_EQ(dynamic_cast<IActivating&>(*key).isActivateAvailable(), c.active) << c.below;
        BlockActivator::activateAllAvaibleBlocks(*field);
        EXPECT_EQ(dynamic_cast<IActivating&>(*key).isActive(), c.active) << c.below;
    }
}

TEST_F(BonusBlocks, ABombActivatesOnceAndAddsThePickOnce) {
    auto field = fieldOf(levelOf({"........."}));
    // Puts bombs on 63 and 65. Below them, cell 72 holds the locked block and cell 74 is empty, so
    // this first pass has two different reasons to leave a bomb asleep.
    placeRows(*field, {"x.x......", "L........"}, 63);
    BlockActivator::activateAllAvaibleBlocks(*field);
    auto& onGround = dynamic_cast<Bomb&>(*field->blockAt(65));
    EXPECT_FALSE(onGround.isActive());  // stands over an empty cell
    auto& onLocked = dynamic_cast<Bomb&>(*field->blockAt(63));
    EXPECT_FALSE(onLocked.isActive());  // a locked cell gives no support
    // Cell 76 is in the bottom row, so this third bomb has the ground under it and may wake.
    auto bomb = BlockFactory::create(specialRecord('x'), 76);
    field->aGameField()[76] = bomb;
    BlockActivator::activateAllAvaibleBlocks(*field);
    // The second pass meets a bomb that is already active. It must change nothing, or "pick" would
    // be listed twice and the ready sound requested again.
    BlockActivator::activateAllAvaibleBlocks(*field);
    EXPECT_TRUE(dynamic_cast<Bomb&>(*bomb).isActive());
    // An inactive bomb refuses the pick and an active one accepts it, so the name has to be added
    // on waking; here it must appear exactly once.
    EXPECT_EQ(std::count(bomb->deletingAvailable()->begin(), bomb->deletingAvailable()->end(), "pick"), 1);
    EXPECT_EQ(timesLogged(log_, "bomb_ready"), 1);
    EXPECT_TRUE(SoundManager::isInfinitySound("bomb_defolt"));
}

TEST_F(BonusBlocks, ACageBreaksOnFirmGroundAndStaysOnAStone) {
    struct Case {
        const char* below;
        bool breaks;
    };
    for (const auto& c : std::vector<Case>{{"ground", true}, {"S", true}, {"C", true}, {"R", false}}) {
        auto field = fieldOf(levelOf({"........."}));
        const std::string below = c.below;
        const int32_t cell = below == "ground" ? 76 : 67;
        // cell - 4 is the first cell of the cage's row: 76 - 4 = 72 on the ground, 67 - 4 = 63
        // above another block.
        placeRows(*field, {"....c...."}, cell - 4);
        if (below != "ground") placeRows(*field, {"...." + below + "...."}, 72);
        BlockActivator::activateAllAvaibleBlocks(*field);
        EXPECT_EQ(!field->blockAt(cell), c.breaks) << c.below;
        // The failing case "R" comes last, after three that leave the flag true, so it also shows
        // that the flag does not carry over from an earlier pass.
        EXPECT_EQ(BlockActivator::isActivate, c.breaks) << c.below;  // the blocks above fall at once
    }
    frames(3);
}

TEST_F(BonusBlocks, TheManyColourStonesColours) {
    StoneManyColor stone(nlohmann::json{{"colors", {"RED", "BLUE"}}});
    std::set<std::string> seen;
    // With two colours color() does not give a fixed answer, so fifty calls are gathered in a set.
    // A single call could not show that both colours occur.
    for (int i = 0; i < 50; ++i) seen.insert(stone.color());
    EXPECT_EQ(seen, (std::set<std::string>{"RED", "BLUE"}));
    EXPECT_EQ(stone.colors(), (std::vector<std::string>{"RED", "BLUE"}));
    ASSERT_TRUE(stone.staticAnimation);
    EXPECT_DOUBLE_EQ(stone.staticAnimation->x(), 35);
    EXPECT_DOUBLE_EQ(stone.staticAnimation->y(), 38);
    // Recolouring replaces both halves. colors() drops duplicates and gives one GREEN, while
    // getRealColors() keeps one entry per half and gives two.
    stone.setColor("GREEN");
    EXPECT_EQ(stone.colors(), (std::vector<std::string>{"GREEN"}));
    EXPECT_EQ(stone.getRealColors(), (std::vector<std::string>{"GREEN", "GREEN"}));
    EXPECT_EQ(stone.color(), "GREEN");
    // Recoloured, it bursts in place also when lost, and its looks sit at (35, 35).
    for (auto* slot : {&stone.staticAnimation, &stone.deleteAnimation, &stone.lostAnimation}) {
        ASSERT_TRUE(*slot);
        EXPECT_DOUBLE_EQ((*slot)->y(), 35);
        EXPECT_EQ((*slot)->type(), AnimationType::CONSTRUCT_BLOCKS);
    }
    // The same split holds for a record that names one colour twice: one entry in colors(), two in
    // getRealColors(). Code that needs both halves must use the latter.
    StoneManyColor twice(nlohmann::json{{"colors", {"RED", "RED"}}});
    EXPECT_EQ(twice.colors(), (std::vector<std::string>{"RED"}));
    EXPECT_EQ(twice.getRealColors().size(), 2u);
}

TEST_F(BonusBlocks, OnlyTheExactVerticalMakesAVerticalSpring) {
    struct Case {
        nlohmann::json param;
        int kind;
    };
    // The comparison is exact, including case, so "Vertical" counts as horizontal. The number 1
    // shows that a param of another type is tolerated and also means horizontal.
    for (const auto& c : std::vector<Case>{{"vertical", Spring::VERTICAL},
                                           {"Vertical", Spring::HORIZONTAL},
                                           {"", Spring::HORIZONTAL},
                                           {nullptr, Spring::HORIZONTAL},
                                           {1, Spring::HORIZONTAL}}) {
        nlohmann::json record = {{"type", "spring"}, {"color", "RED"}};
        // A null param stands for a record with no "param" key at all; it is not written as a null
        // value.
        if (!c.param.is_null()) record["param"] = c.param;
        EXPECT_EQ(Spring(record).springType(), c.kind) << c.param.dump();
    }
}

TEST_F(BonusBlocks, ASpringOfAColourWithoutClipsIsDrawnPlainAndLogged) {
    Spring spring(nlohmann::json{{"type", "spring"}, {"color", "ORANGE"}});
    EXPECT_FALSE(spring.staticAnimation);
    EXPECT_TRUE(logged("[Spring] no clips for the colour ORANGE"));
    // The counterpart with a known colour: it proves that the missing animation above comes from
    // ORANGE and not from the way the spring is built.
    Spring red(nlohmann::json{{"type", "spring"}, {"color", "RED"}});
    ASSERT_TRUE(red.staticAnimation);
    EXPECT_EQ(red.staticAnimation->name(), "BUSTER_PRUJINKA_STATIC_RED");
}

TEST_F(BonusBlocks, AFrogKeepsItsOwnClipUnderEveryDeleter) {
    auto field = fieldOf(levelOf({"........."}));
    // These are the deleters a frog accepts in the table above, apart from "lost".
    for (const std::string who : {"bomb", "rocket", "petard", "spring"}) {
        // A successful destroy() takes the frog out of the cell, so each deleter needs a new one.
        auto frog = BlockFactory::create(specialRecord('f'), 76);
        field->aGameField()[76] = frog;
        field->container()->addChild(frog);
        ASSERT_TRUE(frog->destroy(who)) << who;
        ASSERT_TRUE(frog->deleteAnimation) << who;
        EXPECT_EQ(frog->deleteAnimation->name(), GameElementCreater::FROG_ACTION) << who;
        EXPECT_FALSE(frog->destroyed) << who;  // its clip plays, even under the rocket and petard
    }
    frames(3);
}

TEST_F(BonusBlocks, TheBallSoundsOnEveryRequestAndTheEggAfterEveryRemoval) {
    auto field = fieldOf(levelOf({"........."}));
    placeRows(*field, {"o.E......"}, 72);
    // A ball refuses "stone", but its sound is requested all the same: the count is one after the
    // refusal and two after the real removal.
    EXPECT_FALSE(field->blockAt(72)->destroy("stone"));
    EXPECT_EQ(timesLogged(log_, "No sound: ball"), 1);
    EXPECT_TRUE(field->blockAt(72)->destroy("ball"));
    EXPECT_EQ(timesLogged(log_, "No sound: ball"), 2);
    // The egg differs from the ball: a refused "key" requests no sound. After the accepted "stone"
    // the line is in the log as soon as the call returns, with no frame run.
    EXPECT_FALSE(field->blockAt(74)->destroy("key"));
    EXPECT_EQ(timesLogged(log_, "egg_ready"), 0);
    EXPECT_TRUE(field->blockAt(74)->destroy("stone", 0.5));
    EXPECT_EQ(timesLogged(log_, "egg_ready"), 1);
    frames(3);
}

// The moves on a running field.
class SpecialMoves : public MoveTest {
protected:
    /// The block is in no cell of the field any more (others may have fallen into its cell).
    static bool gone(const std::shared_ptr<Block>& block) {
        // Compares pointers, so another block of the same type and colour that fell into the cell
        // is not mistaken for this one.
        const auto& cells = Field::instance()->aGameField();
        return std::find(cells.begin(), cells.end(), block) == cells.end();
    }
    /// Draws the placed blocks of a row as the field's own.
    static void show(int32_t first, int32_t count = 9) {
        // placeRows fills only the cells. Without this step the placed blocks would not be in the
        // field's container when the move plays.
        auto field = Field::instance();
        for (int32_t cell = first; cell < first + count; ++cell)
            if (auto b = field->blockAt(cell)) field->container()->addChild(b);
    }
};

TEST_F(SpecialMoves, TwoActiveBombsExplodeATenthApart) {
    auto field = startedField(noPairs());
    placeRows(*field, {"XX......."}, 72);
    show(72);
    // Started by hand, so that the looping sound is sure to be running and its stop at the end is
    // a real change.
    SoundManager::playInfinitySound("bomb_defolt");
    // The pointers are taken before the tap, because afterwards other blocks may fall into 72 and
    // 73.
    auto first = std::dynamic_pointer_cast<Bomb>(field->blockAt(72));
    auto second = std::dynamic_pointer_cast<Bomb>(field->blockAt(73));
    // The explosions are counted from here on, so earlier log lines do not matter.
    const int before = timesLogged(log_, "No sound: bomb_variant_1");
    tap(72);
    EXPECT_TRUE(gone(first));
    EXPECT_TRUE(gone(second));
    EXPECT_FALSE(first->explodeDelay());
    // The tapped bomb has no delay at all, an empty optional rather than 0, while the one it sets
    // off waits 0.1 s. Both leave their cells at once; only the second explosion is late.
    ASSERT_TRUE(second->explodeDelay());
    EXPECT_DOUBLE_EQ(*second->explodeDelay(), 0.1);
    EXPECT_EQ(timesLogged(log_, "No sound: bomb_variant_1") - before, 1);
    advanceMs(90);
    EXPECT_EQ(timesLogged(log_, "No sound: bomb_variant_1") - before, 1);
    // 90 + 20 = 110 ms, just past the delay of 100 ms, so the second explosion has to fall between
    // these two checks.
    advanceMs(20);
    EXPECT_EQ(timesLogged(log_, "No sound: bomb_variant_1") - before, 2);
    // No active bomb is left: the looping fuse stops.
    EXPECT_FALSE(SoundManager::isInfinitySound("bomb_defolt"));
    // Both bombs belong to one move and are reported in a single points record.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]["isBomb"], true);
    EXPECT_TRUE(settleAll());
}

TEST_F(SpecialMoves, AKeyOpensEveryVisibleChainButACoveredOneThenGoes) {
    struct Case {
        const char* bottom;
        std::vector<int32_t> left;  // cells of the bottom row still held afterwards
    };
    // In the second case the chains stand on 73, 74 and 76 and the covered one on 78. The first
    // case has no chain at all, and the key must still go.
    for (const auto& c : std::vector<Case>{{"K........", {}}, {"KCC.C.q..", {78}}}) {
        restart();
        auto field = startedField(noPairs(8));
        placeRows(*field, {c.bottom}, 72);
        show(72);
        auto key = field->blockAt(72);
        tap(72);
        playFrames(3);
        EXPECT_TRUE(gone(key)) << c.bottom;
        std::vector<int32_t> held;
        // Asks realType(), because type() of a covered chain is that of its grid and would hide
        // the block that is expected to stay on 78.
        for (int32_t cell = 72; cell < 81; ++cell)
            if (auto b = field->blockAt(cell); b && (b->realType() == "chain" || b->realType() == "key"))
                held.push_back(cell);
        EXPECT_EQ(held, c.left) << c.bottom;
        EXPECT_TRUE(settleAll()) << c.bottom;
    }
}

TEST_F(SpecialMoves, ATappedRubyGoesAloneAsARubyRemoval) {
    auto field = startedField(noPairs());
    placeRows(*field, {"rR......."}, 72);
    show(72);
    auto ruby = field->blockAt(72);
    auto beside = field->blockAt(73);
    tap(72);  // inactive: a miss
    EXPECT_FALSE(gone(ruby));
    EXPECT_TRUE(points.empty());
    // Woken directly instead of by an activation pass, so the second tap on the same cell differs
    // from the first only in the active state.
    dynamic_cast<IActivating&>(*ruby).setActive();
    tap(72);
    EXPECT_TRUE(gone(ruby));
    EXPECT_FALSE(gone(beside));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]["isRuby"], true);
    EXPECT_EQ(points[0]["blocksCount"], 1);
    EXPECT_TRUE(logged("lotos_use"));
    EXPECT_TRUE(settleAll());
}

TEST_F(SpecialMoves, AnEggDropsTheStaggerOfItsColumn) {
    auto field = startedField(noPairs(4, "0"));
    std::vector<std::shared_ptr<RecordingStone>> stones;
    // The stones take rows 0, 1, 3 and 4 of column 0, which leaves row 2, cell 18, for the egg.
    for (int32_t cell : {0, 9, 27, 36}) stones.push_back(put(cell, std::make_shared<RecordingStone>("PINK")));
    auto egg = BlockFactory::create(nlohmann::json{{"type", "egg"}, {"color", "pink"}}, 18);
    put(18, egg);
    tap(0);
    std::vector<double> delays;
    // A stone that recorded no delay gives -1, so the comparison fails with readable values
    // instead of reading an empty list.
    for (const auto& s : stones) delays.push_back(s->delays.empty() ? -1 : s->delays[0]);
    // The stagger is 0.02 s per row: row 3 gives 3 * 0.02 = 0.06. The egg in row 2 would wait 0.04
    // but starts with the tap, and the rows after it keep their own places. The values are
    // compared exactly, without a tolerance.
    EXPECT_EQ(delays, (std::vector<double>{0, 0.02, 0.06, 0.08}));
    // The egg's burst started with the tap (its clip ends a frame later), the later stones' not yet.
    frames(1);
    EXPECT_TRUE(egg->destroyed);
    // stones[2] stands in cell 27 and waits 0.06 s, which one frame does not cover.
    EXPECT_FALSE(stones[2]->destroyed);
    EXPECT_TRUE(settleAll());
}

TEST_F(SpecialMoves, OfTwoRedBallsTheSecondStays) {
    auto field = startedField(noPairs());
    placeRows(*field, {"o.......o"}, 72);
    show(72);
    auto tapped = field->blockAt(72);
    auto other = field->blockAt(80);
    tap(72);
    EXPECT_TRUE(gone(tapped));
    // Walks the whole field. An empty cell gives a null pointer, which dynamic_cast passes on as
    // null, so only stones are checked for colour.
    for (int32_t cell = field->begin(); cell < field->end(); ++cell)
        if (auto* s = dynamic_cast<Stone*>(field->blockAt(cell).get())) {
            EXPECT_NE(s->color(), "RED") << cell;
        }
    EXPECT_TRUE(settleAll());
    // Checked again after all falls have settled, and by pointer, so the second ball may have
    // moved but must not have been used up.
    EXPECT_FALSE(gone(other));
}

TEST_F(SpecialMoves, ABallInASpringsRowClearsItsColour) {
    auto field = startedField(noPairs());
    placeRows(*field, {"h...o...."}, 72);
    show(72);
    std::vector<std::shared_ptr<Block>> row;
    for (int32_t cell = 72; cell < 81; ++cell)
        if (auto b = field->blockAt(cell)) row.push_back(b);
    // Makes sure that just the spring on 72 and the ball on 76 were collected; anything else in
    // the row would make the checks below mean something different.
    ASSERT_EQ(row.size(), 2u);
    // Only the spring is tapped. The ball is reached through the row, and its own effect, clearing
    // red from the whole field, must follow.
    tap(72);
    for (const auto& b : row) EXPECT_TRUE(gone(b)) << b->index();
    for (int32_t cell = field->begin(); cell < field->end(); ++cell)
        if (auto* s = dynamic_cast<Stone*>(field->blockAt(cell).get())) {
            EXPECT_NE(s->color(), "RED") << cell;
        }
    EXPECT_TRUE(settleAll());
}

TEST_F(SpecialMoves, AGapUnderAChainStays) {
    auto field = startedField(noPairs());
    // From cell 54 on: a red stone on 54, the chain below it on 63, nothing on 72 and a block on
    // 73.
    placeRows(*field, {"R........", "C........", ".S......."}, 54);
    auto chain = field->blockAt(63);
    auto above = field->blockAt(54);
    // Starts the falling directly, without a tap, so nothing is removed and only the rule for gaps
    // is at work.
    field->applyMovement();
    EXPECT_TRUE(settleAll());
    EXPECT_EQ(field->blockAt(63), chain);
    EXPECT_EQ(field->blockAt(54), above);
    // The chain holds its place and so carries the stone above it; the gap must not be filled from
    // the side either.
    EXPECT_FALSE(field->blockAt(72));
}

}  // namespace
}  // namespace nestora::test
