// The nursery screen: the active rectangle and the home, resizing by fractions, the drawing
// order, leaving and coming back, the ground's scale; the side panel's bars and item counts.

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/UserBoosters.h"
#include "game/tamagotchi/PetStates.h"
#include "game/tamagotchi/items/PetFood.h"
#include "game/tamagotchi/items/PetHome.h"
#include "game/tamagotchi/pet/PetController.h"
#include "game/tamagotchi/view/PetView.h"
#include "game/tamagotchi/view/TamagotchiView.h"
#include "game/tamagotchi/view/elements/BarTamagohick.h"
#include "game/tamagotchi/view/elements/ButtonFoodToy.h"
#include "game/tamagotchi/view/elements/TamagotchiActionZone.h"
#include "game/tamagotchi/view/elements/TamagotchiIndikator.h"
#include "game/tamagotchi/view/elements/TamagotchiRightPanel.h"
#include "tests/game/tamagotchi/NurseryFixture.h"
#include "vexel/display/ColorQuad.h"

namespace nestora::test {
namespace {

// Puts the whole nursery view on the stage, runs frames, and then checks what reached the pet
// model, the controller, the drawn scene and the side panel. The pet model belongs to the player
// in Config::iam, so it outlives every view, and the tests can change needs, items or state behind
// an open screen. Tests that need a pet call givePet before openNursery, because the view is built
// around the model it finds. Values set on the model reach the screen through frames, an explicit
// update() or a dispatched global event.
class NurseryScreenTest : public NurseryFixture {
protected:
    // The stage holds the view as well as the caller, so resetting the returned pointer alone does
    // not take the screen down.
    std::shared_ptr<TamagotchiView> openNursery() {
        auto view = std::make_shared<TamagotchiView>();
        stage->addChild(view);
        frames(10);  // past "finish"
        return view;
    }
    /// The nursery's side panel, or null.
    static TamagotchiRightPanel* rightPanelOf(TamagotchiView& view) {
        // Null covers both a missing part and a part whose object is of another type, so callers
        // assert the result before using it.
        auto holder = view.part("PITOMNIK_RIGHT_PANEL");
        return holder ? dynamic_cast<TamagotchiRightPanel*>(holder->object().get()) : nullptr;
    }
    // Both sizes are written before the event goes out, because listeners read them while the
    // dispatch is running. Dispatching first would lay the nursery out for the old stage.
    void resizeTo(double w, double h) {
        Config::stageWidth = w;
        Config::stageHeight = h;
        stage->setStageSize(w, h);
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::STAGE_RESIZED);
    }
    // A model without a home and an item of another type both give null here, so tests assert
    // home() before reading its position.
    std::shared_ptr<PetHome> home() const { return std::dynamic_pointer_cast<PetHome>(pet().getPetHome()); }
    TamagotchiModel& pet() const { return Config::iam->tamagotchiModel(); }
};

TEST(NurseryGround, ScaleFollowsTheLongerSideOrTheDesignSize) {
    struct Case {
        double w, h, scale;
    };
    // A portrait 480 x 800 gives 800 / 1024 = 0.78125. The landscape cases do not share one
    // divisor: 1000 x 700 expects 1000 / 768, while 1024 x 768 and 2048 x 1536 expect the longer
    // side over 1024, which is 1 and 2.
    for (const Case& c : std::vector<Case>{{480, 800, 0.78125},
                                           {640, 1136, 1136.0 / 1024},
                                           {768, 1024, 1},
                                           {1024, 768, 1},
                                           {1000, 700, 1000.0 / 768},
                                           {2048, 1536, 2}}) {
        EXPECT_DOUBLE_EQ(TamagotchiActionZone::groundScale(c.w, c.h), c.scale) << c.w << " x " << c.h;
    }
}

TEST_F(NurseryScreenTest, TheActiveRectangleIsPublishedAndTheHomeLiesAt250And50) {
    givePet();
    auto view = openNursery();
    // The margins are 100 px left and right and 35 px at the bottom, and the ground starts at 70%
    // of the height. On the 768 x 1024 stage that gives x 100, y 716.8, width 568 and height
    // 272.2, so the home belongs at (350, 766.8).
    const vexel::Rect zone{100, 0.7 * 1024, 768 - 200, 0.3 * 1024 - 35};
    EXPECT_EQ(view->activeZone(), zone);
    ASSERT_TRUE(Config::tamagotchiActiveZone);
    EXPECT_EQ(*Config::tamagotchiActiveZone, zone);
    EXPECT_EQ(*pet().petBounds(), zone);
    EXPECT_TRUE(Config::isTamagotchi);
    ASSERT_TRUE(home());
    EXPECT_EQ(pet().items().front(), home()) << "the home is the first item";
    EXPECT_DOUBLE_EQ(home()->x(), 350);
    EXPECT_DOUBLE_EQ(home()->y(), zone.y + 50);
    auto hit = view->petScene()->getChildByName("quad_hit_area");
    ASSERT_TRUE(hit);
    // The box is measured in the pet scene's own space, the same one the home's coordinates use,
    // so it can be compared with the zone directly. The tolerance absorbs rounding in the bounds
    // calculation.
    const vexel::Rect hitBox = hit->getBounds(view->petScene().get());
    EXPECT_NEAR(hitBox.x, zone.x, 1e-9);
    EXPECT_NEAR(hitBox.y, zone.y, 1e-9);
    EXPECT_NEAR(hitBox.width, zone.width, 1e-9);
    EXPECT_NEAR(hitBox.height, zone.height, 1e-9);
    EXPECT_EQ(home()->parent(), view->petScene().get());
}

TEST_F(NurseryScreenTest, AResizeKeepsThePetTheItemsAndTheWalksDestinationAtTheirFractions) {
    givePet();
    auto view = openNursery();
    const vexel::Rect old = view->activeZone();
    // With the old zone 568 wide, a quarter puts the pet at x 242. After the resize the zone is
    // 440 wide, so the same quarter must come out at 210.
    pet().setX(old.x + 0.25 * old.width);
    pet().setY(old.y + 0.5 * old.height);
    // The destination is written straight into the controller, and no frame runs before the
    // checks, so any movement seen below comes from the resize and not from walking. Its y is the
    // bottom edge, which covers the fraction 1.
    view->petController()->ptDestanation = vexel::Point{old.x + 0.75 * old.width, old.y + old.height};
    resizeTo(640, 1136);
    const vexel::Rect zone = view->activeZone();
    EXPECT_EQ(zone, (vexel::Rect{100, 0.7 * 1136, 440, 0.3 * 1136 - 35}));
    EXPECT_NEAR(pet().x(), zone.x + 0.25 * zone.width, 1e-9);
    EXPECT_NEAR(pet().y(), zone.y + 0.5 * zone.height, 1e-9);
    // The home was placed 250 px into a zone 568 wide. That fraction of 440 is about 193.7, so the
    // new x is about 293.7 rather than 350.
    EXPECT_NEAR(home()->x(), zone.x + 250.0 / old.width * zone.width, 1e-9) << "its fraction, not 250 px";
    EXPECT_NEAR(home()->y(), zone.y + 50.0 / old.height * zone.height, 1e-9);
    ASSERT_TRUE(view->petController()->ptDestanation);
    EXPECT_NEAR(view->petController()->ptDestanation->x, zone.x + 0.75 * zone.width, 1e-9);
    EXPECT_NEAR(view->petController()->ptDestanation->y, zone.y + zone.height, 1e-9);
    EXPECT_EQ(*pet().petBounds(), zone);
}

TEST_F(NurseryScreenTest, ASleepingPetIsDrawnOverEveryItem) {
    givePet();
    UserBoosters::addBooster("11", 2);
    auto view = openNursery();
    auto apple = std::make_shared<PetFood>("food_apple");
    // Children are drawn in list order, so a later child covers an earlier one. The apple at y
    // 1000 stands in front of the pet at y 716.8, and the pet must therefore come first in the
    // list while it is awake.
    apple->setPosition(300, 1000);  // lower on the ground than the pet
    pet().addItem(apple);
    pet().setY(view->activeZone().y);
    view->update();
    auto& children = view->petScene()->children();
    EXPECT_LT(std::find(children.begin(), children.end(), view->petView()),
              std::find(children.begin(), children.end(), apple));
    pet().setState(PetStates::SLEEP);
    view->update();
    // The last child is drawn on top of everything, the home included, even though the pet's y has
    // not changed since the previous check.
    EXPECT_EQ(view->petScene()->getChildAt(view->petScene()->numChildren() - 1), view->petView());
}

TEST_F(NurseryScreenTest, LeavingAndComingBackKeepsTheNeedsAndStateWithThePetCentredAndNoItems) {
    givePet();
    UserBoosters::addBooster("11", 3);
    auto first = openNursery();
    pet().setHunger(40);
    pet().setHappiness(60);
    pet().addItem(std::make_shared<PetFood>("food_apple"));
    pet().setX(150);
    pet().setState(PetStates::IDLE_SAD);
    // The view is shut down while it is still on the stage, then detached, and only then does the
    // test let go of its pointer. The model must have no items or views left afterwards, or the
    // next nursery would start with leftovers of this one.
    first->destructor();
    first->removeFromParent();
    first.reset();
    EXPECT_TRUE(pet().items().empty());
    EXPECT_TRUE(pet().views().empty());
    EXPECT_EQ(UserBoosters::getCountByName("food_apple"), 3) << "a lying item was never paid";

    auto second = openNursery();
    // The tolerance leaves room for the small decay of the needs over the frames that openNursery
    // runs.
    EXPECT_NEAR(pet().hunger(), 40, 0.01);
    EXPECT_NEAR(pet().happiness(), 60, 0.01);
    EXPECT_EQ(pet().state(), PetStates::IDLE_SAD);
    const vexel::Rect zone = second->activeZone();
    // The pet was left at x 150, so finding it at 100 + 568 / 2 = 384 shows that opening centres
    // it again instead of keeping the old place.
    EXPECT_DOUBLE_EQ(pet().x(), zone.x + zone.width / 2);
    EXPECT_DOUBLE_EQ(pet().y(), zone.y + zone.height / 2);
    ASSERT_EQ(pet().items().size(), 1u) << "only the new home";
    EXPECT_TRUE(home());
}

TEST_F(NurseryScreenTest, TheExitAndTheBackKeyGoThroughThePreloaderToTheMap) {
    givePet();
    auto view = openNursery();
    // Opening the nursery makes screen calls of its own. They are dropped here so that the exact
    // list below holds only what leaving does.
    screens->calls.clear();
    std::vector<std::string> asked;
    // The listener writes into asked by reference. As asked is declared first, it is destroyed
    // after load and stays valid for as long as the subscription.
    auto load = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::ADDITIONAL_ASSETS_LOAD_START,
        [&](const GameEvent& e) { asked.push_back(e.data.data->value("type", "")); });
    view->closeDialog();
    EXPECT_FALSE(Config::isTamagotchi);
    EXPECT_EQ(asked, std::vector<std::string>{"map"});
    EXPECT_TRUE(screens->calls.empty()) << "nothing before the curtain is in";
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_PRELOADER);
    // The second dispatch checks that the reaction to the curtain is used up by the first, as a
    // repeat would close the dialog and show the map again.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_PRELOADER);
    EXPECT_EQ(screens->calls, (std::vector<std::string>{"hideDialog MENU_PITOMNIK", "showMap"})) << "once";
}

