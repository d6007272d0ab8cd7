/*
 * Sells one row of BestShop: the constructor puts the JSON row into element_, and the layout's
 * parts are then chosen and filled from it. A touch on the buy button goes to buy(), which either
 * pays and closes or waits for a visit to the coin shop. closeDialog() is the way out that runs
 * callBack, so closing by a bare hide() would leave the opener uninformed.
 */
#include "game/gui/dialogs/MenuBonusStore.h"

#include "game/config/BestShop.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/CoinShopVisit.h"
#include "game/gui/dialogs/MenuBigShop.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/BonusPack.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/utils/SpritesUtils.h"

namespace nestora {

namespace {
const std::string kPackHead = "BONUS_PACK__";

bool isNewPrice(const std::string& name) {
    return name == "TEXT_3_11" || name == "TEXT_NEWPRICE";
}
}  // namespace

MenuBonusStore::MenuBonusStore(std::optional<std::string> index, DialogData::Callback callback)
    : BaseVexelDialog("MENU_BUY_BONUSPACK", nullptr, true, true),
      callBack(std::move(callback)),
      index_(JsonValue::toInt(nlohmann::json(index.value_or("0")))) {
    if (const nlohmann::json* row = BestShop::row(index_)) {
        element_ = *row;
        if (JsonValue::textAt(*row, "type") == MenuBigShop::VARAN_SALE) {
            // A sale row without an or_buy object leaves element_ empty, not on the sale row
            // itself. index_ keeps the number of the outer row, and that is what buyBest() gets.
            const auto orBuy = row->find("or_buy");
            element_ = orBuy != row->end() && orBuy->is_object() ? *orBuy : nlohmann::json::object();
        }
    }
}

void MenuBonusStore::start() {
    show(KEY_PAUSE);
}

bool MenuBonusStore::isPack() const {
    return JsonValue::textAt(element_, "type") == MenuBigShop::BONUS_PACK;
}

bool MenuBonusStore::elementIsEnabledToAdd(const std::string& name) {
    // Card 2 has no line of its own and passes the last test, so it is allowed in both forms: a
    // pack shows cards 1, 2 and 3, a single item shows card 2 with the two stars ending in __2.
    if (name == kPackHead + "1" || name == kPackHead + "3") return isPack();
    if (name == "SPLASH_STARS_1__2" || name == "SPLASH_STARS_2__2") return !isPack();
    if (name.rfind("SPLASH_STARS_", 0) == 0) return false;
    return name != "TEXT_AMULETH_NAME";
}

void MenuBonusStore::setLabel(const std::string& name, const std::string& text) {
    TextDialogCreater::setText(dialog().get(), dialogKey, name, "", text, TextDialogCreater::SET_THIS);
}

void MenuBonusStore::onNewElementAdded(const std::string& name) {
    auto holder = part(name);
    if (!holder) return;
    if (name.rfind(kPackHead, 0) == 0) {
        auto card = std::dynamic_pointer_cast<BonusPack>(holder->object());
        if (!card) return;
        const std::string n = name.substr(kPackHead.size());
        if (isPack()) {
            const auto data = element_.find("data");
            // The pack's items sit under text keys equal to the card's suffix, such as 3 for
            // BONUS_PACK__3; a key that is absent hands its card an empty object.
            const bool has = data != element_.end() && data->is_object() && data->contains(n);
            card->setData(has ? (*data)[n] : nlohmann::json::object());
            SpritesUtils::setTouchableRecursive(holder.get(), false);
        } else {
            card->setData(element_);
        }
    } else if (name == "MAP_INDIKATORS_ADD2") {
        auto panel = std::dynamic_pointer_cast<vexel::DisplayGroup>(holder->object());
        if (panel && panel->numChildren() > 0)
            VexelGuiEffects::instance().addDialog(this, {panel->getChildAt(0)},
                                                  VexelGuiEffects::JELLY_EFFECT);
    } else if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "bonus_store", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "TEXT_EGGS_NUM" || name == "TEXT_OLDPRICE") {
        // price_sale is only displayed, and its absence blanks the label; the money check in
        // buyIfEnough() uses price.
        const auto sale = element_.find("price_sale");
        setLabel(name, sale == element_.end() ? "" : JsonValue::toText(*sale));
    } else if (name == "TEXT_BUY_5MOVES" || name == "TEXT_BUY") {
        setLabel(name, ScreenSources::text("TEXT_BUY_5MOVES_SOCIAL"));
    } else if (isNewPrice(name)) {
        setLabel(name, std::to_string(JsonValue::intAt(element_, "price")));
    } else if (name == "TEXT_USE_BUSTER") {
        setLabel(name, ScreenSources::text("desc_" + JsonValue::textAt(element_, "name")));
    }
}

// The layout places the new price each frame; it stands to the right of that place.
void MenuBonusStore::tick() {
    BaseVexelDialog::tick();
    if (isDestroyed() || !layout()) return;
    // The place is taken from the layout's X each time and not from the label's own, so the shift
    // does not pile up: an X of 240 gives 340 on every tick.
    for (const auto& entry : layout()->frame(curFrame()))
        if (isNewPrice(entry.name))
            if (auto label = part(entry.name)) label->setX(entry.X + PRICE_SHIFT);
}

std::vector<BaseConstructor::NodePtr> MenuBonusStore::getTextFieldForAJellyButton(const std::string& name) {
    if (name != "BTN_PINK") return {};
    std::vector<NodePtr> riders;
    for (const char* rider : {"TEXT_NEWPRICE", "TEXT_BUY", "CROSS_RED", "TEXT_OLDPRICE", "COINS"})
        if (auto p = part(rider)) riders.push_back(p);
    return riders;
}

void MenuBonusStore::onTouchHeader(const std::string& name) {
    if (closing_) return;
    if (name == "BTN_PINK" || name == "BTN_PINK_BODY")
        buy();
    else if (name == "BTN_CLOSE_BODY")
        closeDialog();
}

bool MenuBonusStore::buyIfEnough() {
    // Also false when there is no user, which buy() treats like too few eggs.
    if (!Config::iam || !Config::iam->hasMoney(JsonValue::intAt(element_, "price"))) return false;
    Connection::buyBest(index_);
    closeDialog();
    return true;
}

void MenuBonusStore::buy() {
    if (buyIfEnough()) return;
    // The visit may outlast this dialog, hence the weak pointer and the closing_ test. The second
    // try calls buyIfEnough() and not buy(), so a player who is still short is not sent to the
    // coin shop again.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    CoinShopVisit::open(shared_from_this(), [weak] {
        auto self = std::dynamic_pointer_cast<MenuBonusStore>(weak.lock());
        if (self && !self->closing_) self->buyIfEnough();
    });
}

void MenuBonusStore::closeDialog() {
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    // The closing gets its own copy, because destructor() clears callBack and may run before the
    // closing is over.
    hide([cb = callBack] {
        if (cb) cb("");
    });
}

void MenuBonusStore::destructor() {
    if (isDestroyed()) return;
    callBack = nullptr;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
