/*
 * Shows the icon and name of a won item and reports back once closed. The item's name is taken
 * from a shared config value at creation, and the parts read that copy as they are added.
 */
#include "game/tamagotchi/view/MenuPitomnikItem.h"

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/view/elements/PopupItem.h"

namespace nestora {

MenuPitomnikItem::MenuPitomnikItem(DialogData::Callback callback)
    : BaseVexelDialog("MENU_PITOMEC_ITEM", nullptr, true, true),
      itemName_(Config::probabilityName),
      callback_(std::move(callback)) {
    // Cleared only after the initialiser list has copied it, so a later notice cannot pick up the
    // same name.
    Config::probabilityName.clear();
}

void MenuPitomnikItem::onNewElementAdded(const std::string& partName) {
    if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "WIN_ITEM_PITOMNK", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == "POPUP_PETITEM") {
        auto holder = part(partName);
        if (auto* icon = holder ? dynamic_cast<PopupItem*>(holder->object().get()) : nullptr)
            icon->setName(itemName_);
    } else if (partName == "TEXT_USE_BUSTER") {
        // The item's name is looked up first and then put into the sentence: for an item "x" the
        // key is "name_x".
        const std::string text =
            ScreenSources::textWith("about_probability", ScreenSources::text("name_" + itemName_));
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", text,
                                   TextDialogCreater::SET_THIS);
    }
}

void MenuPitomnikItem::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_PINK" || partName == "BTN_CLOSE_BODY") closeDialog();
}

void MenuPitomnikItem::closeDialog() {
    // Both buttons end here, and the flag keeps a second tap from running the callback again.
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    // The callback is copied into the closure, so running it after the hide does not touch this
    // object.
    hide([callback = callback_] {
        if (callback) callback("");
    });
}

}  // namespace nestora
