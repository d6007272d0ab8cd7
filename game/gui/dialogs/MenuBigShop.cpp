/*
 * Shows shop entries on a fixed set of reusable cards: choosing a tab or scrolling only hands each
 * card a new tab and entry number through setData. Parts arrive one at a time in
 * onNewElementAdded(), which fills them and collects the cards. start() queues the dialog,
 * showed() marks it as standing and turns on the wheel, and hide() drops listeners and moves the
 * queue on. Tab touches end in setSelectType(); arrows, thumb drags and the wheel end in
 * stepDown() or stepUp(), which move active_ and refill the cards.
 */
#include "game/gui/dialogs/MenuBigShop.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/ShopItem.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/Stage.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
// The remembered tab is static, so without this reset a tab chosen in one test would still be
// selected in the next.
const vexel::TestReset resetsBigShop{vexel::ResetStage::Services, &MenuBigShop::resetForTests};

const char* const kCardHead = "SHOP_ITEM__";
// Tab buttons of the browser layout, in the order of the tabs.
const std::vector<std::string>& tabOrder() {
    // The position in this list ties parts to tabs: index 1, BOOSTER, belongs to BTN_SHOP_02 and
    // TEXT_SHOP_STORES__2. A new order here must be matched in onTouchHeader(), which pairs
    // buttons and tabs on its own.
    static const std::vector<std::string> tabs = {MenuBigShop::BEST, MenuBigShop::BOOSTER,
                                                  MenuBigShop::AMULET, MenuBigShop::PITOMNIK};
    return tabs;
}
bool isEggShopButton(const std::string& name) {
    return name == "BTN_EGGS_ADD" || name == "BTN_EGGS__1" || name == "BTN_ADD_MONEY";
}
// The name must be at least as long as the head, or substr throws. For SHOP_ITEM__7 the eleven
// characters of the head are cut and the text 7 becomes the number 7.
int numberAfterHead(const std::string& name, const std::string& head) {
    return JsonValue::toInt(nlohmann::json(name.substr(head.size())));
}
}  // namespace

MenuBigShop::MenuBigShop(std::optional<std::string> typeStore)
    : BaseVexelDialog("MENU_BIGSHOP", nullptr, true, true) {
    Log::add("MenuBigShop constructor");
    // The later assignment wins: an explicit typeStore beats the nursery default, and with neither
    // of them the tab of the previous shop stays selected.
    if (Config::isTamagotchi) _selectType = PITOMNIK;
    if (typeStore && !typeStore->empty()) _selectType = *typeStore;
    // The title, the tabs and three rows of cards stand in one column.
    keepInsideLandscapeWindow(0, LANDSCAPE_HEIGHT);
}

void MenuBigShop::start() {
    auto self = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    std::weak_ptr<BaseConstructor> weak = self;
    // The callback holds a weak reference and may run much later, so it first checks that the shop
    // still exists and has not been closed meanwhile. The close event is heard from that moment
    // on, not while the shop waits.
    WindowMonitor::addStack(self, [weak] {
        auto shop = std::dynamic_pointer_cast<MenuBigShop>(weak.lock());
        if (!shop || shop->hiding_ || shop->isDestroyed()) return;
        shop->closeHeard_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::CLOSE_BIG_SHOP, [raw = shop.get()](const GameEvent&) { raw->hide(); });
        shop->show(KEY_PAUSE, [raw = shop.get()] { raw->showed(); });
    });
    WindowMonitor::activedialog();
}

void MenuBigShop::showed() {
    if (standing_ || hiding_) return;
    standing_ = true;
    if (auto* s = stage())
        wheelHeard_ =
            s->addEventListener(vexel::EventType::MouseWheel, [this](vexel::Event& e) { onWheel(e); });
    if (auto mask = part("SUBSTATE7__MASK")) mask->setTouchable(false);
    setupScroll();
    if (Config::isTamagotchi)
        DisplayManager::addTutorial(1, 4, nullptr,
                                    std::static_pointer_cast<vexel::DisplayNode>(shared_from_this()));
}

// ----- tabs

void MenuBigShop::setSelectType(const std::string& tab) {
    if (tab == _selectType) return;
    active_ = 0;
    _selectType = tab;
    setTabButtons();
    setTabName();
    // shopItems_ is in order of arrival, so this numbering matches the card names only if the
    // cards were added as 1, 2, 3 and so on.
    for (std::size_t i = 0; i < shopItems_.size(); ++i) shopItems_[i]->setData(tab, static_cast<int>(i) + 1);
    // Forgets the old tab's count before setupScroll() asks for it; otherwise the scroll bar would
    // be judged by the wrong tab.
    _countAll = -1;
    setupScroll();
}

