/*
 * Shows one booster offer and turns a tap into an event for the rest of the game. The record and
 * the `free` flag decide which parts are built and what they say, so both must be set before the
 * layout adds them. A reported tap ends in buyBooster(), which either announces whether the
 * purchase may go ahead or, for a free offer, takes the friend request path.
 */
#include "game/gui/dialogs/boosterPanel/BonusBooster.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/buttons/BaseBtnBooster.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/Balloons.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/utils/Log.h"
#include "game/utils/SpritesUtils.h"

namespace nestora {

BonusBooster::BonusBooster()
    : BaseVexelDialog("BONUS_BOOSTERS", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH, [this] { showed(); });
}

void BonusBooster::setDataBonusBooster(const DataBooster& offer, const std::string&, int32_t) {
    dataBooster = offer;
}

bool BonusBooster::showsFreeLabel() const {
    return free && !Config::freeTutorialItem;
}

bool BonusBooster::elementIsEnabledToAdd(const std::string& name) {
    // A free offer drops the price and the coin. While Config::freeTutorialItem is set,
    // showsFreeLabel() is false too, so a free offer then shows neither price nor label.
    if (name == "TEXT_3_14" || name == "COINS") return !free;
    if (name == "BALOONS1") return dataBooster.sale != 0;
    if (name == "TEXT_FREE") return showsFreeLabel();
    return true;
}

void BonusBooster::onNewElementAdded(const std::string& name) {
    auto holder = part(name);
    if (name == "TEXT_10_ADD_3") {
        TextDialogCreater::setText(
            dialog().get(), dialogKey, name, "",
            ScreenSources::textWith(name, free ? "x1" : "x" + std::to_string(dataBooster.cout)),
            TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_3_14") {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "", std::to_string(dataBooster.price),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_FREE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "", ScreenSources::text("TEXT_GETFREE"),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "BALOONS1" && holder) {
        if (auto balloons = std::dynamic_pointer_cast<Balloons>(holder->object()))
            balloons->setData(dataBooster.sale, dataBooster.nomber);
    } else if (name == "BTN_SHOP_BUSTER" && holder) {
        if (auto button = std::dynamic_pointer_cast<BaseBtnBooster>(holder->object()))
            button->setBoosterName(dataBooster.name);
    }
}

void BonusBooster::showed() {
    // Order matters: the whole offer is switched on first and the coin off afterwards. The other
    // way round, the recursive call would switch the coin on again.
    SpritesUtils::setTouchableRecursive(this, true);
    if (auto coins = part("COINS")) SpritesUtils::setTouchableRecursive(coins.get(), false);
}

void BonusBooster::onTouchHeader(const std::string&) {
    buyBooster();
}

void BonusBooster::buyBooster() {
    auto& bus = VexelGlobalEventDispatcher::instance();
    if (free && !Config::freeTutorialItem) {
        // A copy of the id, so the answer does not depend on this dialog still being there.
        // Without a confirmation no event is sent.
        const std::string id = dataBooster.boosterId;
        WallPostManager::instance().requestBooserFrend([id](bool sent) {
            if (sent)
                VexelGlobalEventDispatcher::instance().dispatchEventWith(
                    EngineEvents::FREE_BOOSTE_IN_FREND, false,
                    vexel::Payload(nlohmann::json{{"boosterId", id}}));
        });
        return;
    }
    bool buy = false;
    // The tutorial item skips the money check. Otherwise a null Config::iam counts as not having
    // the price.
    if (Config::isTamagotchi && Config::freeTutorialItem) {
        buy = true;
    } else if (Config::iam && Config::iam->hasMoney(dataBooster.price)) {
        Log::add("Buying booster", dataBooster.boosterId);
        buy = true;
    }
    vexel::Payload payload(nlohmann::json{{"buy", buy}});
    payload.setRef("dataBooster", dataBooster);
    // Sent even when `buy` is false, so listeners also hear of a tap the player cannot pay for.
    bus.dispatchEventWith(EngineEvents::BUY_BOOSTER, false, std::move(payload));
}

}  // namespace nestora
