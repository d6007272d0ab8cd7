// The map's plain layout objects: the bare layout, shown at once, the frog and the lizard kept
// off the display list.

#include <gtest/gtest.h>

#include "game/animals/BaseAnimal.h"
#include "game/gui/fabrics/ElementsCreator.h"
#include "game/gui/utils/DialogObject.h"
#include "tests/game/gui/ScreenFixture.h"

namespace nestora::test {
namespace {

class DialogObjectTest : public ScreenFixture {};

TEST_F(DialogObjectTest, PlaysTheBareLayoutWithoutDimLayerAndKeepsItsAnimals) {
    // Three equal frames with "finish" on the last, so the object has all its parts from the first
    // frame and comes to rest on frame 3.
    addLayout("MAP_VARAN_FROG",
              layoutOf(3, same(3, {at("FROG_1", 10, 20), at("VARAN_5"), at("FROG_2")}), Json{{"finish", 3}}));
    // A decoy with a single frame: if the portrait variant were taken, totalFrame would be 1 and
    // not 3.
    addLayout("MAP_VARAN_FROG_V", layoutOf(1, {}));  // never the portrait variant
    for (const char* animal : {"FROG_1", "VARAN_5", "FROG_2"}) addLayout(animal, layoutOf(2, {}));
    auto object = onStage(std::make_shared<DialogObject>("MAP_VARAN_FROG"));
    EXPECT_FALSE(object->modal());
    EXPECT_FALSE(object->dimLayer());
    EXPECT_EQ(object->totalFrame, 3);
    frame(4);
    EXPECT_EQ(object->curFrame(), 3) << "shown up to finish";
    // The choice goes by the full name and not by the kind of animal: FROG_1 is kept, FROG_2 is
    // not. Kept means that isMustRemove is false.
    for (const auto& [name, kept] :
         std::vector<std::pair<std::string, bool>>{{"FROG_1", true}, {"VARAN_5", true}, {"FROG_2", false}}) {
        auto holder = object->part(name);
        ASSERT_TRUE(holder) << name;
        auto animal = std::dynamic_pointer_cast<BaseAnimal>(holder->object());
        ASSERT_TRUE(animal) << name;
        EXPECT_EQ(!animal->isMustRemove, kept) << name;
    }
    EXPECT_EQ(object->dialogPositionH, GuiPosition::DEFAULT);
}

TEST_F(DialogObjectTest, TheMapDecorationOfTheFactoryIsOne) {
    addLayout("MAP_VARAN_FROG", layoutOf(2, same(2, {at("FROG_1")}), Json{{"finish", 2}}));
    addLayout("FROG_1", layoutOf(2, {}));
    // The cast yields null if the factory makes another type for this name, and the ASSERT then
    // ends the test before the object is used.
    auto made = std::dynamic_pointer_cast<DialogObject>(ElementsCreator::get("MAP_VARAN_FROG"));
    ASSERT_TRUE(made);
    onStage(made);
    frame(1);
    EXPECT_TRUE(made->part("FROG_1"));
}

// The constructor itself throws, so no half-built object is left to put on a stage.
TEST_F(DialogObjectTest, AMissingLayoutThrows) {
    EXPECT_THROW(DialogObject("NO_SUCH_LAYOUT"), LayoutError);
}

}  // namespace
}  // namespace nestora::test
