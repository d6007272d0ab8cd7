/*
 * Sells one booster, with the choice of an offer arriving as an event on the global bus.
 * BUY_BOOSTER leads to onBuyBooster() and then purchase(), at once or after a coin shop visit;
 * FREE_BOOSTE_IN_FREND leads to onFreeBooster(). Both paths hide the dialog and, inside a level,
 * arm the booster and let the field go on. Closing without a purchase takes closeDialog() instead,
 * which restarts the field and may bring back the out-of-combinations dialog. The constructor
 * already listens and stops the field, before start() shows anything.
 */
#include "game/gui/dialogs/MenuBuyBooster.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/UserBoosters.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/FreeBoster.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/buttons/BaseBtnBooster.h"
#include "game/gui/dialogs/CoinShopVisit.h"
#include "game/gui/dialogs/MenuOutOfCombinations.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/boosterPanel/BonusBooster.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {
const char* const kOffers[] = {"BONUS_BOOSTERS__1", "BONUS_BOOSTERS__2", "BONUS_BOOSTERS__3"};
constexpr double kRideAbovePanel = 10;

void stopField() {
    if (!Config::isIngame) return;
    if (auto field = Field::instance()) field->stop();
}
}  // namespace

MenuBuyBooster::MenuBuyBooster(std::optional<std::string> boosterName, DialogData::Callback callback, bool,
                               std::optional<std::string> reason, std::optional<std::string> kind)
    : BaseVexelDialog("MENU_BUY_BUSTER2", nullptr, true, true),
      _boosterName(boosterName.value_or("")),
      callBack(std::move(callback)),
      from(std::move(reason)) {
    if (kind && !kind->empty()) typeStore = *kind;
    keepInsideLandscapeWindow(0, LANDSCAPE_HEIGHT);
    // Before anything is registered: an unknown booster throws here.
    _boosterId = std::to_string(UserBoosters::getBoosterIdByName(_boosterName));
    _title = ScreenSources::text("name_" + _boosterName);
    listen();
    // Read before start(), because the description text and the first offer depend on it when
    // their parts arrive.
    freeBooster = FreeBoster::getInstanse().isFreeBosoter(_boosterName);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_SHOP_BOOSTER);
    stopField();
}

void MenuBuyBooster::listen() {
    // The handlers hold a bare this, so the subscriptions in heard_ must be gone before the dialog
    // is; hide() and destructor() both clear them.
    auto& bus = VexelGlobalEventDispatcher::instance();
    heard_.push_back(bus.addEventListener(EngineEvents::BUY_BOOSTER,
                                          [this](const GameEvent& e) { onBuyBooster(e.data); }));
    heard_.push_back(bus.addEventListener(EngineEvents::FREE_BOOSTE_IN_FREND, [this](const GameEvent& e) {
        onFreeBooster(JsonValue::textAt(*e.data.data, "boosterId"));
    }));
    heard_.push_back(
        bus.addEventListener(EngineEvents::LOOSE_GAME_END, [this](const GameEvent&) { hide(); }));
    heard_.push_back(bus.addEventListener(EngineEvents::DIALOG_SHOW, [this](const GameEvent& e) {
        const std::string key = JsonValue::textAt(*e.data.data, "dialogKey");
        // The dialog's own key and MENU_ADD_COINS are let through. Another dialog closes this one
        // by hide() and not closeDialog(), so the field is not restarted and the
        // out-of-combinations dialog is not reopened.
        if (key != dialogKey && key != "MENU_ADD_COINS") hide();
    }));
}

void MenuBuyBooster::start() {
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    show(KEY_PAUSE, [weak] {
        auto self = std::dynamic_pointer_cast<MenuBuyBooster>(weak.lock());
        if (self && self->typeStore == EAT && Config::isTamagotchi)
            DisplayManager::addTutorial(1, 5, nullptr, self);
    });
}

std::string MenuBuyBooster::titleKey() const {
    if (typeStore == EAT) return "TEXT_BUY_THIS_EAT";
    if (typeStore == TOY) return "TEXT_BUY_THIS_TOY";
    return "TEXT_BUY_THIS_AMULETH";
}

bool MenuBuyBooster::exceptionNamElements(const std::string& partName) {
    return partName == "BTN_PINK" || partName == "BTN_PINK_2" ||
           BaseVexelDialog::exceptionNamElements(partName);
}

