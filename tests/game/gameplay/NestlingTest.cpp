// The nestling: its saving run off the field, its falls into cages, its trembling and looks.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/AssetLib.h"
#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/config/StateType.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/algorithms/MovingDown/RunningAwayAlgorithm.h"
#include "game/gameplay/blocks/Nestling.h"
#include "game/gameplay/movement/BlockActivator.h"
#include "game/gameplay/states/StateBase.h"
#include "game/gui/game/LilBird.h"
#include "tests/game/gameplay/BonusBlockFixture.h"
#include "tests/game/gameplay/MoveFixture.h"

namespace nestora::test {
namespace {

// Lines naming exactly the sound ("bird_free" is not counted for "bird_free_1").
int timesSounded(const std::vector<std::string>& log, const std::string& sound) {
    // Sounds are counted by the "No sound" lines in the log, one for each matching line.
    const std::string tail = "No sound: " + sound;
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
        const size_t at = l.find(tail);
        return at != std::string::npos && (at + tail.size() == l.size() || l[at + tail.size()] == ' ');
    }));
}

// Looks at the layer's direct children only; a bird nested inside another group is not counted.
int birdsIn(const vexel::DisplayGroup& layer) {
    int n = 0;
    for (int i = 0; i < layer.numChildren(); ++i)
        if (dynamic_cast<Nestling*>(layer.getChildAt(i).get())) ++n;
    return n;
}

bool anyNestling(Field& field) {
    return std::any_of(field.aGameField().begin(), field.aGameField().end(),
                       [](const auto& b) { return dynamic_cast<Nestling*>(b.get()) != nullptr; });
}

/// Fields of special blocks with an animation layer at the container's place, so a saved bird
/// keeps its x; the run's events are noted with the frame they came in.
class NestlingTest : public MoveTest {
protected:
    // One event as it was heard: the step it came in, the bird's place at that moment, and the
    // name from the payload, empty if there was none.
    struct Noted {
        std::string type;
        int frame;
        double x;
        std::string name;
    };
    // The base's SetUp resets the game first; the virtual clock then replaces the frame loop, and
    // only after that are the runs listened to.
    void SetUp() override {
        MoveTest::SetUp();
        useVirtualClock();
        listenToRuns();
    }
    /// A clean game for a table's next case, its runs heard again.
    void again() {
        // restart drops the base's subscriptions only, since this class keeps its own list under
        // the same name. The frame counter returns to 0 so that each case counts from its own
        // start.
        restart();
        useVirtualClock();
        noted.clear();
        frame_ = 0;
        listenToRuns();
    }
    void listenToRuns() {
        // Cleared first, or a second call would leave two subscriptions and note each event twice.
        listeners_.clear();
        auto& bus = VexelGlobalEventDispatcher::instance();
        for (const auto* type : {&EngineEvents::SAVE_EGG, &EngineEvents::EGG_END_RUN,
                                 &EngineEvents::EGG_STOP_RUN, &EngineEvents::ANIMATION_COMPLETE})
            listeners_.push_back(bus.addEventListener(*type, [this, type](const GameEvent& e) {
                const auto& d = e.data.data;
                double x = d->is_object() && d->contains("X") ? d["X"].get<double>() : 0;
                // A block in the payload gives its own x and overrides the "X" value read before.
                if (auto block = Block::fromPayload(e.data)) x = block->x();
                // The end of an animation counts only when its payload carries a nestling; the
                // other three events are noted whatever they carry.
                if (*type == EngineEvents::ANIMATION_COMPLETE &&
                    !dynamic_cast<Nestling*>(Block::fromPayload(e.data).get()))
                    return;
                noted.push_back({*type, frame_, x, d->is_object() ? d->value("name", std::string()) : ""});
            }));
    }
    // The subscriptions capture this object, so they go before anything they write to is torn
    // down.
    void TearDown() override {
        listeners_.clear();
        layer_.reset();
        MoveTest::TearDown();
    }
    // The layer is made and set before the start, because a bird on the bottom row is saved by the
    // first activation pass and needs the layer at once.
    std::shared_ptr<Field> field(const std::vector<std::string>& rows, const std::string& type = "pink") {
        layer_ = std::make_shared<vexel::DisplayGroup>();
        IngameWindow::setAnimationLayer(layer_);
        auto f = fieldOf(specialLevel(rows, type));
        f->drawField();
        f->start();
        return f;
    }
    void step(int n = 1) {
        // The counter rises after the frame has played, so events of the field's start and of the
        // first step both bear frame 0.
        for (int i = 0; i < n; ++i, ++frame_) playFrames(1);
    }
    std::vector<Noted> of(const std::string& type) const {
        std::vector<Noted> out;
        for (const auto& n : noted)
            if (n.type == type) out.push_back(n);
        return out;
    }

