/*
 * Copies one pack from the price table and decides which parts of the shared button layout appear
 * and what they say. The constructor fills the fields before the show starts, because the part
 * callbacks read them. `elementIsEnabledToAdd` picks between competing forms of price and egg
 * count, and `onNewElementAdded` then writes the labels of those that were let in. Numbers stay
 * texts as the table gives them and are read as whole numbers only for comparing and adding.
 */
#include "game/gui/dialogs/elements/ShopBtn.h"

#include <cmath>

#include "game/config/PriceBuyEgg.h"
#include "game/figures/BalanceData.h"
#include "game/figures/JsonValue.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/MenuAddIcons.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/utils/DialogData.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/GameUtils.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {
// A whole number out of a text ("0.99" is 0, "" is 0).
int32_t wholeOf(const std::string& text) {
    const double value = JsonValue::toNumber(nlohmann::json(text), 0);
    // Infinity and NaN are turned into 0 first, since converting them to an integer is undefined.
    // The fraction is dropped towards zero, so "12.9" gives 12.
    return std::isfinite(value) ? static_cast<int32_t>(std::trunc(value)) : 0;
}
}  // namespace

ShopBtn::ShopBtn(int32_t k)
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::REAL, GuiPosition::REAL),
      number(static_cast<uint32_t>(7 - k)) {
    // Without a price table the fields keep their defaults, and the price label falls back to the
    // buy caption.
    if (const auto& table = Config::priceUserBuyEgg) {
        const auto p = static_cast<int32_t>(number);
        price = table->getPriceCountOnNumber(p);
        localizedPrice = table->getPriceLocalizedOnNumber(p);
        bonus = table->getBonusCountOnNumber(p);
        // Needs `bonus` to be read already. A pack of "1200" with a bonus of "200" shows "1000",
        // and `eggsInAll` adds the bonus back to give 1200.
        egg = std::to_string(wholeOf(table->getEggCountOnNumber(p)) - wholeOf(bonus));
        popular = table->getPopular(p);
        oldpice = table->getOldPrice(p);
        proc = table->getProcCountOnNumber(p);
        // An unknown egg count stays blank instead of being shown as 0 or as a negative bonus.
        if (table->getEggCountOnNumber(p).empty()) egg.clear();
    }
    // The empty check matters because `wholeOf` reads an empty text as 0, which would make a pack
    // without a price look free.
    isFreeBoostersAvailable = KroSocApi::canInviteForBonus() && !price.empty() && wholeOf(price) == 0;
    show(MenuAddIcons::typeStore);
}

int32_t ShopBtn::eggsInAll() const {
    return wholeOf(egg) + wholeOf(bonus);
}

bool ShopBtn::showsCrossedPrice() const {
    // The old price must come to at least a whole unit to count: "0.99" reads as 0 and is not
    // crossed out.
    return hasPriceText() && number != 1 && wholeOf(oldpice) != 0;
}

bool ShopBtn::elementIsEnabledToAdd(const std::string& name) {
    const int32_t percent = wholeOf(proc);
    if (name == "TEXT_BEST_VALUE" || name == "LUCHEE_PLASHKA") return number == 6;
    // At 0 percent the plain egg count is shown; at 20 the bonused count and the bonus text take
    // its place.
    if (name == "TEXT_EGG_NUM") return percent <= 0;
    if (name == "TEXT_EGG_BONUSED" || name == "TEXT_BONUS") return percent != 0;
    if (name == "TEXT_XIT" || name == "XIT_PLASHKA") return popular;
    if (name == "TEXT_OLD_PRICE" || name == "CROSS_RED" || name == "TEXT_NEW_PRICE")
        return showsCrossedPrice();
    // The single price stands in when there is no crossed pair: with a price text and an old price
    // of 0, or with no price text at all. Pack 1 with a price text shows neither form.
    if (name == "TEXT_CURRENT_PRICE") return !hasPriceText() || (number != 1 && wholeOf(oldpice) <= 0);
    if (name == "COINS" || name == "TEXT_3_ADD_2" || name == "TEXT_BONUS_EGGS" || name == "BTN_PINK")
        return !isFree();
    if (name == "TEXT_FREE") return number == 1;
    if (name == "SHOP_BTN" || name == "TEXT_BONUS_ZADRUGA" || name == "BTN_GREEN") return isFree();
    return true;
}

