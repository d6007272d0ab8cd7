/*
 * Runs the egg shop from showing it to the store's answer. start() shows it at once or hands
 * WindowMonitor a closure that does so on its turn. A tap on a buy button is matched to the pack
 * part holding it and goes to buy(), whose answer returns through onPurchase(). The close button,
 * closeDialog(), hide() and a granted purchase all meet in closeShop(), where closing_ lets the
 * closing steps start once; buying_ holds back a second purchase while one is pending.
 */
#include "game/gui/dialogs/MenuAddIcons.h"

#include "game/config/SoundNames.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/ShopBtn.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/statistics/MobileStats.h"
#include "game/store/IStoreBilling.h"
#include "game/utils/Log.h"
#include "game/utils/NativeAlert.h"
#include "game/utils/SoundManager.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsEggShop{vexel::ResetStage::Services, &MenuAddIcons::resetForTests};

bool isBuyButton(const std::string& name) {
    return name == "BTN_PINK" || name == "BTN_PINK_X" || name == "BTN_BLUE_Z";
}
std::string packPart(int k) {
    return "SHOP_BTN__" + std::to_string(k);
}
}  // namespace

MenuAddIcons::MenuAddIcons(DialogData::Callback cb, std::optional<std::string> mode)
    : BaseVexelDialog("MENU_ADD_COINS", nullptr, true, true),
      callBack(std::move(cb)),
      mode_(std::move(mode).value_or("")) {
    typeStore = mode_;
    isNotOffers_ = KroSocApi::network != "vk";
    // The title and five packs stand in one column.
    keepInsideLandscapeWindow(0, LANDSCAPE_HEIGHT);
}

void MenuAddIcons::start() {
    // An absent mode was turned into an empty string by the constructor, so it also takes this
    // direct path.
    if (mode_ != INGAME) {
        show(KEY_PAUSE);
        MobileStats::trackADX("PayWindow");
        return;
    }
    auto self = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    std::weak_ptr<BaseConstructor> weak = self;
    WindowMonitor::addStack(self, [weak] {
        auto shop = std::dynamic_pointer_cast<MenuAddIcons>(weak.lock());
        // The shop may have gone or begun closing while it waited in the queue, and must not
        // appear then.
        if (!shop || shop->closing_) return;
        shop->show(KEY_PAUSE);
        MobileStats::trackADX("PayWindow");
    });
    WindowMonitor::activedialog();
}

bool MenuAddIcons::elementIsEnabledToAdd(const std::string& partName) {
    // Pack 1, the one with the fewest eggs, is never offered.
    return partName != packPart(6);
}

void MenuAddIcons::onNewElementAdded(const std::string& partName) {
    if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_ICONS_SHOP", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == "TEXT_GETFREE" && isNotOffers_) {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "",
                                   ScreenSources::text("TEXT_GETFREE_CLOSE"), TextDialogCreater::SET_THIS);
    }
}

std::vector<BaseConstructor::NodePtr> MenuAddIcons::getTextFieldForAJellyButton(const std::string& partName) {
    // The label is a part of its own beside the pink button, so it is handed over here to go with
    // that button.
    if (partName != "BTN_PINK") return {};
    if (auto label = part("TEXT_GETFREE")) return {label};
    return {};
}

void MenuAddIcons::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_CLOSE_BODY") closeShop();
}

void MenuAddIcons::onTouchHeaderObject(vexel::DisplayNode& tapped) {
    if (!isBuyButton(tapped.name()) || closing_) return;
    // Parts are tried from 1 up to the first gap, so the numbering must be continuous: without
    // part 3, a tap in part 4 would count as the shop's own button.
    for (int k = 1;; ++k) {
        auto holder = part(packPart(k));
        if (!holder) break;
        if (!holder->contains(&tapped)) continue;
        if (k == 6) break;
        if (auto pack = std::dynamic_pointer_cast<ShopBtn>(holder->object())) buy(*pack);
        // A tap inside a pack ends here even when the holder has no ShopBtn, so it does not fall
        // through to closing the shop.
        return;
    }
    // The shop's own pink button: the VK browser edition's offers window, else only closing.
    if (!isNotOffers_) FullscreenButtonHandler::exitFullscreen();
    closeShop();
}

void MenuAddIcons::buy(ShopBtn& pack) {
    if (buying_) return;
    // Stays set until onPurchase(), so further taps on any pack are ignored while the store is
    // working.
    buying_ = true;
    dataBuy.buyEggsNumber = pack.eggsInAll();
    dataBuy.price = pack.price;
    const auto number = static_cast<int32_t>(pack.number);
    // A weak reference keeps a pending purchase from holding a closed shop in memory; a refusal
    // arriving after that is still logged.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    IStoreBilling::current().purchase(number, [weak, number](bool granted, const std::string& reason) {
        if (auto shop = std::dynamic_pointer_cast<MenuAddIcons>(weak.lock()))
            shop->onPurchase(number, granted, reason);
        else if (!granted)
            Log::add("[store] pack " + std::to_string(number) + " not granted: " + reason);
    });
}

void MenuAddIcons::onPurchase(int32_t pack, bool granted, const std::string& reason) {
    // Cleared before the result is looked at, so that a refused purchase can be tried again in the
    // same shop.
    buying_ = false;
    if (!granted) {
        Log::add("[store] pack " + std::to_string(pack) + " not granted: " + reason);
        NativeAlert::show(ScreenSources::text("TEXT_ICONS_SHOP"),
                          ScreenSources::text("TEXT_STORE_UNAVAILABLE"));
        return;
    }
    SoundManager::playSound(SoundNames::BUY);
    Config::longTimeNotBuy = false;
    closeShop();
}

void MenuAddIcons::closeDialog() {
    closeShop();
}

void MenuAddIcons::hide(Callback) {
    closeShop();
}

void MenuAddIcons::closeShop() {
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    const bool queued = mode_ == INGAME;
    // The closure holds copies of the callback and the queue flag, because destructor() clears
    // callBack. The opener's callback runs before the queue moves on to its next dialog.
    BaseVexelDialog::hide([cb = callBack, queued] {
        if (cb) cb("");
        if (queued) {
            WindowMonitor::removeStack();
            WindowMonitor::activedialog();
        }
    });
}

void MenuAddIcons::destructor() {
    if (isDestroyed()) return;
    callBack = nullptr;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
