/*
 * Wraps a carousel panel in a shop dialog: the panel holds the current item and performs the
 * purchase, and this code mirrors its state in the texts, buttons and price. Parts arrive one by
 * one through onNewElementAdded(), so arriving parts trigger a full refresh in which parts still
 * missing are skipped. Later the panel's two callbacks run the same refresh, and a tap on a buy
 * button goes back to the panel.
 */
#include "game/gui/dialogs/MenuShopAmuleth.h"

#include "game/figures/UserAmuletes.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/amulethPanel/BaseAmulethPanel.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {
struct StateParts {
    const char* buyButton;
    const char* ownedButton;
    const char* coin;
};
// The build decides which of the layout's parts carry the buy and owned states.
StateParts stateParts() {
    return Config::isMobile ? StateParts{"BTN_PINK_2", "BTN_GREY2", "EGG_GOLD_4"}
                            : StateParts{"BTN_PINK", "BTN_BLUE", "COINS"};
}
}  // namespace

MenuShopAmuleth::MenuShopAmuleth() : BaseVexelDialog("MENU_SHOP_AMULETH", nullptr, true, true) {}

void MenuShopAmuleth::start() {
    show(KEY_PAUSE);
}

bool MenuShopAmuleth::exceptionNamElements(const std::string& name) {
    return name == "BTN_PINK" || name == "BTN_PINK_2" || BaseVexelDialog::exceptionNamElements(name);
}

void MenuShopAmuleth::onNewElementAdded(const std::string& name) {
    auto holder = part(name);
    if (!holder) return;
    if (name == "AMULETH_PANEL" || name == "AMULETH_PANEL_SN") {
        amulethPanel_ = std::dynamic_pointer_cast<BaseAmulethPanel>(holder->object());
        if (!amulethPanel_) return;
        // The callbacks are stored in the panel, which this dialog owns. A weak pointer avoids an
        // ownership cycle and turns a call that comes after the dialog has gone into a no-op.
        std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
        auto refresh = [weak] {
            if (auto self = std::dynamic_pointer_cast<MenuShopAmuleth>(weak.lock()))
                self->updateCurrentAmuletGUI();
        };
        amulethPanel_->onCurrentItemSeted = refresh;
        amulethPanel_->onAmuletBougth = refresh;
        amulethPanel_->strBuyFrom = Connection::BUY_FROM_AMULET_SHOP;
        // The panel may arrive after the texts and buttons, whose own refreshes returned early
        // without it, so the state is filled in here.
        updateCurrentAmuletGUI();
    } else if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "TEXT_BIRDS_SHOP", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "COINS") {
        GameUtils::setCoinsType(*dialog(), 0, name);
        updateCurrentAmuletGUI();
    } else {
        updateCurrentAmuletGUI();
    }
}

void MenuShopAmuleth::setState(const std::string& name, bool shown, bool touchable) {
    if (auto p = part(name)) {
        p->setVisible(shown);
        p->setTouchable(touchable);
    }
}

void MenuShopAmuleth::updateCurrentAmuletGUI() {
    if (!amulethPanel_ || !dialog()) return;
    const std::string& amulet = amulethPanel_->currentItem();
    const bool empty = amulet.empty();
    auto* box = dialog().get();
    TextDialogCreater::setText(box, dialogKey, "TEXT_BUSTER_NAME", "",
                               empty ? "" : ScreenSources::text("name_" + amulet),
                               TextDialogCreater::SET_THIS);
    TextDialogCreater::setText(box, dialogKey, "TEXT_USE_BLOCKS", "",
                               empty ? "" : ScreenSources::text("desc_" + amulet),
                               TextDialogCreater::SET_THIS);
    // The two flags exclude each other, and an empty name makes both false: the texts are blanked
    // and both buttons, the price and the coin are hidden. For an amulet priced 30 and not owned,
    // the price reads "30" and only the buy side shows.
    const bool owned = !empty && UserAmuletes::isHasAmulet(amulet);
    const bool buyable = !empty && !owned;
    if (buyable) {
        // A price lookup that throws is logged here, so the visibility changes below are still
        // applied.
        try {
            const auto eggs = static_cast<int64_t>(UserAmuletes::getPriceAmulByName(amulet));
            TextDialogCreater::setText(box, dialogKey, "TEXT_3_ADD_2", "", std::to_string(eggs),
                                       TextDialogCreater::SET_THIS);
        } catch (const std::exception& error) {
            Log::add("[MenuShopAmuleth] no price:", error.what());
        }
    }
    const StateParts names = stateParts();
    setState(names.buyButton, buyable, buyable);
    setState(names.ownedButton, owned, false);
    setState("TEXT_BUY_1", buyable, false);
    setState("TEXT_BUYED", owned, false);
    setState(names.coin, buyable, false);
    setState("TEXT_3_ADD_2", buyable, false);
}

std::vector<BaseConstructor::NodePtr> MenuShopAmuleth::getTextFieldForAJellyButton(const std::string& name) {
    if (name != "BTN_PINK") return {};
    std::vector<NodePtr> riders;
    // Riders that are not built yet are left out, so the list holds no null entries.
    for (const char* rider : {"TEXT_BUY_1", "TEXT_3_ADD_2", "COINS"})
        if (auto p = part(rider)) riders.push_back(p);
    return riders;
}

void MenuShopAmuleth::onTouchHeader(const std::string& name) {
    if (name == "BTN_PINK" || name == "BTN_PINK_2") {
        // No refresh is needed here: the panel reports a purchase through onAmuletBougth.
        if (amulethPanel_) amulethPanel_->buyAmulet();
    } else if (name == "BTN_CLOSE_BODY") {
        hide();
    }
}

void MenuShopAmuleth::destructor() {
    if (isDestroyed()) return;
    // The panel is shared and may outlive this reference, so its callbacks are cleared before the
    // reference is dropped and the base is torn down.
    if (amulethPanel_) {
        amulethPanel_->onCurrentItemSeted = nullptr;
        amulethPanel_->onAmuletBougth = nullptr;
    }
    amulethPanel_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
