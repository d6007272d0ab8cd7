// The returned pet carried to a cell, the tutorial's masks and the shuffle's candidates.

#include "game/gameplay/IngameWindow.h"
#include "game/gui/game/LilBird.h"
#include "tests/game/gameplay/MoveFixture.h"
#include "vexel/display/Stage.h"

namespace nestora::test {
namespace {

// Puts a stage of its own into the global Config::vexelStage, so that a test can send touches and
// count the children of the animation layer. The previous stage is kept in saved_ and put back
// afterwards, or later tests would inherit this one.
class PetTest : public MoveTest {
protected:
    void SetUp() override {
        MoveTest::SetUp();
        stage_ = std::make_shared<vexel::Stage>(768, 1024);
        saved_ = Config::vexelStage;
        Config::vexelStage = stage_;
    }
    void TearDown() override {
        // The base teardown runs first, while this test's stage is still the global one.
        MoveTest::TearDown();
        Config::vexelStage = saved_;
    }
    // The field's container at (0, 0) of the stage, with an animation layer, one cell empty.
    std::shared_ptr<Field> fieldWithHole(int32_t hole) {
        // Colours run along diagonals, so no two neighbours match and the level starts without a
        // pair. Nine full rows also make a position in fieldData equal to the cell index.
        auto record = levelOf({"RBYGRBYGR", "BYGRBYGRB", "YGRBYGRBY", "GRBYGRBYG", "RBYGRBYGR", "BYGRBYGRB",
                               "YGRBYGRBY", "GRBYGRBYG", "RBYGRBYGR"},
                              "pink");
        // A null record is how an empty cell is written, the same as "." in levelOf.
        record["fieldData"][static_cast<size_t>(hole)] = nullptr;
        auto field = fieldOf(record);
        field->start();
        stage_->addChild(field->container());
        layer_ = std::make_shared<vexel::DisplayGroup>();
        stage_->addChild(layer_);
        IngameWindow::setAnimationLayer(layer_);
        return field;
    }
    // Plays a finger lifted at a stage position. The event goes to the stage and not to the field,
    // so releases outside the field can be tested too.
    void drop(vexel::Point at) {
        vexel::Touch t;
        t.phase = vexel::TouchPhase::Ended;
        t.globalX = at.x;
        t.globalY = at.y;
        vexel::TouchEvent up({t});
        stage_->dispatchEvent(up);
    }
    std::shared_ptr<vexel::Stage> stage_, saved_;
    std::shared_ptr<vexel::DisplayGroup> layer_;
};

TEST_F(PetTest, AReturnedPetWaitsForAnEmptyCellOfTheWindow) {
    auto field = fieldWithHole(0);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::RETURN_LOST_PET_REQUEST, false,
                                                             nlohmann::json{{"petType", "owl"}});
    ASSERT_TRUE(field->savedBird());
    EXPECT_EQ(field->savedBird()->birdName(), "BIRD_SMALL_OWL");
    EXPECT_TRUE(field->pause());
    // Taking cells as 70 wide, (105, 105) is column 1, row 1, the occupied cell 10; 700 / 70 = 10
    // lies past the last column or row. A miss leaves the bird waiting for another try.
    for (vexel::Point miss : {vexel::Point{105, 105}, vexel::Point{700, 35}, vexel::Point{35, 700}}) {
        drop(miss);
        EXPECT_TRUE(field->savedBird()) << miss.x << ", " << miss.y << ": occupied or outside";
    }
    drop({-30, 35});  // just left of the field: column 0
    EXPECT_FALSE(field->savedBird());
    ASSERT_TRUE(field->blockAt(0));
    EXPECT_EQ(field->blockAt(0)->realType(), "nestling");
    EXPECT_FALSE(field->pause());
    ASSERT_EQ(count(EngineEvents::RETURN_LOST_PET_RESPONSE), 1);
    // sent and payloads run in parallel, so the event's position in one finds its data in the
    // other. The count asserted above guarantees that find does not return end().
    const auto at =
        std::find(sent.begin(), sent.end(), EngineEvents::RETURN_LOST_PET_RESPONSE) - sent.begin();
    EXPECT_EQ(payloads[static_cast<size_t>(at)]["index"], 0);
    EXPECT_EQ(layer_->numChildren(), 0) << "the bird image is gone";
}

// Destroying the field has to take the bird image off the layer and stop the placement from
// answering touches.
TEST_F(PetTest, TheTeardownEndsAPendingPlacement) {
    auto field = fieldWithHole(9);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::RETURN_LOST_PET_REQUEST);
    ASSERT_EQ(layer_->numChildren(), 1);
    field->destroy();
    EXPECT_EQ(layer_->numChildren(), 0);
    // This point is over the empty cell 9, so a placement still pending would have answered it.
    drop({35, 105});
    EXPECT_EQ(count(EngineEvents::RETURN_LOST_PET_RESPONSE), 0);
}

TEST_F(MoveTest, TutorialMasksAndShuffleCandidates) {
    auto field = startedField({"PPPRBYGRB", "BYGRBYGRB", "YGRBYGRBY", "GRBYGRBYG", "RBYGRBYGR", "BYGRBYGRB",
                               "YGRBYGRBY", "GRBYGRBYG", "RBYGRBYGR"});
    // The three pink stones in cells 0 to 2 are the one group that fits; the last of them becomes
    // the active block. Asking for 14 finds nothing.
    auto group = field->getMaskBlockForTutorial("stone", std::vector<std::string>{"PINK"}, 3, 1);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->size(), 3u);
    EXPECT_EQ((*group)[0]->index(), 0);
    EXPECT_EQ(field->activeBlock(), (*group)[2]);
    EXPECT_FALSE(field->getMaskBlockForTutorial("stone", std::vector<std::string>{"PINK"}, 14, 1));
    // An index far outside the 81 cells gives an empty list, not an error.
    EXPECT_TRUE(field->blockByIndex(500).empty());
    EXPECT_FALSE(field->activeBlock());
    EXPECT_EQ(field->rowMaskBlockForTutorial(2, false).size(), 9u);
    auto shuffled = field->getRandomBlocks();
    EXPECT_EQ(shuffled.size(), 81u);
    std::vector<int> numbers;
    for (const auto& [record, block] : shuffled) numbers.push_back(record["nomber"].get<int>());
    // An unshuffled list would come out sorted; 81 entries landing in order by chance is
    // practically impossible.
    EXPECT_FALSE(std::is_sorted(numbers.begin(), numbers.end())) << "a random order";
    field->continueOutCombinations();
    EXPECT_FALSE(field->pause());
}

}  // namespace
}  // namespace nestora::test
