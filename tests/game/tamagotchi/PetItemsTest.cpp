// The pet's items: the food and toy table, placement on the scene while the stock lasts (then the
// booster purchase dialog), and dragging inside the nursery's action zone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/gui/dialogs/MenuBuyBooster.h"
#include "game/tamagotchi/PetStates.h"
#include "game/tamagotchi/items/PetFood.h"
#include "game/tamagotchi/items/PetHome.h"
#include "game/tamagotchi/items/PetToy.h"
#include "game/tamagotchi/items/TamagotchiController.h"
#include "game/tamagotchi/pet/PetController.h"
#include "tests/game/gui/DialogsFixture.h"
#include "tests/game/tamagotchi/PetFixture.h"
#include "vexel/events/EventType.h"

namespace nestora::test {
namespace {

// Builds on the dialogs' fixture because running out of stock opens a window; the pet catalogues
// come from PetFixture's static method instead of its SetUp.
class PetItemsTest : public DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        PetFixture::installPetCatalogues();
        // This is the application's shared model, not a private one, so items and controllers that
        // look it up through Config work on the same pet as the test.
        model = Config::iam->sharedTamagotchiModel();
        // The nursery's action zone on a 768 x 1024 stage.
        zone = vexel::Rect{100, 0.7 * 1024, 768 - 200, 0.3 * 1024 - 35};
        // The zone spans x 100 to 668 and y 716.8 to 989. It is given to both the model and
        // Config, so the two must stay equal for the limits checked below to hold.
        model->setPetBounds(zone);
        Config::tamagotchiActiveZone = zone;
        record({EngineEvents::CHANGE_BOOSTER_COUNT});
    }
    void TearDown() override {
        // Lets go of the shared model before the base fixture takes its surroundings down.
        model.reset();
        DialogsFixture::TearDown();
    }
    /// The keys of the dialogs the manager lists now.
    std::vector<std::string> openKeys() const {
        std::vector<std::string> keys;
        for (const auto& e : DisplayManager::addedDIalogs()) keys.push_back(e.key);
        return keys;
    }
    // Sets the position before adding the item to the stage, so a touch sent to the same
    // coordinates lands on it.
    std::shared_ptr<PetItemBase> onStage(std::shared_ptr<PetItemBase> item, double x, double y) {
        item->setPosition(x, y);
        stage->addChild(item);
        return item;
    }
    vexel::TouchProcessor& touches() { return stage->touchProcessor(); }

    std::shared_ptr<TamagotchiModel> model;
    vexel::Rect zone;
};

TEST_F(PetItemsTest, TheTableGivesEachItemItsPointsFreezeAndAFallbackRow) {
    // The last row of each table uses a name the table does not know, which must fall back to 50
    // points and 40 seconds instead of failing.
    struct Food {
        const char* name;
        double points, seconds;
    } foods[] = {{"food_apple", 20, 2400},
                 {"food_sushi", 35, 4800},
                 {"food_salad", 50, 7200},
                 {"food_cake", 80, 14400},
                 {"food_other", 50, 40}};
    for (const auto& f : foods) {
        auto food = std::make_shared<PetFood>(f.name);
        EXPECT_EQ(food->hungerPoints(), f.points) << f.name;
        EXPECT_EQ(food->hungerFreezeSeconds(), f.seconds) << f.name;
        EXPECT_EQ(food->boosterType(), f.name);
    }
    // Reuses the row type of the foods; for toys the same two numbers are happiness points and the
    // happiness freeze.
    Food toys[] = {{"toy_bubbles", 10, 1200},
                   {"toy_marker", 20, 2400},
                   {"toy_ball", 40, 7200},
                   {"toy_skates", 60, 14400},
                   {"toy_other", 50, 40}};
    for (const auto& t : toys) {
        auto toy = std::make_shared<PetToy>(t.name);
        EXPECT_EQ(toy->happinessPoints(), t.points) << t.name;
        EXPECT_EQ(toy->happinessFreezeSeconds(), t.seconds) << t.name;
    }
    // The pictures come with the nursery's art: until then the error picture, half size, centred.
    auto home = std::make_shared<PetHome>();
    // The home has no booster behind it, so its type is empty.
    EXPECT_EQ(home->boosterType(), "");
    ASSERT_EQ(home->numChildren(), 2);
    // Measured in the home's own coordinates, so a centre at 0, 0 means the picture sits evenly
    // around the item's position.
    const auto bounds = home->getBounds(home.get());
    EXPECT_NEAR(bounds.x + bounds.width / 2, 0, 1e-9);
    EXPECT_NEAR(bounds.y + bounds.height / 2, 0, 1e-9);
    EXPECT_NEAR(home->getChildAt(0)->scaleX(), 0.5, 1e-9);
}