    std::vector<Noted> noted;
    std::shared_ptr<vexel::DisplayGroup> layer_;
    int frame_ = 0;

private:
    std::vector<vexel::Subscription> listeners_;
};

// Rows above the bottom with no pair anywhere.
std::vector<std::string> withBottom(const std::string& bottom, int rows = 9) {
    auto out = noPairs(rows - 1);
    out.push_back(bottom);
    return out;
}

// The frame counts follow from 30 frames a second, rounded up: from column 4 the run to the slot
// takes 4 x 0.21 = 0.84 s or 26 frames, and the run off takes 5 x 0.21 = 1.05 s or 32. The end of
// the run off is -9 for each of those columns, so 5 x -9 = -45.
TEST_F(NestlingTest, ASavedBirdRunsToItsSlotShowsItsFreeClipAndRunsOffTheField) {
    struct Case {
        int column;
        int toSlotFrames;  // frames of the sideways run, 0.21 s a column
        double offX;       // where the run off ends
        int offFrames;     // frames of the run off, 0.21 s a column and one more
    };
    for (const auto& c : std::vector<Case>{{0, 0, -9, 7}, {4, 26, -45, 32}, {5, 32, -54, 38}}) {
        again();
        std::string bottom = "RBYGRBYGR";
        bottom[static_cast<size_t>(c.column)] = 'n';
        auto f = field(withBottom(bottom));
        ASSERT_EQ(of(EngineEvents::SAVE_EGG).size(), 1u) << "saved by the first activation pass";
        EXPECT_EQ(of(EngineEvents::SAVE_EGG)[0].name, "owl");
        EXPECT_FALSE(anyNestling(*f)) << "out of the cells at once";
        EXPECT_EQ(birdsIn(*layer_), 1);
        EXPECT_TRUE(LevelCompleteSystem::hasNestlings());
        // The cap of 200 is well above the longest case, about 32 + 1 + 38 frames, so a bird that
        // never finishes fails the size check below instead of hanging the test.
        for (int i = 0; i < 200 && of(EngineEvents::ANIMATION_COMPLETE).empty(); ++i) step();
        const auto freed = of(EngineEvents::EGG_END_RUN);
        ASSERT_EQ(freed.size(), 1u) << c.column;
        // The free clip has no bird in these tests and ends on the frame after it starts.
        EXPECT_NEAR(freed[0].frame, c.toSlotFrames + 1, 1) << c.column;
        EXPECT_DOUBLE_EQ(freed[0].x, 0) << "slot 0 lies at x 0";
        const auto off = of(EngineEvents::ANIMATION_COMPLETE);
        ASSERT_EQ(off.size(), 1u);
        // Measured from the end of the free clip, so a frame's shift in the first run does not add
        // to the tolerance of the second.
        EXPECT_NEAR(off[0].frame - freed[0].frame, c.offFrames, 1) << c.column;
        EXPECT_DOUBLE_EQ(off[0].x, c.offX);
        EXPECT_FALSE(LevelCompleteSystem::hasNestlings());
        EXPECT_EQ(birdsIn(*layer_), 0) << "the bird has run off and is gone";
        EXPECT_EQ(timesSounded(log_, "bird_free"), 1);
    }
}

// Both birds are saved in the start's pass. The first plays bird_free and opens the window; the
// second, falling inside it, plays bird_free_1.
TEST_F(NestlingTest, BirdsSavedTogetherTakeSlotsInTurnAndTheSoundWindowLastsThreeSeconds) {
    auto f = field(withBottom("RBYnRBnGR"));
    const auto saved = of(EngineEvents::SAVE_EGG);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(timesSounded(log_, "bird_free"), 1);
    EXPECT_EQ(timesSounded(log_, "bird_free_1"), 1);
    step(2);
    ASSERT_EQ(birdsIn(*layer_), 2);
    // Each runs towards 35 x its slot: the first to 0, the second to 35.
    step(40);
    std::vector<double> slots;
    for (const auto& n : of(EngineEvents::EGG_END_RUN)) slots.push_back(n.x);
    EXPECT_EQ(slots, (std::vector<double>{0, 35}));
    // A third saved 4 s after the second: the window has closed.
    vexel::FrameLoop::instance().advance(4000);
    EXPECT_FALSE(RunningAwayAlgorithm::soundWindowOpen());
    placeRows(*f, {"n"}, 72);
    f->container()->addChild(f->blockAt(72));
    // The placed bird is activated by hand, as no move is running that would do it. The totals
    // below include the first two birds, so the plain sound rises to 2 and the other stays at 1.
    BlockActivator::activateBlockIfAvaible(f->blockAt(72));
    EXPECT_EQ(timesSounded(log_, "bird_free"), 2);
    EXPECT_EQ(timesSounded(log_, "bird_free_1"), 1);
}

