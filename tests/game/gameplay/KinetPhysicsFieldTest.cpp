#include <gtest/gtest.h>

#include <cmath>

#include "game/engine/kinetComponents/FiltersSetter.h"
#include "game/events/EngineEvents.h"
#include "game/figures/levels/GoldenLevel.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gui/game/GoldenFrogFigure.h"
#include "tests/game/gameplay/GoldenFieldFixture.h"

namespace nestora::test {
namespace {

constexpr int SIX_SECONDS = 180;

class KinetPhysicsFieldTest : public GoldenFieldFixture {};

TEST_F(KinetPhysicsFieldTest, WhereTheBallComesToRestInTheBottomRow) {
    struct Case {
        const char* row;
        double dx;  // where the ball is let go, from the middle of the field
        bool reachesFloor;
        double restY;
    };
    const std::vector<Case> cases = {
        {"RRB...SSS", 0, true, 555},    // a 210 px opening
        {"RRB..SSSS", -35, true, 555},  // two empty cells: 140 px
        {"RRBS.SSSS", 0, false, 505},   // one empty cell holds it in the notch
        {".RBSSSSSS", -280, false, 0},  // one cell next to the wall: 75 px
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto& kinet = build(c.row);
        shiftFrog(c.dx, 0);
        steps(SIX_SECONDS);
        EXPECT_EQ(kinet.win, c.reachesFloor);
        EXPECT_EQ(GoldenLevel::figureOnFloor(), c.reachesFloor);
        if (c.restY > 0) {
            EXPECT_NEAR(ball().y, c.restY, 3);
        }
        if (!c.reachesFloor) {
            EXPECT_LT(ball().y, 520);  // held in the bottom row's top; on the floor it would be at 555
        }
        resetField();
    }
}

TEST_F(KinetPhysicsFieldTest, WinIsSetOnceAndTheLevelAskedOnce) {
    auto& kinet = build("RRB...SSS");
    int frames = 0;
    int before = 0;
    while (!kinet.win && frames < SIX_SECONDS) {
        before = LevelCompleteSystem::checks();
        steps(1);
        ++frames;
    }
    ASSERT_TRUE(kinet.win);
    const int atWin = LevelCompleteSystem::checks();
    EXPECT_EQ(atWin, before + 1);
    // Lifted and dropped on the floor again: no second ask.
    shiftFrog(0, -100);
    steps(SIX_SECONDS);
    EXPECT_TRUE(kinet.win);
    EXPECT_EQ(LevelCompleteSystem::checks(), atWin);
}

// The field's end check runs once the blocks have settled, which in a golden level can be
// while the frog is still in the air: the level's end waits for the frog to land or rest.
TEST_F(KinetPhysicsFieldTest, ADeadFieldWaitsForTheFallingFrogBeforeItEnds) {
    struct Case {
        const char* row;  // no pair anywhere: the field is dead from the start
        bool reachesFloor;
    };
    const std::vector<Case> cases = {
        {"RBP...SSS", true},   // the opening lets it through to the floor
        {"RBPS.SSSS", false},  // one empty cell holds it in the notch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto& kinet = build(c.row, 5);
        std::vector<nlohmann::json> ends;
        auto heard = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::LOOSE_GAME_END, [&](const GameEvent& e) { ends.push_back(e.data.data); });
        LevelCompleteSystem::handleGameEnd();
        EXPECT_TRUE(ends.empty()) << "decided while the frog was still falling";
        steps(SIX_SECONDS);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]["reason"], "hasNotCombinations");
        EXPECT_EQ(kinet.win, c.reachesFloor);
        EXPECT_FALSE(kinet.endCheckOwed());
        // A frog at rest holds nothing: the next check decides at once.
        LevelCompleteSystem::handleGameEnd();
        EXPECT_EQ(ends.size(), 2u);
        heard.reset();
        resetField();
    }
}

TEST_F(KinetPhysicsFieldTest, AFrogKeptMovingHoldsTheEndOnlySoLong) {
    auto& kinet = build("RBPS.SSSS");
    steps(SIX_SECONDS);  // at rest in the notch
    int ends = 0;
    auto heard = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::LOOSE_GAME_END,
                                                                         [&](const GameEvent&) { ++ends; });
    // The player swings the frog from side to side and never lets go.
    kinet.beginDrag(ball().x, ball().y);
    int frames = 0;
    for (; frames < 3 * KinetPhysicsField::MAX_HOLD_FRAMES && ends == 0; ++frames) {
        kinet.moveDrag((frames / 15) % 2 == 0 ? 150 : 480, 200);
        if (frames == 20) LevelCompleteSystem::handleGameEnd();
        steps(1);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_LE(frames, 20 + KinetPhysicsField::MAX_HOLD_FRAMES + 2);
    EXPECT_GT(frames, 20 + KinetPhysicsField::REST_FRAMES);
}

TEST_F(KinetPhysicsFieldTest, TheFrogPictureAndItsLimbsFollowTheBall) {
    auto& kinet = build("RRB...SSS");
    steps(20);
    EXPECT_DOUBLE_EQ(field->specJaba->x(), ball().x);
    EXPECT_DOUBLE_EQ(field->specJaba->y(), ball().y);
    EXPECT_DOUBLE_EQ(field->specJaba->rotation(), kinet.jaba()->GetAngle());
    auto* container = field->container().get();
    EXPECT_EQ(container->getChildAt(container->numChildren() - 1).get(), field->specJaba.get());
}