TEST_F(NurseryScreenTest, ThePanelShowsTheNeedsOnItsBarsEveryFrame) {
    givePet();
    auto view = openNursery();
    auto* panel = rightPanelOf(*view);
    ASSERT_TRUE(panel);
    // The need is changed only after the panel exists, so the bar can show 30 only by reading the
    // model again during the frames. Happiness is left alone and stays near 100.
    pet().setHunger(30);
    frames(2);
    EXPECT_NEAR(panel->eatIndicator(), 30, 0.01);
    EXPECT_NEAR(panel->gladIndicator(), 100, 0.01);
    EXPECT_NE(std::find(screens->calls.begin(), screens->calls.end(), "tutorial 1,3"), screens->calls.end());
}

TEST_F(NurseryScreenTest, TheAskForHelpButtonStandsBelowEveryItemButtonOfThePanel) {
    // The item buttons and the ask button at the sizes of their art (96 x 96 and 200 x 64).
    ScreenSources::get().getDialogElement =
        [](const std::string& name) -> std::shared_ptr<vexel::DisplayNode> {
        // The element source is replaced before the nursery opens, since the panel takes its parts
        // from it while being built. Text names are tested first and get no element, and names not
        // listed here get a small 40 x 20 quad.
        if (name.find("TEXT_") != std::string::npos) return nullptr;
        if (name == "BTN_BLUE_BODY") return std::make_shared<vexel::ColorQuad>(96, 96, 0x336699);
        if (name == "SUBSTRATE_ASK_FRIEND") return std::make_shared<vexel::ColorQuad>(200, 64, 0x993333);
        return std::make_shared<vexel::ColorQuad>(40, 20, 0x336699);
    };
    givePet();
    auto view = openNursery();
    auto* panel = rightPanelOf(*view);
    ASSERT_TRUE(panel);
    auto ask = panel->part("BTN_ASK_HELP");
    ASSERT_TRUE(ask);
    const auto button = ask->getBounds(panel);
    for (int n = 1; n <= 8; ++n) {
        auto item = panel->part("BTN_FOOD_TOY__" + std::to_string(n));
        ASSERT_TRUE(item) << n;
        const auto cell = item->getBounds(panel);
        // Both boxes are in the panel's space, where y grows downwards, so the bottom of an item
        // must not pass the top of the ask button. Touching edges are allowed.
        EXPECT_LE(cell.y + cell.height, button.y) << "item " << n << " under the ask button";
    }
}

