/*
 * Sells the discounted egg pack in two asynchronous steps: the pink button asks the server, and a
 * yes goes on to the store purchase. isBusy spans both steps and is cleared by a no or by the
 * store's answer, so the button starts one purchase at a time. Both requests hold the dialog
 * weakly. A grant clears the offer flag and announces the end of the sale before the dialog
 * closes; a refusal leaves it open for another try.
 */
#include "game/gui/dialogs/MenuGiveDiscount.h"

#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/store/IStoreBilling.h"
#include "game/utils/Log.h"
#include "game/utils/NativeAlert.h"
#include "game/utils/SoundManager.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsMenuGiveDiscount{vexel::ResetStage::Services, &MenuGiveDiscount::resetForTests};

std::string priceField(const char* key) {
    const nlohmann::json& prices = Config::longTimeBonusPrices;
    return prices.is_object() ? JsonValue::textAt(prices, key) : std::string();
}
}  // namespace

MenuGiveDiscount::MenuGiveDiscount(DialogData::Callback callback)
    : BaseVexelDialog("MENU_GIVEDISCOUNT", nullptr, true, true), _callback(std::move(callback)) {}

void MenuGiveDiscount::start() {
    show(KEY_PAUSE);
}

void MenuGiveDiscount::onNewElementAdded(const std::string& name) {
    auto* box = dialog().get();
    if (name == "TEXT_BUY22") {
        TextDialogCreater::setText(box, dialogKey, name, "", "TEXT_BUY_1", TextDialogCreater::UPDATE);
    } else if (name == "TEXT_3_ADD_1") {
        TextDialogCreater::setText(box, dialogKey, name, "", priceField("real"), TextDialogCreater::SET_THIS);
    }
}

void MenuGiveDiscount::onTouchHeader(const std::string& name) {
    if (isBusy || closing_) return;
    if (name == "BTN_PINK")
        takeOffer();
    else if (name == "BTN_CLOSE_BODY")
        closeDialog();
}

void MenuGiveDiscount::takeOffer() {
    isBusy = true;
    // A weak pointer lets the dialog die while the server is still answering; the cast then gives
    // null and the answer stops here.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    Connection::checkCanBuyCheapEgss([weak](bool yes) {
        auto self = std::dynamic_pointer_cast<MenuGiveDiscount>(weak.lock());
        if (!self || self->closing_ || self->isDestroyed()) {
            Log::add("[MenuGiveDiscount] late answer dropped");
            return;
        }
        self->onCanBuy(yes);
    });
}

void MenuGiveDiscount::onCanBuy(bool yes) {
    if (!yes) {
        isBusy = false;
        return;
    }
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    // Unlike the server's answer, this one is not dropped while the dialog is closing: the store
    // may already have granted the pack, so onTaken() must still clear the flag and dispatch the
    // event.
    IStoreBilling::current().purchaseDiscount([weak](bool granted, const std::string& reason) {
        if (auto self = std::dynamic_pointer_cast<MenuGiveDiscount>(weak.lock()))
            self->onTaken(granted, reason);
        else if (!granted)
            Log::add("[store] discount not granted: " + reason);
    });
}

void MenuGiveDiscount::onTaken(bool granted, const std::string& reason) {
    isBusy = false;
    if (!granted) {
        Log::add("[store] discount not granted: " + reason);
        NativeAlert::show(ScreenSources::text("TEXT_ICONS_SHOP"),
                          ScreenSources::text("TEXT_STORE_UNAVAILABLE"));
        return;
    }
    SoundManager::playSound(SoundNames::BUY);
    // Cleared before the event goes out, so a listener that reads the flag already sees the offer
    // as over.
    Config::longTimeNotBuy = false;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::FINISH_TIME_SALE);
    if (!closing_) closeDialog();
}

void MenuGiveDiscount::closeDialog() {
    if (closing_ || isDestroyed()) return;
    // Set before the callback runs, so a callback that closes the dialog again returns at once.
    // The callback is moved out first and can run only once.
    closing_ = true;
    if (auto callback = std::move(_callback)) callback("");
    _callback = nullptr;
    hide();
}

void MenuGiveDiscount::destructor() {
    if (isDestroyed()) return;
    _callback = nullptr;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
