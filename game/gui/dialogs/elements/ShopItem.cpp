/*
 * Shows one shop entry and opens the purchase dialog that fits it. Choosing a kind first rebuilds
 * the record `price_`, then applies it to the parts; visibility, touch and buying all read that
 * record. An entry of the best page replaces the selected kind with the kind its row names, so the
 * rest of the code treats it like an ordinary item. The sale text then remains as the sign of
 * where it came from. `setData` must run before anything is shown, and only its first call starts
 * the show.
 */
#include "game/gui/dialogs/elements/ShopItem.h"

#include <regex>

#include "game/config/BestShop.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/MenuBigShop.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/boosterPanel/BaseBoosterPanel.h"
#include "game/mobile/Config.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {
// The owned count of a booster or nursery item; a name the catalogue lacks owns none.
int32_t ownedCount(const std::string& name) {
    try {
        // The lookup may throw for an unknown name; catching it here keeps one bad entry from
        // stopping the whole record.
        return UserBoosters::ownedCountByName(name);
    } catch (const std::exception&) {
        return 0;
    }
}

// The booster's picture part: the one the catalogue names, else the one of its place in the
// booster order.
std::string boosterPicture(const std::string& name) {
    try {
        const std::string image = UserBoosters::getImageBoosterByName(name);
        // An empty picture name and an exception both lead to the fallback below.
        if (!image.empty()) return image;
    } catch (const std::exception&) {
    }
    return "BUSTER" + GameUtils::getTovikIndexBoosterByName(name) + "_BODY";
}

bool isKind(const std::string& kind, std::initializer_list<const std::string*> kinds) {
    for (const auto* k : kinds)
        if (kind == *k) return true;
    return false;
}

// Phone and browser names of the parts that come in two forms.
bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// A part's order in the refresh (the pictures first, the hit badge last).
const std::vector<std::string>& refreshOrder() {
    static const std::vector<std::string> order = {
        "EGG_AKCIAVARAN",  "TEXT_3_14",          "COINS",           "TRUE_INDICATOR_BODY", "BUSTER_PLUS_BODY",
        "BUBBLE_GREEN",    "BUSTER_GREEN_FIELD", "BUBBLE_BLUE",     "BUBBLE_BLUE3",        "TEXT_10_ADD_3",
        "BTN_PINK_SQUARE", "BTN_PINK_BODY",      "BTN_BLUE_SQUARE", "BTN_BLUE_BODY",       "BTN_GREY_SQUARE",
        "BTN_GREY_BODY",   "BTN_PINK",           "TEXT_XIT",        "XIT_PLASHKA"};
    return order;
}
}  // namespace

ShopItem::ShopItem()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    // The badge number depends on how long the player has gone without buying, and `takeBestRow`
    // compares it with the row's "hit".
    nombrtForHit_ = Config::longTimeNotBuy ? 1 : 2;
}

void ShopItem::setData(const std::string& kind, int n) {
    index_ = n;
    // The amulet page leaves out id 3: places 1 and 2 keep their number, while place 3 becomes id
    // 4.
    if (kind == MenuBigShop::AMULET && n > 2) index_ = n + 1;
    if (!started_) {
        started_ = true;
        _selectType = kind;
        // The record must be ready before the show, because each part is styled from it as it is
        // added.
        computeRecord();
        // A weak pointer keeps the callback from holding the item alive. `shared_from_this` needs
        // a shared owner, so this cannot move into the constructor.
        std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
        show(KEY_FINISH, [weak] {
            if (auto self = std::dynamic_pointer_cast<ShopItem>(weak.lock())) self->init_ = true;
        });
        return;
    }
    setSelectType(kind);
}

void ShopItem::setSelectType(const std::string& kind) {
    _selectType = kind;
    // The record comes first, since `refresh` only displays what it holds. The index stays as
    // `setData` left it.
    computeRecord();
    refresh();
}

// ----- the record