TEST_F(NurseryScreenTest, TheBarIsAsWideAsTheValueFromItsLeftEdgeAndShowsItsCeiling) {
    struct Case {
        double value, fraction;
        std::string text;
    };
    // The width follows the exact value held within 0 to 100, while the text is rounded up: 49.5
    // fills 0.495 of the bar but reads 50, and 0.2 still reads 1. The values -5 and 140 check both
    // ends of the range.
    for (const Case& c : std::vector<Case>{
             {0.2, 0.002, "1"}, {100, 1, "100"}, {-5, 0, "0"}, {140, 1, "100"}, {49.5, 0.495, "50"}}) {
        SCOPED_TRACE(c.value);
        auto bar = std::make_shared<TamagotchiEatIndikator>();
        stage->addChild(bar);
        frames(2);
        auto part = bar->part("PITOMNIK_INDIKATOR_ADD1");
        ASSERT_TRUE(part);
        // The part's x is its middle, so the left edge is x less half the width. A bar 200 wide
        // with its middle at 100 would, at 49.5, become 99 wide with its middle at 49.5, leaving
        // the left edge at 0.
        const double width = part->width(), left = part->x() - width / 2;
        bar->setProgress(c.value);
        EXPECT_NEAR(part->width(), width * c.fraction, 1e-9);
        EXPECT_NEAR(part->x() - part->width() / 2, left, 1e-9) << "the left edge stays";
        EXPECT_EQ(textOf(*bar, "TEXT_PERCENT"), c.text);
        bar->removeFromParent();
    }
}