void MenuBigShop::setTabButtons() {
    const auto& tabs = tabOrder();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        auto holder = part("BTN_SHOP_0" + std::to_string(i + 1));
        auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
        if (clip) clip->setCurrentFrame(tabs[i] == _selectType ? 1 : 0);
    }
    if (Config::isSocialGUI) return;
    // Phones have no nursery tab button: on that tab every idle button shows and no selected one.
    for (std::size_t i = 0; i < 3; ++i) {
        const bool shown = tabs[i] == _selectType;
        if (auto pink = part("BTN_PINK__" + std::to_string(i + 1))) pink->setVisible(!shown);
        if (auto blue = part("BTN_BLUE__" + std::to_string(i + 1))) blue->setVisible(shown);
    }
}

void MenuBigShop::setTabName() {
    if (!part("TEXT_BOOSTER_NAME")) return;
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_BOOSTER_NAME", "", _selectType,
                               TextDialogCreater::UPDATE);
}

int MenuBigShop::countAll() {
    // -1 means not counted yet. PITOMNIK has no branch, so unless setCountAll() sets a count it
    // stays -1, and scrollSteps(-1) gives 0 - 3 = -3, which stepDown() takes as nowhere to go.
    if (_countAll != -1) return _countAll;
    if (_selectType == BEST)
        _countAll = Config::bestShop.is_object() || Config::bestShop.is_array()
                        ? static_cast<int>(Config::bestShop.size())
                        : 0;
    else if (_selectType == BOOSTER)
        _countAll = UserBoosters::countTypeBooster;
    else if (_selectType == AMULET)
        _countAll = UserAmuletes::getAmountAmulets();
    return _countAll;
}

// ----- scrolling

int MenuBigShop::scrollSteps(int count) {
    // Rounds up to whole rows and takes off the three rows in view: 10 entries make 4 rows and 1
    // step, 9 make 0 steps, and fewer than 7 give a negative result.
    return static_cast<int>(std::ceil(count / 3.0)) - 3;
}

void MenuBigShop::setupScroll() {
    // Also called as each slider part arrives, since a part added later would otherwise keep its
    // own visibility.
    const bool scrolls = _selectType == BEST && countAll() > MAX_ELEMENTS;
    for (const char* name : {"SLIDER1", "BLOCK_BUBBLE_BLUE2", "BTN_ARROW_BLUE", "BTN_ARROW_BLUE_LEFT"})
        if (auto p = part(name)) p->setVisible(scrolls);
    if (scrolls)
        if (auto thumb = part("BLOCK_BUBBLE_BLUE2")) thumb->setY(MIN);
}

void MenuBigShop::stepDown() {
    // Stops active_ at the last step. With 14 entries there are 2 steps, so a third call changes
    // nothing.
    if (scrollSteps(countAll()) - active_ <= 0) return;
    ++active_;
    afterStep();
}

void MenuBigShop::stepUp() {
    if (active_ <= 0) return;
    --active_;
    afterStep();
}

void MenuBigShop::afterStep() {
    auto track = part("SLIDER1");
    auto thumb = part("BLOCK_BUBBLE_BLUE2");
    const int steps = scrollSteps(countAll());
    // The division needs steps above 0. The thumb's run is the track's height less two thumb
    // heights, split evenly: a track of 500 and a thumb of 50 with 2 steps give y of -50, 150 and
    // 350.
    if (track && thumb && steps > 0)
        thumb->setY(MIN + (track->height() - 2 * thumb->height()) / steps * active_);
    for (std::size_t i = 0; i < shopItems_.size(); ++i)
        shopItems_[i]->setData(_selectType, 3 * active_ + static_cast<int>(i) + 1);
}

void MenuBigShop::onThumbTouch(const vexel::TouchEvent& event) {
    if (!spMoveCicrel) return;
    const auto touches = event.getTouches(spMoveCicrel.get(), vexel::TouchPhase::Moved);
    // Each move event of a single finger is one row, however far it went; two fingers at once are
    // ignored.
    if (touches.size() != 1) return;
    if (touches[0]->globalY > touches[0]->previousGlobalY)
        stepDown();
    else
        stepUp();
}

void MenuBigShop::onWheel(const vexel::Event& event) {
    const auto& data = event.data.data;
    const double delta =
        data->is_object() ? JsonValue::toNumber(data->value("delta", nlohmann::json(0)), 0) : 0;
    if (delta > 0)
        stepUp();
    else
        stepDown();
}

// ----- parts