void ShopItem::computeRecord() {
    // These three are set only by best-page rows, so they are cleared here or they would carry
    // over to the next kind.
    price_.eggShow = false;
    price_.sale = "0";
    price_.hit = false;
    if (_selectType == MenuBigShop::BOOSTER) {
        if (index_ >= 1 && index_ <= 8) {
            // Places 1 to 8 map to array indices 0 to 7; any other place makes the entry invalid
            // and hides it.
            takeBooster(BaseBoosterPanel::boosterTypes[static_cast<size_t>(index_ - 1)]);
        } else {
            price_.validEl = false;
        }
    } else if (_selectType == MenuBigShop::AMULET) {
        takeAmulet(UserAmuletes::getAmuletNameById(index_));
    } else if (_selectType == MenuBigShop::PITOMNIK) {
        if (index_ >= 1 && index_ <= 8)
            takePitomnik(BaseBoosterPanel::pitomnikBoosterTypes[static_cast<size_t>(index_ - 1)]);
        else
            price_.validEl = false;
    } else if (_selectType == MenuBigShop::BEST) {
        takeBestRow();
    }
}

void ShopItem::takeBooster(const std::string& name) {
    price_.name = name;
    price_.count = ownedCount(name);
    price_.validEl = true;
    // `buy` is separate from `validEl`: an unavailable booster is still shown, with the grey
    // button instead of the pink one.
    price_.buy = BoosterManager::isBoosterAvailable(name);
}

void ShopItem::takeAmulet(const std::string& name) {
    price_.name = name;
    price_.validEl = !name.empty();
    // An amulet can be bought only while it is not owned. The count is left as it was, since no
    // amulet part displays it.
    if (price_.validEl) price_.buy = !UserAmuletes::isHasAmulet(name);
}

void ShopItem::takePitomnik(const std::string& name) {
    price_.name = name;
    price_.count = ownedCount(name);
    price_.validEl = true;
    // Nursery items have no availability test, so the grey button does not appear for them.
    price_.buy = true;
}

void ShopItem::takeBestRow() {
    // With no best-page data the record keeps its earlier name, count and flags.
    if (Config::bestShop.is_null()) return;
    const nlohmann::json* row = BestShop::row(index_);
    if (!row) {
        price_.validEl = false;
        // Moves the kind off the best page, although the invalid record keeps every entry picture
        // hidden.
        _selectType = MenuBigShop::BOOSTER;
        return;
    }
    price_.money = JsonValue::intAt(*row, "price");
    // A missing old price is not "0": such a row opens the bonus store.
    const auto sale = row->find("price_sale");
    price_.sale = sale == row->end() ? std::string() : JsonValue::toText(*sale);
    const std::string type = JsonValue::textAt(*row, "type");
    const std::string name = JsonValue::textAt(*row, "name");
    if (type == MenuBigShop::VARAN_SALE) {
        price_.name = MenuBigShop::VARAN_SALE;
        price_.validEl = price_.buy = true;
        // The same row has two forms: the egg offer after a long time without a purchase,
        // otherwise the amulet named under "or_buy". If that is missing, the empty name makes the
        // entry invalid.
        if (Config::longTimeNotBuy) {
            price_.eggShow = true;
        } else {
            _selectType = MenuBigShop::AMULET;
            const auto orBuy = row->find("or_buy");
            takeAmulet(orBuy != row->end() && orBuy->is_object() ? JsonValue::textAt(*orBuy, "name") : "");
        }
    } else if (type == MenuBigShop::BONUS_PACK) {
        price_.buy = price_.validEl = true;
        _selectType = MenuBigShop::BONUS_PACK;
        // The pack number follows the first underscore: a name ending in "_3" gives 3. Without an
        // underscore or a readable number it is -1, which matches no picture.
        const auto cut = name.find('_');
        price_.bonus_pack =
            cut == std::string::npos ? -1 : JsonValue::toInt(nlohmann::json(name.substr(cut + 1)), -1);
    } else if (type == "amulet") {
        _selectType = MenuBigShop::AMULET;
        takeAmulet(name);
    } else if (type == "booster") {
        _selectType = MenuBigShop::BOOSTER;
        takeBooster(name);
    } else {
        _selectType = MenuBigShop::PITOMNIK;
        takePitomnik(name);
    }
    // Comes last because it needs the `buy` set by the branches above. A row without "hit" reads
    // as -1, which equals neither 1 nor 2, and an item that cannot be bought gets no badge.
    price_.hit = JsonValue::intAt(*row, "hit", -1) == nombrtForHit_ && price_.buy;
}