TEST_F(PetItemsTest, ThreeApplesArePlacedAndTheFourthTouchOpensThePurchaseDialog) {
    // Id 11 is food_apple in the test catalogue. The event log is cleared after stocking so that
    // the counts below cover placements alone.
    UserBoosters::addBooster("11", 3);
    events.clear();
    TamagotchiController items(model);
    // Each click compares the apples on the scene with the stock: 0, 1 and 2 are below 3 and place
    // one, while the fourth click finds 3 against 3.
    for (int i = 0; i < 3; ++i) items.onBoosterBtnClicked("food_apple");
    EXPECT_EQ(model->getItemsCountById("food_apple"), 3);
    EXPECT_EQ(UserBoosters::getCountByName("food_apple"), 3) << "placing spends nothing";
    // Each placement sends one event with an empty type and a zero count: the owned stock has not
    // changed, but listeners can recount what is left to place.
    const auto recounts = sent(EngineEvents::CHANGE_BOOSTER_COUNT);
    ASSERT_EQ(recounts.size(), 3u);
    EXPECT_EQ(recounts[0], (nlohmann::json{{"type", ""}, {"count", 0}}));
    EXPECT_TRUE(openKeys().empty());

    items.onBoosterBtnClicked("food_apple");
    EXPECT_EQ(model->getItemsCountById("food_apple"), 3);
    ASSERT_THAT(openKeys(), ::testing::ElementsAre("buy_booster"));
    auto shop = std::dynamic_pointer_cast<MenuBuyBooster>(DisplayManager::addedDIalogs().at(0).window);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->_boosterName, "food_apple");
    EXPECT_EQ(shop->from, "tamagotchi_panel");
    // Still three: the refused click opens the shop without announcing a recount.
    EXPECT_EQ(sent(EngineEvents::CHANGE_BOOSTER_COUNT).size(), 3u);
}

TEST_F(PetItemsTest, AfterThePetAteAnAppleTheStockStaysAtZero) {
    UserBoosters::addBooster("11", 3);
    TamagotchiController items(model);
    for (int i = 0; i < 3; ++i) items.onBoosterBtnClicked("food_apple");
    PetController pet(model);
    // Copies the pointer, because removeItem takes the apple out of the model's list and it must
    // live on until the pet uses it.
    const auto apple = model->items().front();
    // Removal lowers the count on the scene from 3 to 2, and useItem lowers the stock from 3 to 2.
    // What is left to place is 2 - 2 = 0, so the next click leads to the shop.
    model->removeItem(apple);
    pet.useItem(apple);
    EXPECT_EQ(UserBoosters::getCountByName("food_apple"), 2);
    EXPECT_EQ(UserBoosters::getCountByName("food_apple") - model->getItemsCountById("food_apple"), 0);
    items.onBoosterBtnClicked("food_apple");
    EXPECT_THAT(openKeys(), ::testing::ElementsAre("buy_booster"));
}

TEST_F(PetItemsTest, ItemsArePlacedInsideTheZoneLessItsMargins) {
    // A stock of 100 covers the 80 placements, so no purchase dialog interrupts the loop.
    UserBoosters::addBooster("17", 100);
    TamagotchiController items(model);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 80; ++i) {
        items.onBoosterBtnClicked("toy_ball");
        const auto& item = model->items().back();
        // Coordinates are whole numbers, which is why the lower y limit below is 716 and not
        // 716.8.
        EXPECT_EQ(item->x(), std::trunc(item->x()));
        minX = std::min(minX, item->x());
        maxX = std::max(maxX, item->x());
        minY = std::min(minY, item->y());
        maxY = std::max(maxY, item->y());
    }
    // The margins follow from the zone: 100 + 50 = 150 on the left, 668 - 130 = 538 on the right
    // and 989 - 70 = 919 at the bottom; the top has none.
    EXPECT_GE(minX, 150);
    EXPECT_LT(maxX, 768 - 230);
    EXPECT_GE(minY, std::trunc(0.7 * 1024));
    EXPECT_LT(maxY, 1024 - 105);
    // Checks that the positions really vary. With 80 even draws over 150 to 538, missing the first
    // 50 units every time has a chance of roughly one in 60,000.
    EXPECT_LT(minX, 200) << "spread over the range";
    EXPECT_GT(maxX, 480);
    items.onBoosterBtnClicked("pick");
    EXPECT_EQ(model->items().size(), 80u) << "a booster that is no pet item builds nothing";
}