TEST_F(KinetPhysicsFieldTest, FiltersLetTheBallMeetFirmBodiesOnly) {
    auto collide = [](b2Filter a, b2Filter b) {
        return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
    };
    const b2Filter frog = FiltersSetter::setJabaFilter(), limb = FiltersSetter::setJabaArms(),
                   firm = FiltersSetter::setFirmBodyFilter();
    EXPECT_TRUE(collide(frog, firm));
    EXPECT_FALSE(collide(limb, firm));
    EXPECT_FALSE(collide(limb, frog));
    EXPECT_FALSE(collide(limb, limb));
    EXPECT_FALSE(collide(firm, firm));
    // In the world: after the frog has landed no contact touches a limb.
    auto& kinet = build("RRBSSSSSS");
    steps(SIX_SECONDS / 2);
    int touching = 0;
    for (b2Contact* c = kinet.world()->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        ++touching;
        for (b2Body* limbBody : kinet.jabasArms()) {
            EXPECT_NE(c->GetFixtureA()->GetBody(), limbBody);
            EXPECT_NE(c->GetFixtureB()->GetBody(), limbBody);
        }
    }
    EXPECT_GT(touching, 0);  // the ball itself rests on the boxes
}

TEST_F(KinetPhysicsFieldTest, TheWorldIsTheFieldsSize) {
    auto& kinet = build("RRB...SSS");
    EXPECT_EQ(kinet.w(), 630);
    EXPECT_EQ(kinet.h(), 630);
    EXPECT_EQ(kinet.blockBoxes(), 6u);
    // A field whose cells are not whole rows takes the next whole row.
    std::vector<std::shared_ptr<Block>> cells(76);
    field->setAGameField(cells);
    auto odd = KinetPhysicsField::create(*field);
    EXPECT_EQ(odd->h(), 9 * 70);
    EXPECT_EQ(odd->blockBoxes(), 0u);
    odd->destroy();
}

TEST_F(KinetPhysicsFieldTest, BoxesFollowTheirBlocks) {
    auto& kinet = build("RRB...SSS");
    auto removed = field->blockAt(72);
    auto falling = field->blockAt(73);
    ASSERT_TRUE(kinet.boxOf(removed.get()));
    removed->beeingDeleted = true;
    falling->setY(falling->y() - 20);
    steps(1);
    EXPECT_EQ(kinet.boxOf(removed.get()), nullptr);
    b2Body* box = kinet.boxOf(falling.get());
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->GetPosition().y * 70, falling->y() + 35, 1e-3);
    EXPECT_NEAR(box->GetPosition().x * 70, falling->x() + 35, 1e-3);
    EXPECT_EQ(kinet.blockBoxes(), 5u);
}

TEST_F(KinetPhysicsFieldTest, ABlockAddedAfterTheBuildGetsItsBoxFromReCreateBlocks) {
    auto& kinet = build("RRB...SSS");
    auto added = BlockFactory::create(nlohmann::json{{"type", "static"}}, 76);
    field->aGameField()[76] = added;
    steps(1);
    EXPECT_EQ(kinet.boxOf(added.get()), nullptr);
    kinet.reCreateBlocks();
    ASSERT_TRUE(kinet.boxOf(added.get()));
    EXPECT_EQ(kinet.blockBoxes(), 7u);
    // The added static block closes the middle of the opening: two cells are 70 px each.
    steps(SIX_SECONDS);
    EXPECT_FALSE(kinet.win);
}

TEST_F(KinetPhysicsFieldTest, ReCreateBlocksMatchesARestoredField) {
    auto& kinet = build("RRB...SSS");
    // An undo puts an earlier field back: other blocks in other cells.
    std::vector<std::shared_ptr<Block>> earlier(81);
    for (int i : {75, 76, 77})
        earlier[static_cast<size_t>(i)] = BlockFactory::create(nlohmann::json{{"type", "static"}}, i);
    field->setAGameField(earlier);
    kinet.reCreateBlocks();
    EXPECT_EQ(kinet.blockBoxes(), 3u);
    for (int i : {75, 76, 77}) {
        b2Body* box = kinet.boxOf(earlier[static_cast<size_t>(i)].get());
        ASSERT_TRUE(box) << i;
        EXPECT_NEAR(box->GetPosition().x * 70, (i % 9) * 70 + 35, 1e-3);
    }
}

TEST_F(KinetPhysicsFieldTest, APausedFieldFreezesTheFrogEvenWhileDragged) {
    auto& kinet = build("RRB...SSS");
    steps(5);
    field->setPause(true);
    const auto before = ball();
    kinet.beginDrag(before.x, before.y);
    kinet.moveDrag(before.x + 200, before.y + 300);
    steps(30);
    EXPECT_EQ(ball().x, before.x);
    EXPECT_EQ(ball().y, before.y);
    // Unpaused, the drag pulls the ball towards the finger.
    field->setPause(false);
    steps(10);
    EXPECT_GT(ball().x, before.x + 20);
    kinet.endDrag();
    EXPECT_FALSE(kinet.dragging());
}

TEST_F(KinetPhysicsFieldTest, DestroyEndsTheSimulation) {
    auto& kinet = build("RRB...SSS");
    EXPECT_EQ(EnterFramePlayer::functionCount(), 1u);
    kinet.destroy();
    EXPECT_EQ(EnterFramePlayer::functionCount(), 0u);
    EXPECT_EQ(kinet.world(), nullptr);
    kinet.renderKinet();  // nothing left to step
}

}  // namespace
}  // namespace nestora::test