// Rows 0 to n - 1 without pairs, then the given rows.
std::vector<std::string> above(int n, std::vector<std::string> rest) {
    // The caller picks n so that n plus the given rows makes the height wanted: 7 + 2 fills the
    // window, 8 + 2 is one row taller.
    auto out = noPairs(n);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

TEST_F(NestlingTest, OnlyTheLastRowOfTheWholeFieldSavesABird) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int saved;
    };
    // Firm ground is not enough: the bird on the static block is in row 7 of 9. In the taller
    // field it stands in row 8, the lowest row of the window, but row 9 still lies beneath.
    const std::vector<Case> cases = {
        {"the field's bottom", withBottom("RBYnRBYGR"), 1},
        {"on a static block", above(7, {"GRBnGRBYG", "RBYSRBYGR"}), 0},
        {"the window's last row of a taller field", above(8, {"GRBnGRBYG", "RBYGRBYGR"}), 0},
    };
    for (const auto& c : cases) {
        again();
        field(c.rows);
        // Read straight after the start without a frame or a tap, so it counts the saves of the
        // first activation pass.
        EXPECT_EQ(static_cast<int>(of(EngineEvents::SAVE_EGG).size()), c.saved) << c.name;
    }
}

TEST_F(NestlingTest, ANestlingFallsIntoACageThatStaysClosedNeverACageIntoACage) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // the pair in column 0 and 1 of the tapped row
        int tapped;                     // -1: no tap
        int landing;                    // the cell the falling block ends in (-1: the bird was saved)
        int boxes;                      // "box" states on it
    };
    // In the tapped cases the pair in cells 54 and 55 goes, and the block in 45 falls towards the
    // cage in 63. A bird ends in the cage's own cell 63, while a falling cage stops above it in
    // 54. The cage in 63 stays closed because it stands on a plain stone. On the bottom the broken
    // cage lets the bird through to the last row, where it is saved, hence landing -1.
    const std::vector<Case> cases = {
        {"a cage on a stone catches", above(5, {"nGBYRGBYR", "RRGBYRGBY", "cBYRGBYRG", "YYRGBYRGB"}), 54, 63,
         1},
        {"a caged bird gets a second box", above(5, {"NGBYRGBYR", "RRGBYRGBY", "cBYRGBYRG", "YYRGBYRGB"}), 54,
         63, 2},
        // Cages on firm ground break in the start's activation pass; the bird then falls.
        {"a cage on a static block breaks first", above(6, {"nGBYRGBYR", "cBYRGBYRG", "SYRGBYRGB"}), -1, 63,
         0},
        {"a cage on the bottom breaks first", above(7, {"nGBYRGBYR", "cYRGBYRGB"}), -1, -1, 0},
        {"a cage never drops into a cage", above(5, {"cGBYRGBYR", "RRGBYRGBY", "cBYRGBYRG", "YYRGBYRGB"}), 54,
         54, 0},
    };
    for (const auto& c : cases) {
        again();
        auto f = field(c.rows);
        // True for the last case alone, the one with a cage in row 5 above the pair; in the others
        // row 5 starts with a bird or a coloured stone.
        const bool fallingCage = c.rows[5][0] == 'c' && c.rows[6][0] == 'R';
        if (c.tapped >= 0) tap(c.tapped);
        ASSERT_TRUE(settleAll()) << c.name;
        EXPECT_EQ(static_cast<int>(of(EngineEvents::SAVE_EGG).size()), c.landing < 0 ? 1 : 0) << c.name;
        if (c.landing < 0) continue;
        auto landed = f->blockAt(c.landing);
        ASSERT_TRUE(landed) << c.name;
        EXPECT_EQ(landed->realType(), fallingCage ? BlockType::EMPTY_BOX : BlockType::NESTLING) << c.name;
        // The current state counts as one box and those in states() as the rest, so a bird caged
        // twice gives 2; states() may be null and then adds nothing.
        const int boxes = (landed->currentState() ? 1 : 0) +
                          (landed->states() ? static_cast<int>(landed->states()->size()) : 0);
        EXPECT_EQ(boxes, c.boxes) << c.name;
        if (fallingCage) {
            // The lower cage must still be there as a separate block, in 63 under the one in 54.
            EXPECT_EQ(f->blockAt(c.landing + 9)->realType(), BlockType::EMPTY_BOX) << c.name;
        }
        // A cage that closed round a bird left the field's drawing with its cell.
        int cagesDrawn = 0, cagesInCells = 0;
        // Children that are not blocks are skipped by the cast. A cage that lost its cell but
        // stayed in the container would make this count the larger one.
        for (int i = 0; i < f->container()->numChildren(); ++i)
            if (auto* b = dynamic_cast<Block*>(f->container()->getChildAt(i).get());
                b && b->realType() == BlockType::EMPTY_BOX)
                ++cagesDrawn;
        for (const auto& b : f->aGameField())
            if (b && b->realType() == BlockType::EMPTY_BOX) ++cagesInCells;
        EXPECT_EQ(cagesDrawn, cagesInCells) << c.name;
    }
}