TEST_F(PetItemsTest, ADragFollowsThePointerInsideTheZoneAxisByAxis) {
    for (const bool home : {false, true}) {
        SCOPED_TRACE(home ? "the home" : "a food");
        // The cast gives both branches of the conditional one common type; without it the two
        // shared pointers would not match.
        auto item = onStage(home ? std::shared_ptr<PetItemBase>(std::make_shared<PetHome>())
                                 : std::make_shared<PetFood>("food_apple"),
                            300, 800);
        touches().touchBegan(1, 300, 800);
        EXPECT_TRUE(item->isDragging());
        touches().touchMoved(1, 400, 850);
        frame();
        EXPECT_EQ(item->x(), 400);
        EXPECT_EQ(item->y(), 850);
        // 700 lies beyond the right edge at 668, so x keeps 400, while 900 is within 716.8 to 989
        // and y still follows. Each axis is judged on its own.
        touches().touchMoved(1, 700, 900);  // past the right edge (668)
        frame();
        EXPECT_EQ(item->x(), 400) << "its last x inside";
        EXPECT_EQ(item->y(), 900);
        touches().touchEnded(1, 700, 900);
        EXPECT_FALSE(item->isDragging());
        // This touch begins away from the item, so moving it across the zone must not pick the
        // item up.
        touches().touchBegan(2, 10, 10);
        touches().touchMoved(2, 500, 800);
        frame();
        EXPECT_EQ(item->x(), 400) << "no drag without a touch on the item";
        touches().touchEnded(2, 500, 800);
        // Clears the stage for the second round, whose item is put at the same spot.
        item->removeFromParent(true);
    }
}

TEST_F(PetItemsTest, ASleepingPetsItemsDoNotStartADragButARunningDragGoesOn) {
    auto apple = onStage(std::make_shared<PetFood>("food_apple"), 300, 800);
    // Sleep is checked when a touch begins: the first touch is refused, while the second starts in
    // IDLE and keeps moving the apple after the pet falls asleep.
    model->setState(PetStates::SLEEP);
    touches().touchBegan(1, 300, 800);
    EXPECT_FALSE(apple->isDragging());
    touches().touchEnded(1, 300, 800);

    model->setState(PetStates::IDLE);
    touches().touchBegan(1, 300, 800);
    model->setState(PetStates::SLEEP);
    touches().touchMoved(1, 350, 820);
    frame();
    EXPECT_EQ(apple->x(), 350);
    touches().touchEnded(1, 350, 820);
    EXPECT_FALSE(apple->isDragging()) << "a touch ending anywhere stops it";
}

TEST_F(PetItemsTest, LeavingTheStageDropsEveryListenerOfTheItem) {
    auto apple = onStage(std::make_shared<PetFood>("food_apple"), 300, 800);
    // While on the stage the item listens for touches there, beyond its own bounds, which lets it
    // notice a finger lifted elsewhere.
    EXPECT_TRUE(stage->hasEventListener(vexel::EventType::Touch));
    touches().touchBegan(1, 300, 800);
    // Removed in the middle of a drag: the drag must end, and the listeners on both the stage and
    // the item must go. The test's own pointer keeps the apple alive for the checks.
    apple->removeFromParent();
    EXPECT_FALSE(apple->isDragging());
    EXPECT_FALSE(stage->hasEventListener(vexel::EventType::Touch));
    EXPECT_FALSE(apple->hasEventListeners());
    // Ends the open touch after the item has left, which must not bring any response from it.
    touches().touchEnded(1, 300, 800);
}

}  // namespace
}  // namespace nestora::test
