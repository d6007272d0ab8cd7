/*
 * Offers a booster when a level has run out of moves, and settles what follows if the player
 * declines. Two bus events, booster armed and booster shop, compete with giving up, and the first
 * to arrive sets closing_ so that the others do nothing. The failed record sits in the static
 * savedDialogData, not in the dialog, so it can outlive the dialog during a shop visit. Arming a
 * booster drops it, the shop leaves it in place, and giving up passes it on to the next dialog.
 */
#include "game/gui/dialogs/MenuOutOfCombinations.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

const vexel::TestReset resetsOutOfCombinations{vexel::ResetStage::Services,
                                               &MenuOutOfCombinations::resetForTests};

// True only if a player exists and the level data is an object whose "boosters" entry is a
// non-empty array. A missing entry, another type or an empty list all count as no boosters.
bool levelListsBoosters() {
    if (!Config::iam) return false;
    const auto data = Userlevels::getLevelInfo(Config::iam->lastLocaton(), Config::iam->lastLevl());
    if (!data || !data->is_object()) return false;
    const auto it = data->find("boosters");
    return it != data->end() && it->is_array() && !it->empty();
}

}  // namespace

bool MenuOutOfCombinations::isAvailable() {
    return BoosterManager::isUserHavBooster() || levelListsBoosters();
}

void MenuOutOfCombinations::endOutOfCombinations() {
    // The slot is emptied before the dialog opens, so one record brings up one banner. A further
    // call without a new record takes the other path and lets the level's end be handled again.
    if (auto record = std::move(savedDialogData)) {
        savedDialogData.reset();
        DisplayManager::openDialog(DisplayManager::SHOW_MENU_NOT_ENOUGH, record);
        return;
    }
    LevelCompleteSystem::handleGameEnd();
}

void MenuOutOfCombinations::resetForTests() {
    savedDialogData.reset();
}

MenuOutOfCombinations::MenuOutOfCombinations(DialogDataPtr record)
    : BaseVexelDialog(KEY, nullptr, true, true) {
    savedDialogData = std::move(record);
    // A booster bought in the shop from here may still continue the level.
    Config::gameIsOver = false;
    // Both handlers capture the bare this, so the subscriptions are kept as members and released
    // in destructor(), before the dialog is torn down.
    auto& bus = VexelGlobalEventDispatcher::instance();
    activating_ = bus.addEventListener(EngineEvents::ACTIVATING_BOOSTER,
                                       [this](const GameEvent&) { onBoosterArmed(); });
    shop_ =
        bus.addEventListener(EngineEvents::SHOW_SHOP_BOOSTER, [this](const GameEvent&) { onBoosterShop(); });
}

void MenuOutOfCombinations::start() {
    show(KEY_PAUSE);
}

void MenuOutOfCombinations::onBoosterArmed() {
    if (closing_) return;
    closing_ = true;
    // The level goes on, so its failed record must not survive to be shown later. The field
    // continues as soon as hide() returns, without waiting for a callback from the closing.
    savedDialogData.reset();
    hide();
    if (auto field = Field::instance()) field->continueOutCombinations();
}

// The shop brings a new offer with the kept record when it closes without a purchase.
void MenuOutOfCombinations::onBoosterShop() {
    if (closing_) return;
    closing_ = true;
    hide();
}

void MenuOutOfCombinations::giveUp() {
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    // The callback captures nothing and works on static state, so it does not depend on the dialog
    // still being alive when the closing ends.
    hide([] { endOutOfCombinations(); });
}

void MenuOutOfCombinations::closeDialog() {
    giveUp();
}

void MenuOutOfCombinations::onTouchHeader(const std::string& partName) {
    // The booster strip sees the touch first; a part it handles does not reach the close button's
    // test.
    if (boosters_.onArrow(partName)) return;
    if (partName == "BTN_CLOSE_BODY") giveUp();
}

void MenuOutOfCombinations::onNewElementAdded(const std::string& partName) {
    if (auto holder = part(partName)) boosters_.onPartAdded(partName, holder->object().get());
    if (partName == "JEL_TITLE_SUBSTRATE")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_OUT_OF_COMBINATIONS", "",
                                   TextDialogCreater::JEL_SET_TEXT);
}

std::vector<BaseConstructor::NodePtr> MenuOutOfCombinations::getTextFieldForAJellyButton(
    const std::string& partName) {
    if (partName != "BTN_PINK" && partName != "BTN_PINK_2" && partName != "BTN_BLUE_4") return {};
    auto label = part("TEXT_PLAY_4");
    return {label};
}

void MenuOutOfCombinations::tick() {
    BaseVexelDialog::tick();
    if (isDestroyed()) return;
    // Set again on each tick, after the base class has done its own work, so the booster part ends
    // the tick at 1.065 even if something earlier rescaled it.
    if (auto booster = part(BOOSTER_PART)) booster->setScale(BOOSTER_SCALE);
}

void MenuOutOfCombinations::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    activating_.reset();
    shop_.reset();
    boosters_.remove();
    destroyed = true;
    BaseVexelDialog::destructor();
    WindowMonitor::removeAll();
}

}  // namespace nestora