TEST_F(NestlingTest, ACagedBirdOnTheLastRowFreedByASpringIsSavedInThatStepAndStaysOpaque) {
    auto f = field(withBottom("NhYGRBYGR"));
    EXPECT_TRUE(of(EngineEvents::SAVE_EGG).empty()) << "caged: not saved";
    // Held from before the tap, since the bird leaves the cells on being saved and its alpha is
    // read afterwards.
    auto bird = f->blockAt(72);
    ASSERT_TRUE(bird);
    EXPECT_EQ(bird->type(), StateType::BOX);
    tap(73);
    // Checked before any frame is played, so the freeing and the saving both have to happen within
    // the tap itself.
    EXPECT_EQ(of(EngineEvents::SAVE_EGG).size(), 1u) << "saved in the spring's step";
    EXPECT_FALSE(anyNestling(*f));
    for (int i = 0; i < 5; ++i) {
        step();
        EXPECT_DOUBLE_EQ(bird->alpha(), 1) << "the cage's peel fades the cage, not the bird";
    }
}

// The bird in cell 0 looks afraid while in the top row. The tap removes the pair in cells 9 and
// 10, the bird drops to cell 9, and its look must change to the calm one.
TEST_F(NestlingTest, ATopRowBirdTremblesAndStopsOnceItFalls) {
    AssetLib::isAssetsLoaded = true;  // the looks, not the squares drawn before the assets
    auto rows = noPairs(9);
    rows[0] = "nBYGRBYGR";
    rows[1] = "RRGBYRGBY";
    auto f = field(rows);
    auto bird = std::dynamic_pointer_cast<Nestling>(f->blockAt(0));
    ASSERT_TRUE(bird);
    auto look = [&] {
        // getChildAt gives null past the last child, which ends the loop; "none" then makes a
        // missing look show up plainly in the failed comparison.
        for (int i = 0; bird->getChildAt(i); ++i)
            if (auto* lil = dynamic_cast<LilBird*>(bird->getChildAt(i).get())) return lil->birdName();
        return std::string("none");
    };
    EXPECT_EQ(look(), "BIRD_SMALL_AFRAID_OWL");
    tap(9);
    ASSERT_TRUE(settleAll());
    EXPECT_EQ(bird->index(), 9);
    EXPECT_EQ(look(), "BIRD_SMALL_OWL");
    AssetLib::isAssetsLoaded = false;
}

TEST_F(NestlingTest, TheKindComesFromTheRecordOrIsOneOfTheSix) {
    const std::vector<std::string> kinds = {"OWL", "PAVLIN", "PINGUIN", "FLAMINGO", "PELIKAN", "STRAUS"};
    // A record without a name may give a different kind each time, so twelve birds are made and
    // each is only required to be one of the list.
    for (int i = 0; i < 12; ++i) {
        Nestling any(nlohmann::json{{"type", "nestling"}});
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), any.nestlingName()), kinds.end())
            << any.nestlingName();
    }
    // The record's lower-case "owl" must come out as the upper-case ending of the look's name.
    auto owl = std::make_shared<Nestling>(nlohmann::json{{"type", "nestling"}, {"name", "owl"}});
    owl->redraw();
    ASSERT_TRUE(owl->staticAnimation);
    EXPECT_EQ(owl->staticAnimation->name(), "BIRD_SMALL_OWL");
    EXPECT_FALSE(owl->destroy("spring"));
    EXPECT_FALSE(owl->destroy("bomb"));
    EXPECT_TRUE(owl->isDeletingAvailable("lost"));
    // An ordinary method called by name, not the C++ destructor; the object itself lives until its
    // shared pointer goes.
    owl->destructor();
}

}  // namespace
}  // namespace nestora::test