// ----- parts

bool ShopItem::isPicture(const std::string& name) const {
    // Compiled once and shared by all items. The whole name must match, so "BUSTER9_BODY" is not a
    // picture.
    static const std::regex pictures(
        "BUSTER[1-8]_BODY|AMULETH_(HEART|BOGATSTVO|REIGENERACII|GROMM|OBZORA|SITOSTI|VESELIYA|DOSTATOK)|"
        "ICON_FOOD[1-4]|ICON_TOY[1-4]|BONUSPACK[1-3]");
    return std::regex_match(name, pictures);
}

bool ShopItem::isEntryPicture(const std::string& name) const {
    // The egg offer has its own part, so no item picture is shown beside it.
    if (!price_.validEl || price_.eggShow) return false;
    if (_selectType == MenuBigShop::BOOSTER) return name == boosterPicture(price_.name);
    if (_selectType == MenuBigShop::AMULET) return name == GameUtils::getTovikNameAmulet(price_.name);
    if (_selectType == MenuBigShop::PITOMNIK) return name == GameUtils::getNameForPitonmik(price_.name);
    if (_selectType == MenuBigShop::BONUS_PACK)
        return name == "BONUSPACK" + std::to_string(price_.bonus_pack);
    return false;
}

void ShopItem::applyPart(const std::string& name) {
    auto holder = part(name);
    // Layouts differ in which parts they have, so any name may be passed and an absent one is
    // ignored.
    if (!holder) return;
    const bool v = price_.validEl;
    const bool b = price_.buy;
    // Bonus packs are not in this list, so they show no plus or green field.
    const bool offersItem =
        isKind(_selectType, {&MenuBigShop::BOOSTER, &MenuBigShop::AMULET, &MenuBigShop::PITOMNIK});
    // Only boosters and nursery items are owned in numbers; an amulet is either owned or not.
    const bool countsItem = isKind(_selectType, {&MenuBigShop::BOOSTER, &MenuBigShop::PITOMNIK});
    const bool amulet = _selectType == MenuBigShop::AMULET;
    auto show = [&](bool on) { holder->setVisible(on); };
    if (isPicture(name)) {
        const bool shown = isEntryPicture(name);
        show(shown);
        // All pictures share one layout, so the hidden ones also give up touches, both on the
        // holder and on the object inside it.
        holder->setTouchable(shown);
        if (auto object = holder->object()) object->setTouchable(shown);
    } else if (name == "EGG_AKCIAVARAN") {
        show(price_.eggShow);
    } else if (name == "COINS") {
        show(v && b);
        // The egg offer keeps the coin picture its layout came with.
        if (!price_.eggShow) GameUtils::setCoinsType(*dialog(), 0, name);
    } else if (name == "TEXT_3_14") {
        show(v && b);
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "", "TEXT_BUY_14",
                                   TextDialogCreater::UPDATE);
    } else if (isOneOf(name, {"BTN_PINK", "BTN_PINK_SQUARE", "BTN_PINK_BODY"})) {
        show(v && b);
    } else if (isOneOf(name, {"BUSTER_PLUS_BODY", "BUBBLE_GREEN", "BUSTER_GREEN_FIELD"})) {
        show(offersItem && v && b);
    } else if (isOneOf(name, {"BUBBLE_BLUE", "BUBBLE_BLUE3"})) {
        // An owned count of 0 hides both the bubble and its number.
        show(countsItem && v && price_.count >= 1);
    } else if (name == "TEXT_10_ADD_3") {
        show(countsItem && v && price_.count >= 1);
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "", std::to_string(price_.count),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TRUE_INDICATOR_BODY") {
        // An owned amulet swaps the pink buy button for the tick and the blue button.
        show(amulet && v && !b);
    } else if (isOneOf(name, {"BTN_BLUE_SQUARE", "BTN_BLUE_BODY"})) {
        show(amulet && v && !b);
        // The blue and grey buttons only show a state, so they take no touches.
        holder->setTouchable(false);
    } else if (isOneOf(name, {"BTN_GREY_SQUARE", "BTN_GREY_BODY"})) {
        show(countsItem && v && !b);
        holder->setTouchable(false);
    } else if (name == "TEXT_XIT" || name == "XIT_PLASHKA") {
        show(price_.hit);
    }
}

