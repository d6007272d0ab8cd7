/*
 * Sells one amulet by name: the constructor looks up its title and price, onNewElementAdded()
 * fills the parts, and the buy button leads to buyAmulet(). With enough eggs the purchase is sent
 * and the dialog hides; otherwise CoinShopVisit calls back into validBuyAmulet() for one more try.
 * The close button and a purchase both end in hide(), which informs the opener and then moves the
 * dialog queue on.
 */
#include "game/gui/dialogs/MenuBuyAmulet.h"

#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/buttons/BtnShopAmulet.h"
#include "game/gui/dialogs/CoinShopVisit.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/utils/GameUtils.h"

namespace nestora {

MenuBuyAmulet::MenuBuyAmulet(std::optional<std::string> amuletName, DialogData::Callback callback)
    : BaseVexelDialog("MENU_BUY_AMULETH", nullptr, true, true),
      callBack(std::move(callback)),
      _amuletName(amuletName.value_or("")) {
    _title = ScreenSources::text("name_" + _amuletName);
    // Fixed for the life of the dialog and used for the money check; the price label asks the
    // catalogue again when its part arrives.
    price_ = static_cast<int64_t>(UserAmuletes::getPriceAmulByName(_amuletName));
}

void MenuBuyAmulet::start() {
    show(KEY_PAUSE);
}

bool MenuBuyAmulet::exceptionNamElements(const std::string& name) {
    return name == "BTN_PINK" || name == "BTN_PINK_2" || BaseVexelDialog::exceptionNamElements(name);
}

void MenuBuyAmulet::onNewElementAdded(const std::string& name) {
    auto* box = dialog().get();
    auto holder = part(name);
    if (!holder) return;
    if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(box, dialogKey, name, "TEXT_BUY_THIS_AMULETH2", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "TEXT_BUY_THIS_AMULETH2") {
        TextDialogCreater::setText(box, dialogKey, name, "", name, TextDialogCreater::SET_THIS_AS);
    } else if (name == "TEXT_AMULETH_NAME") {
        TextDialogCreater::setText(box, dialogKey, name, "", ScreenSources::textWith(name, _title),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_USE_BUSTER") {
        TextDialogCreater::setText(box, dialogKey, name, "", ScreenSources::text("desc_" + _amuletName),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_3_14" || name == "TEXT_3_ADD_2") {
        const auto eggs = static_cast<int64_t>(UserAmuletes::getPriceAmulByName(_amuletName));
        TextDialogCreater::setText(box, dialogKey, name, "", std::to_string(eggs),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "BTN_SHOP_AMULETS") {
        if (auto button = std::dynamic_pointer_cast<BtnShopAmulet>(holder->object())) {
            button->amulethName = _amuletName;
            button->updateIcon();
            button->updateIndicatorIcon();
        }
    } else if (name == "COINS") {
        GameUtils::setCoinsType(*box, 0, name);
    } else if (name == "MAP_INDIKATORS_ADD2" && holder->object()) {
        VexelGuiEffects::instance().addDialog(this, {holder->object()}, VexelGuiEffects::JELLY_EFFECT);
    }
}

void MenuBuyAmulet::onTouchHeader(const std::string& name) {
    if (hiding_) return;
    if (name == "BTN_PINK" || name == "BTN_PINK_BODY")
        buyAmulet();
    else if (name == "BTN_CLOSE_BODY")
        closeDialog();
}

bool MenuBuyAmulet::buyIfEnough() {
    // A missing user counts as not enough money. The hide() after the purchase sets hiding_, so a
    // second tap on the button is turned away in onTouchHeader() and does not buy twice.
    if (!Config::iam || !Config::iam->hasMoney(static_cast<int32_t>(price_))) return false;
    Connection::buyAmulet(_amuletName, 0, Connection::BUY_FROM_AMULET_SHOP);
    hide();
    return true;
}

void MenuBuyAmulet::buyAmulet() {
    if (buyIfEnough()) return;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    CoinShopVisit::open(shared_from_this(), [weak] {
        if (auto self = std::dynamic_pointer_cast<MenuBuyAmulet>(weak.lock())) self->validBuyAmulet();
    });
}

void MenuBuyAmulet::validBuyAmulet() {
    // The player may have closed the dialog during the visit; without this test a closed dialog
    // could still buy.
    if (!hiding_ && !isDestroyed()) buyIfEnough();
}

void MenuBuyAmulet::hide(Callback callback) {
    if (hiding_ || isDestroyed()) return;
    hiding_ = true;
    // callBack is copied because destructor() clears the member. The caller's callback comes
    // first, then the opener's, and the queue moves only after both, so the opener can act before
    // the next queued dialog gets its turn.
    BaseVexelDialog::hide([cb = callBack, callback] {
        if (callback) callback();
        if (cb) cb("");
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
    });
}

void MenuBuyAmulet::destructor() {
    if (isDestroyed()) return;
    callBack = nullptr;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
