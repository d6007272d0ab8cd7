/*
 * Plays a looping layout and fills its two text parts with egg counts from
 * Config::longTimeBonusPrices as they are added.
 */
#include "game/gui/dialogs/DiscountEgg.h"

#include "game/figures/JsonValue.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"

namespace nestora {

DiscountEgg::DiscountEgg()
    : BaseVexelDialog("EGG_DISCOUNT", nullptr, false, false, GuiPosition::REAL, GuiPosition::REAL, true) {
    // Called here and not in the base constructor, so parts added at once already reach this
    // class's onNewElementAdded.
    show(KEY_FINISH);
}

void DiscountEgg::onNewElementAdded(const std::string& name) {
    const auto count = [](const char* key) {
        const nlohmann::json& prices = Config::longTimeBonusPrices;
        // Prices that are not an object give "0" for both texts.
        return std::to_string(prices.is_object() ? JsonValue::intAt(prices, key) : 0);
    };
    if (name == "TEXT_DISCOUNT1")
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "", count("egg_was"),
                                   TextDialogCreater::SET_THIS);
    else if (name == "TEXT_DISCOUNT2")
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "", count("egg"),
                                   TextDialogCreater::SET_THIS);
}

}  // namespace nestora
