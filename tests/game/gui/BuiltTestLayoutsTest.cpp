/*
 * Loads compiled JSON layouts from disk and checks how elements, dialogs, effects and animals
 * place their parts frame by frame. SetUp registers the layouts under their file names and marks
 * the pictures they refer to as known. The tests then put an object on the stage, seek or play
 * frames, and look up parts by name to check position, visibility, text and touchability. Layouts
 * and pictures have to be registered before an object is built from them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/animals/BaseAnimal.h"
#include "game/events/EngineEvents.h"
#include "game/gui/game/BaseVexelGameElement.h"
#include "game/utils/XPMath.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/gui/TestPlayers.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

namespace fs = std::filesystem;

// The compiled fixture layouts of content/test-layouts, played by the kinds they were made for.
class BuiltTestLayoutsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        for (const auto& entry :
             fs::directory_iterator(fs::path(NESTORA_BINARY_DIR) / "test-assets/anim_mob/test")) {
            // The file name without its extension becomes the layout name, so TEST_ELEMENT.json is
            // found as "TEST_ELEMENT". Malformed JSON throws here and fails the test before its
            // body runs.
            std::ifstream in(entry.path());
            addLayout(entry.path().stem().string(), Json::parse(in));
        }
        for (auto n :
             {"BIRD_SMALL_OWL", "GUI_BUSTER", "FIRST_FRAME_ONLY", "TWICE", "TOOLTIP_BODY", "BTN_SHOP_01",
              "RING", "DIALOG_BODY", "BTN_CLOSE", "BTN_OK", "STAR_ICON", "PHOTO_ICON"})
            pictures[n] = "gui";
        for (auto n : {"BUBBLE_FX2", "SHADOW_GREEN", "BLOCK_CUBE_RED"}) pictures[n] = "game";
    }
    // at() throws for a name that was not loaded, so an absent asset fails at this lookup instead
    // of passing a null layout on.
    std::shared_ptr<const Json> object(const std::string& name) { return objects.at(name); }
};

TEST_F(BuiltTestLayoutsTest, ElementLayout) {
    auto e = onStage(std::make_shared<TestElement>("TEST_ELEMENT", object("TEST_ELEMENT")));
    e->seekAndStop(1);
    EXPECT_TRUE(e->part("FIRST_FRAME_ONLY"));
    auto label = std::dynamic_pointer_cast<vexel::TextLabel>(e->part("TEXT_TOOLTIPNAME")->object());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->boxWidth(), 50);  // no box in the layout
    e->seekAndStop(2);
    // The part's own origin is mapped to stage coordinates, so the result includes every transform
    // between the part and the stage.
    auto twice = e->part("TWICE")->localToGlobal({0, 0});
    EXPECT_EQ(twice.x, 20);  // the later entry of the frame wins
    EXPECT_EQ(twice.y, 25);
    EXPECT_TRUE(e->part("FIRST_FRAME_ONLY"));  // kept with frame 1's values
    EXPECT_TRUE(e->part("BIRD_SMALL_OWL")->touchable());
}

TEST_F(BuiltTestLayoutsTest, DialogLayoutsOfBothOrientations) {
    for (bool portrait : {true, false}) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        // The orientation is set before the dialog is built, and the null layout leaves the choice
        // of variant to the dialog. The PHOTO_ICON check below tells which variant it took.
        Config::isPortrait = portrait;
        auto d = onStage(std::make_shared<TestDialog>("TEST_DIALOG", nullptr, true));
        int paused = 0;
        // A counter instead of a flag, so that a second call for the same pause would also fail
        // the test.
        d->show(BaseConstructor::KEY_PAUSE, [&] { ++paused; });
        frame(10);
        EXPECT_EQ(paused, 1);
        EXPECT_EQ(static_cast<bool>(d->part("PHOTO_ICON")), portrait);  // left out of the landscape variant
        EXPECT_TRUE(d->part("STAR_ICON__3"));
        d->hide();
        frame(9);
        EXPECT_TRUE(d->isDestroyed());
    }
}

TEST_F(BuiltTestLayoutsTest, NestedLayout) {
    // The hook builds and shows the nested element itself and gives null for every other name. It
    // reads the fixture's layouts through the captured this.
    ScreenSources::get().elementsCreatorGet = [this](const std::string& name,
                                                     const std::string&) -> ScreenSources::NodePtr {
        if (name != "TEST_ELEMENT") return nullptr;
        auto e = std::make_shared<TestElement>("TEST_ELEMENT", object("TEST_ELEMENT"));
        e->show();
        return e;
    };
    // The text is keyed by the full part name, "__1" included, and is registered before the dialog
    // creates its label.
    texts["TEXT_SHOP_STORES__1"] = "Лавка";
    auto d = onStage(std::make_shared<TestDialog>("TEST_NESTED", object("TEST_NESTED")));
    d->show();
    frame(4);
    auto label = std::dynamic_pointer_cast<vexel::TextLabel>(d->part("TEXT_SHOP_STORES__1")->object());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Лавка");
    EXPECT_EQ(d->part("RING")->rotation(), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<TestElement>(d->part("TEST_ELEMENT")->object()));
    EXPECT_TRUE(d->part("TEST_ELEMENT")->touchable());
}

// The counterpart of ElementLayout: there a label without a box gets width 50, here the layout
// supplies 208 by 22.
TEST_F(BuiltTestLayoutsTest, TipsLabelBoxOfAHandMadeLayout) {
    auto d = onStage(std::make_shared<TestDialog>("TEST_TIPS", object("TEST_TIPS")));
    d->show();
    frame();
    auto label = std::dynamic_pointer_cast<vexel::TextLabel>(d->part("TEXT_TOOLTIPFIELD")->object());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->boxWidth(), 208);
    EXPECT_EQ(label->boxHeight(), 22);
}

TEST_F(BuiltTestLayoutsTest, GameEffectLayout) {
    auto fx = onStage(std::make_shared<ElementIngame>("TEST_GAME_FX", object("TEST_GAME_FX")));
    int loops = 0;
    // Subscribed before any frame is played, otherwise an end of the animation within the eight
    // frames could be missed.
    fx->addEventListener(
        EngineEvents::FINISH_ANIMATION, [&](vexel::Event&) { ++loops; }, this);
    frame(8);
    EXPECT_EQ(loops, 1);
    EXPECT_LT(fx->part("BUBBLE_FX2__2")->scaleX(), 0);                   // mirrored copy
    EXPECT_NE(fx->part("SHADOW_GREEN")->rotation(), XPMath::toRad(90));  // only dialogs turn it
    EXPECT_TRUE(fx->part("BLOCK_CUBE_RED"));
}

// Here a part that a frame leaves out stays visible if the next frame lists it again, and is
// hidden otherwise. GAP is at x 1 in frame 1, absent in 2, at x 3 in frame 3 and absent in 4, so
// it stays through frame 2 and disappears in 4. FIRST_FRAME_ONLY does not return in frame 3 and is
// hidden in 2, unlike in ElementLayout, where the element keeps it.
TEST_F(BuiltTestLayoutsTest, AnimalLayout) {
    pictures["GAP"] = "gui";
    birdClips["BIRD_SMALL_OWL"] = 4;
    auto animal = onStage(std::make_shared<AllBirds>("TEST_ANIMAL"));
    // Stops the test if the animal did not initialise, since the lines below dereference its
    // children.
    ASSERT_TRUE(animal->init);
    frame(2);  // frames 1 and 2 drawn
    auto gap = animal->getChildByName("GAP");
    auto first = animal->getChildByName("FIRST_FRAME_ONLY");
    ASSERT_TRUE(gap);
    EXPECT_TRUE(gap->visible());  // skips frame 2 only: stays with frame 1's place
    EXPECT_EQ(gap->x(), 1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->visible());  // listed in frame 1 only: hidden from frame 2 on
    ASSERT_TRUE(animal->getChildByName("BIRD_SMALL_OWL"));
    frame();
    EXPECT_EQ(gap->x(), 3);
    frame();
    EXPECT_FALSE(gap->visible());  // frame 4 is the last: frame 1 does not follow in the data
}

}  // namespace
}  // namespace nestora::test