TEST_F(NurseryScreenTest, AFoodButtonCountsTheStockLessWhatLiesOnTheScene) {
    givePet();
    UserBoosters::addBooster("11", 3);
    // The bare placeholder makes the label show nothing but the number, and it is set before the
    // button is created.
    texts["TEXT_NUM"] = "{0}";
    auto view = openNursery();
    auto apple = std::make_shared<ButtonFoodToy>(5);
    stage->addChild(apple);
    frames(1);
    EXPECT_EQ(apple->boosterType, "food_apple");
    EXPECT_EQ(textOf(*apple, "TEXT_NUM"), "3");
    auto item = std::make_shared<PetFood>("food_apple");
    pet().addItem(item);
    // An item lying on the ground is still in stock, so the count does not change by itself. The
    // event makes the button work out 3 in stock less 1 lying, which is 2.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_BOOSTER_COUNT);
    EXPECT_EQ(textOf(*apple, "TEXT_NUM"), "2");
    pet().removeItem(item);  // as the pet eats it
    ASSERT_TRUE(view->petController()->useItem(item));
    EXPECT_EQ(UserBoosters::getCountByName("food_apple"), 2);
    EXPECT_EQ(pet().getItemsCountById("food_apple"), 0);
    // Using the apple lowers the stock to 2 while nothing lies on the ground any more, so 2 less 0
    // leaves the label as it was.
    EXPECT_EQ(textOf(*apple, "TEXT_NUM"), "2");
}

TEST_F(NurseryScreenTest, TheButtonsMapTheirIconsToTheirItems) {
    const std::vector<std::string> items = {"toy_bubbles", "toy_marker", "toy_ball",   "toy_skates",
                                            "food_apple",  "food_sushi", "food_salad", "food_cake"};
    for (int n = 1; n <= 8; ++n) {
        auto button = std::make_shared<ButtonFoodToy>(n);
        stage->addChild(button);
        frames(1);
        // Buttons are numbered from 1 and the list from 0, hence n - 1. The first four numbers are
        // toys and the last four foods.
        EXPECT_EQ(button->boosterType, items[static_cast<size_t>(n - 1)]) << n;
        button->removeFromParent();
    }
    EXPECT_EQ(ButtonFoodToy::itemOfIcon("ICON_TOY9"), "");
}

}  // namespace
}  // namespace nestora::test
