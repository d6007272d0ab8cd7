/*
 * Shows one store item as a card. setData stores the item and starts the show, and the parts then
 * read their text and icon from the stored item as they are added. The constructor starts nothing,
 * so a card without data stays unplayed.
 */
#include "game/gui/dialogs/elements/BonusPack.h"

#include "game/figures/JsonValue.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/buttons/BtnShopBoosters.h"
#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

BonusPack::BonusPack()
    : BaseVexelDialog("BONUS_PACK", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {}

void BonusPack::setData(const nlohmann::json& item) {
    element_ = item.is_object() ? item : nlohmann::json::object();
    // The item is stored before show, since the part callbacks read it. Later calls replace
    // element_ but don't start the show again.
    if (started_) return;
    started_ = true;
    show(KEY_FINISH);
}

bool BonusPack::isAmulet() const {
    return JsonValue::textAt(element_, "type") == "amulet";
}

bool BonusPack::elementIsEnabledToAdd(const std::string& name) {
    // An amulet card has no count, so its bubbles and count label are never built.
    if (name == "BUBBLE_BLUE" || name == "BUBBLE_BLUE3" || name == "TEXT_10_ADD_3") return !isAmulet();
    return true;
}

void BonusPack::onNewElementAdded(const std::string& name) {
    auto holder = part(name);
    if (!holder) return;
    // The same name serves two parts: it picks the icon of the booster button and, with "name_" in
    // front, the key of the title text.
    const std::string itemName = JsonValue::textAt(element_, "name");
    if (name == "TEXT_10_ADD_3") {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "",
                                   "x " + std::to_string(JsonValue::intAt(element_, "count")),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_BONUSPACKNAME") {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "",
                                   ScreenSources::text("name_" + itemName), TextDialogCreater::SET_THIS);
    } else if (name == "BTN_SHOP_BUSTER" || name == "BTN_SHOP_BUSTER_V" || name == "BTN_SHOP_BUSTER_H") {
        if (auto button = std::dynamic_pointer_cast<BtnShopBoosters>(holder->object()))
            button->setBoosterName(itemName);
    }
}

}  // namespace nestora