void ShopBtn::setLabel(const std::string& partName, const std::string& text) {
    TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", text, TextDialogCreater::SET_THIS);
}

void ShopBtn::onNewElementAdded(const std::string& name) {
    if (name == "TEXT_EGG_NUM" || name == "TEXT_EGG_BONUSED") {
        // Pack 1 shows the reward for an invited friend, not the egg count from the table.
        const std::string eggs = number == 1 ? std::to_string(BalanceData::invited_friend) : egg;
        setLabel(name, ScreenSources::textWith(name, GameUtils::formatText000(eggs)));
    } else if (name == "TEXT_BONUS") {
        setLabel(name, ScreenSources::textWith("TEXT_BONUS_EGGS_SALE_2", proc));
    } else if (name == "TEXT_OLD_PRICE") {
        setLabel(name, oldpice);
    } else if (name == "TEXT_NEW_PRICE") {
        setLabel(name, localizedPrice);
    } else if (name == "TEXT_CURRENT_PRICE") {
        setLabel(name, hasPriceText() ? localizedPrice : ScreenSources::text("TEXT_BUY_1"));
    } else if (name == "TEXT_BONUS_EGGS") {
        setLabel(name, ScreenSources::text("TEXT_BONUS_EGGS_SALE"));
    } else if (name == "TEXT_FREE") {
        setLabel(name, ScreenSources::text("TEXT_GETFREE"));
    } else if (name == "TEXT_BUY_1") {
        // In the paid form this caption keeps the text it came with.
        if (isFree()) setLabel(name, ScreenSources::text("TEXT_GETFREE"));
    } else if (name == "SHOP_EGGS") {
        showEggPile();
    }
}

void ShopBtn::showEggPile() {
    auto holder = part("SHOP_EGGS");
    auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
    if (!clip) return;
    // The piles run opposite to the pack numbers: pack 6 uses frame 0 and pack 1 uses frame 5.
    const int frame = 6 - static_cast<int>(number);
    clip->stop();
    // A clip with too few frames stays stopped where it was.
    if (frame >= 0 && frame < clip->numFrames()) clip->setCurrentFrame(frame);
}

void ShopBtn::onTouchHeader(const std::string& partName) {
    // "BTN_PINK" is routed by the shop, through the tap's way up.
    if (partName != "BTN_GREEN") return;
    auto record = std::make_shared<DialogData>();
    record->typeHelp = RequestType::INVITE_FRIENDS;
    // The browser's ask dialog hands the chosen friends back as a JSON list.
    record->callback = [](const std::string& chosen) {
        // Parsing is told not to throw, so text that is not JSON arrives as a discarded value. The
        // callback captures nothing and can run after this button is gone.
        Connection::addFriends(nlohmann::json::parse(chosen, nullptr, false));
    };
    DisplayManager::openDialog(DisplayManager::SHOW_ASK_FRIENDS, record);
}

std::vector<BaseConstructor::NodePtr> ShopBtn::getTextFieldForAJellyButton(const std::string& partName) {
    if (partName != "BTN_PINK_X" && partName != "BTN_GREEN" && partName != "BTN_PINK") return {};
    std::vector<NodePtr> moving;
    // These labels lie over the button as separate parts and are returned so they move with it.
    // Which of them exist depends on the price form, so absent ones are skipped.
    for (const char* name :
         {"TEXT_CURRENT_PRICE", "TEXT_NEW_PRICE", "CROSS_RED", "TEXT_OLD_PRICE", "COINS", "TEXT_FREE"})
        if (auto p = part(name)) moving.push_back(p);
    return moving;
}

}  // namespace nestora