void MenuBigShop::onNewElementAdded(const std::string& name) {
    auto holder = part(name);
    if (!holder) return;
    auto* box = dialog().get();
    if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(box, dialogKey, name, "TEXT_BIRDS_SHOP", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "MAP_INDIKATORS_ADD2") {
        if (holder->object())
            VexelGuiEffects::instance().addDialog(this, {holder->object()}, VexelGuiEffects::JELLY_EFFECT);
    } else if (name == "TEXT_BOOSTER_NAME") {
        setTabName();
    } else if (name == "SLIDER1" || name == "BTN_ARROW_BLUE" || name == "BTN_ARROW_BLUE_LEFT") {
        setupScroll();
    } else if (name == "BLOCK_BUBBLE_BLUE2") {
        spMoveCicrel = holder;
        holder->setTouchable(true);
        if (holder->object()) holder->object()->setTouchable(true);
        thumbHeard_ = holder->addEventListener(vexel::EventType::Touch, [this](vexel::Event& e) {
            if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) onThumbTouch(*touch);
        });
        setupScroll();
    } else if (name.rfind("TEXT_SHOP_STORES__", 0) == 0) {
        const int n = numberAfterHead(name, "TEXT_SHOP_STORES__");
        if (n >= 1 && n <= static_cast<int>(tabOrder().size()))
            TextDialogCreater::setText(box, dialogKey, name, "", tabOrder()[static_cast<size_t>(n - 1)],
                                       TextDialogCreater::UPDATE);
    } else if (name.rfind("BTN_SHOP_0", 0) == 0 || name.rfind("BTN_PINK__", 0) == 0 ||
               name.rfind("BTN_BLUE__", 0) == 0) {
        setTabButtons();
    } else if (name.find("SHOP_ITEM") != std::string::npos) {
        auto card = std::dynamic_pointer_cast<ShopItem>(holder->object());
        if (!card) return;
        shopItems_.push_back(card);
        card->setData(_selectType, numberAfterHead(name, kCardHead));
    }
}

void MenuBigShop::tick() {
    BaseVexelDialog::tick();
    // Until the opening ends the thumb is put back at its top place after each base tick; once
    // standing_ is set, setupScroll() and afterStep() decide its y.
    if (isDestroyed() || standing_) return;
    if (auto thumb = part("BLOCK_BUBBLE_BLUE2")) thumb->setY(MIN);
}

void MenuBigShop::animationBtn(vexel::DisplayNode& object) {
    if (object.name().find("BTN") != std::string::npos) BaseVexelDialog::animationBtn(object);
}

std::vector<BaseConstructor::NodePtr> MenuBigShop::getTextFieldForAJellyButton(const std::string& name) {
    if (name.rfind("BTN_SHOP_0", 0) != 0) return {};
    if (auto label = part("TEXT_SHOP_STORES__" + name.substr(name.size() - 1))) return {label};
    return {};
}

void MenuBigShop::onTouchHeader(const std::string& name) {
    if (isEggShopButton(name)) {
        DisplayManager::openDialog(DisplayManager::SHOW_BUY_COINS_GOLD, std::make_shared<DialogData>());
    } else if (name == "BTN_PINK__1" || name == "BTN_SHOP_01") {
        setSelectType(BEST);
    } else if (name == "BTN_PINK__2" || name == "BTN_SHOP_02") {
        setSelectType(BOOSTER);
    } else if (name == "BTN_PINK__3" || name == "BTN_SHOP_03") {
        setSelectType(AMULET);
    } else if (name == "BTN_SHOP_04") {
        setSelectType(PITOMNIK);
    } else if (name == "BTN_CLOSE_BODY") {
        hide();
    } else if (name == "BTN_ARROW_BLUE") {
        stepDown();
    } else if (name == "BTN_ARROW_BLUE_LEFT") {
        stepUp();
    }
}

MenuBigShop::NodePtr MenuBigShop::returnShopItemByNumber(int n) const {
    if (n > MAX_ELEMENTS || n < 0) n = 1;
    return part(kCardHead + std::to_string(n));
}

// ----- closing

void MenuBigShop::stopListening() {
    wheelHeard_.reset();
    closeHeard_.reset();
}

void MenuBigShop::hide(Callback onCompleted) {
    // removeStack() is not told which dialog it is for, so this guard holds it to one call per
    // shop. The queue moves on at once here, without waiting for the closing animation.
    if (hiding_ || isDestroyed()) return;
    hiding_ = true;
    stopListening();
    BaseVexelDialog::hide(std::move(onCompleted));
    WindowMonitor::removeStack();
    WindowMonitor::activedialog();
}

void MenuBigShop::destructor() {
    if (isDestroyed()) return;
    stopListening();
    thumbHeard_.reset();
    shopItems_.clear();
    spMoveCicrel.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