void MenuBuyBooster::onNewElementAdded(const std::string& name) {
    auto* box = dialog().get();
    // The holder may be null here. The text branches go by name alone, while each branch that uses
    // the part's object tests holder first.
    auto holder = part(name);
    if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(box, dialogKey, name, titleKey(), "", TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "TEXT_BUY_THIS_AMULETH") {
        TextDialogCreater::setText(box, dialogKey, name, "", name, TextDialogCreater::SET_THIS_AS);
    } else if (name == "TEXT_AMULETH_NAME") {
        TextDialogCreater::setText(box, dialogKey, name, "", ScreenSources::textWith(name, _title),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_USE_BUSTER") {
        const std::string text = freeBooster ? ScreenSources::text("add_freend_target")
                                             : ScreenSources::text("desc_" + _boosterName);
        TextDialogCreater::setText(box, dialogKey, name, "", text, TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_10_ADD_3") {
        const std::string count = "x" + std::to_string(UserBoosters::getCountBoosterInfoById(_boosterId));
        TextDialogCreater::setText(box, dialogKey, name, "", ScreenSources::textWith(name, count),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_3_14") {
        TextDialogCreater::setText(box, dialogKey, name, "",
                                   std::to_string(UserBoosters::getPriceBoosterById(_boosterId)),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "BTN_SHOP_BUSTER" && holder) {
        if (auto button = std::dynamic_pointer_cast<BaseBtnBooster>(holder->object()))
            button->setBoosterName(_boosterName);
    } else if (name == "MAP_INDIKATORS_ADD2" && holder && holder->object()) {
        VexelGuiEffects::instance().addDialog(this, {holder->object()}, VexelGuiEffects::JELLY_EFFECT);
    } else if (name.rfind("BONUS_BOOSTERS__", 0) == 0 && holder) {
        auto offer = std::dynamic_pointer_cast<BonusBooster>(holder->object());
        if (!offer) return;
        // The last character is the offer's number: BONUS_BOOSTERS__2 asks for sale 2 of this
        // booster. Only offer 1 can be marked free.
        const int32_t n = JsonValue::toInt(nlohmann::json(name.substr(name.size() - 1)));
        offer->setDataBonusBooster(UserBoosters::getSaleBoosterById(_boosterId, n), _boosterId, n);
        if (n == 1 && freeBooster) offer->free = true;
    }
}

void MenuBuyBooster::tick() {
    BaseVexelDialog::tick();
    if (!isDestroyed()) rideOffers();
}

// The offers and their stars follow the blue panel's slide, in and out.
void MenuBuyBooster::rideOffers() {
    auto panel = part("POPUP_BLUE");
    if (!panel) return;
    // The y is taken from the panel afresh on each tick: a panel at 320 puts the offers and the
    // stars at 310.
    const double y = panel->y() - kRideAbovePanel;
    for (const char* name : kOffers)
        if (auto offer = part(name)) offer->setY(y);
    if (auto stars = part("SPLASH_STARS_1")) stars->setY(y);
}

void MenuBuyBooster::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_CLOSE_BODY" || partName == "BTN_BLUE_4") closeDialog();
}

void MenuBuyBooster::onBuyBooster(const vexel::Payload& payload) {
    const auto* offer = payload.ref<DataBooster>("dataBooster");
    if (!offer || !payload.data->contains("buy")) return;  // the carousel's {type} form is the start dialog's
    // A copy is kept because the coin shop's callback may run after this payload is gone.
    dataBooster = *offer;
    // The sender's buy flag decides: true buys at once, false goes by the coin shop and checks the
    // money on return.
    if (JsonValue::truthy((*payload.data)["buy"])) {
        purchase();
        return;
    }
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    CoinShopVisit::open(shared_from_this(), [weak] {
        auto self = std::dynamic_pointer_cast<MenuBuyBooster>(weak.lock());
        // Nothing happens if the dialog was closed during the visit, or if the money still falls
        // short; in the second case the player stays in this dialog.
        if (!self || self->typeShow == HIDE || !self->dataBooster) return;
        if (Config::iam && Config::iam->hasMoney(self->dataBooster->price)) self->purchase();
    });
}

void MenuBuyBooster::purchase() {
    if (!dataBooster) return;
    // Keeps the dialog alive to the end of the function: armInLevel() still reads _boosterName
    // after hide() and the event's listeners have run.
    auto pin = shared_from_this();
    const DataBooster bought = *dataBooster;
    Log::add("Buying booster", bought.name);
    Connection::buyBooster(bought, from.value_or(""));
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::CHANGE_BOOSTER_COUNT, true,
        vexel::Payload(nlohmann::json{{"type", bought.name}, {"count", bought.cout}}));
    // Cleared so that outOfCombinationsReturn() has nothing to reopen once a booster has been
    // bought.
    MenuOutOfCombinations::savedDialogData.reset();
    hide();
    armInLevel();
}

void MenuBuyBooster::onFreeBooster(const std::string& boosterId) {
    auto pin = shared_from_this();
    FreeBoster::getInstanse().addBooster(boosterId);
    MenuOutOfCombinations::savedDialogData.reset();
    hide();
    armInLevel();
}

void MenuBuyBooster::armInLevel() {
    if (!Config::isIngame || Config::gameIsOver) return;
    // The booster is set first, so that it is already in place when the field goes on. Outside a
    // level, or once the game is over, neither step is taken.
    BoosterManager::setSavedBooster(_boosterName);
    if (auto field = Field::instance()) field->continueOutCombinations();
}

void MenuBuyBooster::outOfCombinationsReturn() {
    if (!Config::isIngame || !MenuOutOfCombinations::savedDialogData) return;
    // closeDialog() starts the field while the closing still plays, so it is stopped again here
    // before the out-of-combinations dialog opens.
    stopField();
    DisplayManager::openDialog(DisplayManager::SHOW_OUT_OF_COMBINATIONS,
                               MenuOutOfCombinations::savedDialogData);
}

void MenuBuyBooster::closeDialog() {
    if (typeShow == HIDE || isDestroyed()) return;
    hide([] { outOfCombinationsReturn(); });
    if (Config::isIngame)
        if (auto field = Field::instance()) field->start();
}

void MenuBuyBooster::hide(Callback onCompleted) {
    if (typeShow == HIDE) return;
    // Dropped first, so that no event can start a purchase or another hide() during the closing.
    heard_.clear();
    // A destroyed dialog has nothing left to animate, but the callback and the queue step still
    // have to happen, or the next dialog would keep waiting.
    if (isDestroyed()) {
        if (onCompleted) onCompleted();
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
        return;
    }
    // onCompleted may reopen the out-of-combinations dialog, then the opener is told, except in
    // Tamagotchi mode, and the queue moves last. opener is a copy, as destructor() clears
    // callBack.
    BaseVexelDialog::hide([onCompleted = std::move(onCompleted), opener = callBack] {
        if (onCompleted) onCompleted();
        if (opener && !Config::isTamagotchi) opener("");
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
    });
}

void MenuBuyBooster::destructor() {
    if (isDestroyed()) return;
    heard_.clear();
    dataBooster.reset();
    callBack = nullptr;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
