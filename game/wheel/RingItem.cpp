/*
 * Shows one picture of the layout, chosen from a prize record by partFor() and let through by
 * elementIsEnabledToAdd(). An icon built with a tail takes its record from the wheel's list and,
 * if it is the winner, waits for ANIMATION_RING to pulse. An icon without one shows nothing until
 * setElement() supplies a record.
 */
#include "game/wheel/RingItem.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/UserBoosters.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/wheel/WheelController.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"

namespace nestora {

RingItem::RingItem(std::optional<std::string> tail)
    : BaseVexelDialog("RING_ITEM", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    if (!tail) return;
    // Tail "3" gives index 2. An unreadable tail gives -1, which the range test rejects, so
    // nameElement stays empty.
    index = JsonValue::toInt(*tail, 0) - 1;
    auto& wheel = WheelController::getInstance();
    const nlohmann::json* list = wheel.getWheelData();
    if (list && index >= 0 && static_cast<size_t>(index) < list->size()) {
        activeDate = (*list)[static_cast<size_t>(index)];
        nameElement = partFor(activeDate);
    }
    if (index == wheel.winTarget)
        stopped_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::ANIMATION_RING, [this](const GameEvent&) { pulse(); });
    show(KEY_FINISH);
}

std::string RingItem::partFor(const nlohmann::json& record) {
    const std::string type = JsonValue::textAt(record, "type");
    const std::string add = JsonValue::textAt(record, "add");
    if (type == WheelController::TYPE_MONEY) return "RING_EGG" + add;
    // An "add" of "50" gives "RING_EGG50".
    if (type == WheelController::TYPE_AMULET) return GameUtils::getTovikNameAmulet(add);
    if (type == WheelController::TYPE_JACKPOT) return "SNDK_ADD4";
    if (type != WheelController::TYPE_BOOSTER) return "";
    // Pet goods are picked out first, so their names do not reach the booster lookup, which throws
    // for a name it does not know.
    if (add.find("toy") != std::string::npos || add.find("food") != std::string::npos)
        return GameUtils::getNameForPitonmik(add);
    int32_t id = 0;
    try {
        id = UserBoosters::getBoosterIdByName(add);
    } catch (const std::exception&) {
        return "";  // the catalogue has logged the unknown name
    }
    // The pictures of boosters 3 and 4 stand under each other's names.
    if (id == 3)
        id = 4;
    else if (id == 4)
        id = 3;
    return "BUSTER" + std::to_string(id) + "_BODY";
}

bool RingItem::elementIsEnabledToAdd(const std::string& partName) {
    // An empty name lets no part in, so a record without a picture leaves the icon blank.
    return !nameElement.empty() && partName == nameElement;
}

void RingItem::setElement(const nlohmann::json& record) {
    activeDate = record;
    // Set before show(), because parts are matched against it as they are added.
    nameElement = partFor(record);
    if (auto box = dialog()) {
        // Clears the previous picture, which would otherwise stay beside the new one. Each child
        // is taken before its removal so that it can still be disposed of.
        while (box->numChildren() > 0) {
            auto child = box->getChildAt(0);
            box->removeChildAt(0);
            child->dispose();
        }
    }
    show(KEY_FINISH);
}

void RingItem::pulse() {
    stopped_.reset();
    if (pulsing_ || isDestroyed()) return;
    pulsing_ = true;
    // A draw of 0.5 gives a scale of 1.15.
    const double scale = 1 + GameRandom::cosmetic().unit() * 0.3;
    vexel::Animator::shared()
        .tween(std::static_pointer_cast<vexel::DisplayNode>(shared_from_this()), PULSE_MS)
        ->scaleTo(scale)
        .fadeTo(PULSE_ALPHA)
        .setReverse(true)
        .setRepeatCount(0);
}

void RingItem::destructor() {
    if (isDestroyed()) return;
    stopped_.reset();
    // Ends the pulse, so the animator does not go on driving a destroyed icon.
    vexel::Animator::shared().removeTweens(this);
    BaseVexelDialog::destructor();
}

}  // namespace nestora
