/*
 * Turns a touch on a booster button into an item on the pet scene or into a purchase dialog. The
 * stock is checked first, then the item is built by name, given a random place and handed to the
 * model, and last a global event tells listeners that the counts may look different. The model
 * holds what lies on the scene, so nothing about placed items is stored here.
 */
#include "game/tamagotchi/items/TamagotchiController.h"

#include <cmath>
#include <set>
#include <utility>

#include "game/config/BoosterType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/UserBoosters.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/utils/DialogData.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/tamagotchi/items/PetFood.h"
#include "game/tamagotchi/items/PetToy.h"
#include "game/utils/GameRandom.h"

namespace nestora {

namespace {

// Items keep clear of the scene's left 50 and right 130 pixels and its bottom 70.
constexpr double kLeftMargin = 50;
// Left and right margins together: 50 + 130.
constexpr double kWidthMargin = 180;
constexpr double kHeightMargin = 70;

// Sorts a name into food or toy and returns null for other names, so the fallback rows of PetFood
// and PetToy are not reached from here.
std::shared_ptr<PetItemBase> makeItem(const std::string& name) {
    static const std::set<std::string> foods = {BoosterType::FOOD_CAKE, BoosterType::FOOD_APPLE,
                                                BoosterType::FOOD_SALAD, BoosterType::FOOD_SUSHI};
    static const std::set<std::string> toys = {BoosterType::TOY_BALL, BoosterType::TOY_BUBBLES,
                                               BoosterType::TOY_MARKER, BoosterType::TOY_SKATES};
    if (foods.count(name)) return std::make_shared<PetFood>(name);
    if (toys.count(name)) return std::make_shared<PetToy>(name);
    return nullptr;
}

}  // namespace

TamagotchiController::TamagotchiController(std::shared_ptr<TamagotchiModel> model)
    : model_(std::move(model)) {}

void TamagotchiController::onBoosterBtnClicked(const std::string& boosterName) {
    if (!model_) return;
    const int32_t onScene = model_->getItemsCountById(boosterName);
    // Items already put down still belong to the owned stock until the pet uses them, so they are
    // subtracted: 3 owned with 2 on the scene allows one more, 2 owned with 2 on the scene opens
    // the dialog.
    if (UserBoosters::getCountByName(boosterName) - onScene <= 0) {
        auto data = std::make_shared<DialogData>();
        data->boosterName = boosterName;
        data->reason = "tamagotchi_panel";
        DisplayManager::openDialog(DisplayManager::SHOW_SHOP_BOOSTER, data);
        return;
    }
    const auto item = makeItem(boosterName);
    if (!item) return;
    const vexel::Rect bounds = model_->petBounds().value_or(vexel::Rect{});
    vexel::Random& random = GameRandom::cosmetic();
    // Two named draws fix the order, x before y; inside one expression the order could vary.
    const double r1 = random.unit();
    const double r2 = random.unit();
    // With bounds at x 0 and 980 wide, a draw of 0.5 gives 0.5 * 800 + 50 = 450.
    item->setX(std::trunc(r1 * (bounds.width - kWidthMargin) + bounds.x + kLeftMargin));
    item->setY(std::trunc(r2 * (bounds.height - kHeightMargin) + bounds.y));
    model_->addItem(item);
    // Sent after addItem, with no booster name and a count of 0, because nothing has been spent
    // yet.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_BOOSTER_COUNT, false,
                                                             nlohmann::json{{"type", ""}, {"count", 0}});
}

}  // namespace nestora