void ShopItem::onNewElementAdded(const std::string& name) {
    applyPart(name);
}

void ShopItem::refresh() {
    // Before the show has created the dialog there is nothing to style; the parts will read the
    // record as they are added.
    if (!dialog()) return;
    for (int i = 0; i < dialog()->numChildren(); ++i) {
        const std::string name = dialog()->getChildAt(i)->name();
        // Pictures are found by scanning the children, because which of them the layout holds is
        // not listed in `refreshOrder`.
        if (isPicture(name)) applyPart(name);
    }
    for (const auto& name : refreshOrder()) applyPart(name);
}

std::vector<BaseConstructor::NodePtr> ShopItem::getTextFieldForAJellyButton(const std::string& name) {
    if (name != "BTN_PINK") return {};
    // The price label is a separate part over the pink button and has to move with it.
    if (auto label = part("TEXT_3_14")) return {label};
    return {};
}

// ----- buying

void ShopItem::onTouchHeader(const std::string& name) {
    // A picture buys only when it belongs to the current entry, so a tap reported for a hidden one
    // does nothing.
    if (name == "BTN_PINK" || name == "BTN_PINK_SQUARE" || (isPicture(name) && isEntryPicture(name)))
        purchase();
}

void ShopItem::purchase() {
    if (!price_.validEl) return;
    auto record = std::make_shared<DialogData>();
    // A sale text other than "0", even an empty one, sends the player back to the best page
    // afterwards; otherwise the shop reopens on this item's kind.
    const std::string backTo = price_.sale == "0" ? _selectType : MenuBigShop::BEST;
    // The page name is captured by value, because this item may be gone by the time the dialog
    // calls back.
    record->callback = [backTo](const std::string&) {
        auto reopen = std::make_shared<DialogData>();
        reopen->typeStore = backTo;
        DisplayManager::openDialog(DisplayManager::SHOW_BIG_SHOP, reopen);
    };
    // The next dialog is opened before the shop is told to close. The record is captured by
    // reference, which holds because the lambda is used only inside this call.
    auto openAndCloseShop = [&record](const std::string& key) {
        DisplayManager::openDialog(key, record);
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CLOSE_BIG_SHOP);
    };
    // Tested before the sale, since an egg offer may carry a sale text as well and would otherwise
    // open the bonus store.
    if (price_.eggShow) {
        openAndCloseShop(DisplayManager::SHOW_LONG_TIME_NOT_BUY);
    } else if (price_.sale != "0") {
        if (!price_.buy) return;
        // The bonus store receives the row's place as text in the amulet field: place 2 is passed
        // as "2".
        record->amuletName = std::to_string(index_);
        openAndCloseShop(DisplayManager::SHOW_BONUS_STORE);
    } else if (_selectType == MenuBigShop::BOOSTER || _selectType == MenuBigShop::PITOMNIK) {
        if (!price_.buy) return;
        record->boosterName = price_.name;
        openAndCloseShop(DisplayManager::SHOW_SHOP_BOOSTER);
    } else if (_selectType == MenuBigShop::AMULET) {
        if (!price_.buy) return;
        record->amuletName = price_.name;
        openAndCloseShop(DisplayManager::SHOW_MENU_BUY_AMULET);
    }
}

void ShopItem::destructor() {
    // A repeated call stops here, so the base teardown is not run again on a destroyed item.
    if (isDestroyed()) return;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
