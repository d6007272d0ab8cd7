// Whether the window offers a move, and how a dead field ends, drops a row or fires the
// automatic rocket; the automatic removal of won green levels.

#include "game/gameplay/blocks/Paint.h"
#include "tests/game/gameplay/MoveFixture.h"

namespace nestora::test {
namespace {

TEST_F(MoveTest, WhatTheWindowOffersAsAMove) {
    struct Case {
        std::string name;
        std::function<void(Field&)> change;
        int32_t from, to;
        bool expected;
    };
    auto set = [](int32_t cell, nlohmann::json record) {
        return [cell, record](Field& f) {
            f.aGameField()[static_cast<size_t>(cell)] = BlockFactory::create(record, cell);
        };
    };
    const nlohmann::json pink = {{"type", "stone"}, {"color", "PINK"}};
    const std::vector<Case> cases = {
        {"no pair", [](Field&) {}, -1, -1, false},
        {"a ball anywhere", set(40, {{"type", "ball"}}), -1, -1, true},
        {"a pair over the bottom row",
         [&](Field& f) {
             set(63, pink)(f);
             set(72, pink)(f);
         },
         -1, -1, true},
        {"the same pair half outside the range",
         [&](Field& f) {
             set(63, pink)(f);
             set(72, pink)(f);
         },
         0, 72, false},
        {"a paint next to a plain stone", set(10, {{"type", "paint"}}), -1, -1, true},
    };
    for (const auto& c : cases) {
        restart();
        auto field = startedField(noPairs());
        c.change(*field);
        EXPECT_EQ(field->hasCombinations(c.from, c.to), c.expected) << c.name;
    }
}

TEST_F(MoveTest, APaintInTheFirstColumnCountsOnlyItsOwnRowsNeighbours) {
    auto field = startedField(noPairs());
    // Every neighbour of the paint at 9 is a block other than a plain stone; cell 8 (end of
    // the row above) is a stone but no neighbour.
    for (int32_t cell : {0, 10, 18})
        field->aGameField()[cell] = BlockFactory::create(nlohmann::json{{"type", "static"}}, cell);
    field->aGameField()[9] = BlockFactory::create(nlohmann::json{{"type", "paint"}}, 9);
    EXPECT_FALSE(field->hasCombinations());
    field->aGameField()[11] = BlockFactory::create(nlohmann::json{{"type", "paint"}}, 11);
    EXPECT_TRUE(field->hasCombinations()) << "a paint in the second column with a stone to its right";
}

TEST_F(MoveTest, ADeadTallGreenLevelDropsItsTopRowAndANineRowOneEnds) {
    for (int rows : {12, 9}) {
        restart();
        // Left stopped after its build, so the only check is this one.
        auto field = fieldOf(levelOf(noPairs(rows)));
        field->container()->setY(0);
        const int32_t row = field->currentBeginRow();
        EXPECT_EQ(field->checkGameEnd(), rows == 9) << rows << " rows";
        EXPECT_EQ(field->currentBeginRow(), rows == 12 ? row + 1 : row) << rows << " rows";
    }
}

TEST_F(MoveTest, AWonPinkLevelRemovesItsLastSpecialBlockASecondAfterTheCheck) {
    class TestBall : public Removable<Ruby> {
    public:
        TestBall() : Removable<Ruby>({"ball"}) { finding = std::make_unique<FindingAlgorithm>(); }
    };
    // Pink: won by points alone when no nestling is asked for.
    auto record = levelOf({"........."}, "pink");
    record["starPoints"] = {0, 0, 0};
    auto field = fieldOf(record);
    field->start();
    auto ball = put(76, std::make_shared<TestBall>());
    // A ruby placeholder reports "ruby"; the test ball reports itself as a ball.
    ball->setType("ball");
    EXPECT_TRUE(field->hasCombinations());
    EXPECT_EQ(field->pendingAutoRemovals(), 1u);
    advanceMs(990);
    EXPECT_TRUE(ball->destroyedBy.empty());
    advanceMs(20);
    EXPECT_EQ(ball->destroyedBy, std::vector<std::string>{"ball"});
    EXPECT_EQ(count(EngineEvents::DO_STEP), 0);
}

}  // namespace
}  // namespace nestora::test
