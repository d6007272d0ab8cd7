/*
 * Runs a carousel of amulet cards and the buying of the one in front. The callback of the opening
 * show records the cards' resting places as slots; from then on a single fractional position,
 * changed by drags, arrows and tweens, places the cards between two slots. Each new layout makes
 * the largest card current, which refreshes the texts and the buy or owned parts and tells the
 * listener. Buying goes on at once or after a visit to the coin shop, and hiding freezes the cards
 * where they stand while the closing plays.
 */
#include "game/gui/dialogs/amulethPanel/BaseAmulethPanel.h"

#include <algorithm>
#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/buttons/BtnShopAmulet.h"
#include "game/gui/dialogs/CoinShopVisit.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/utils/Log.h"
#include "game/utils/SpritesUtils.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

namespace {
const std::string kCardHead = "BTN_SHOP_AMULETS__";

// Wipes out rounding noise, so 1.99996 and 2.00004 both read as 2 and a card at rest uses one
// slot.
double round4(double v) {
    return std::round(v * 10000) / 10000;
}

bool isBuyButton(const std::string& name) {
    return name == "BTN_PINK" || name == "BTN_PINK_2";
}
bool isBuyPart(const std::string& name) {
    return isBuyButton(name) || name == "TEXT_BUY_1" || name == "COINS" || name == "EGG_GOLD_4";
}
bool isOwnedPart(const std::string& name) {
    return name == "TEXT_BUYED" || name == "BTN_BLUE" || name == "BTN_GREY2";
}
}  // namespace

const std::array<std::string, 5> BaseAmulethPanel::amuleths = {"life", "prosperity", "regeneration",
                                                               "visibility", "strengthening"};
const std::array<double, 6> BaseAmulethPanel::alphas = {0.6, 0.8, 1, 0.8, 0.6, 0};

BaseAmulethPanel::BaseAmulethPanel()
    : BaseVexelDialog("AMULETH_PANEL", nullptr, false, false, GuiPosition::REAL, GuiPosition::REAL),
      _currentItem(amuleths[POS_CENTER]) {
    show(KEY_PAUSE, [this] { showed(); });
}

// ----- cards

std::shared_ptr<PartContainer> BaseAmulethPanel::card(int n) const {
    return part(kCardHead + std::to_string(n));
}

// The amulet of card n: none for the empty card, "life" for a card without an amulet button.
std::optional<std::string> BaseAmulethPanel::amuletOfCard(int n) const {
    auto holder = card(n);
    auto button = holder ? std::dynamic_pointer_cast<BtnShopAmulet>(holder->object()) : nullptr;
    if (!button) return std::string(amuleths[0]);
    return button->amulethName;
}

void BaseAmulethPanel::onNewElementAdded(const std::string& name) {
    auto holder = part(name);
    if (!holder) return;
    if (name.rfind(kCardHead, 0) == 0) {
        const int n = JsonValue::toInt(nlohmann::json(name.substr(kCardHead.size())));
        if (n < 1 || n > POS_NUM) return;
        holder->setTouchable(true);
        holder->setAlpha(alphas[static_cast<size_t>(n - 1)]);
        cardTouches_.push_back(holder->addEventListener(vexel::EventType::Touch, [this, n](vexel::Event& e) {
            if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) onCardTouch(n, *touch);
        }));
        if (auto button = std::dynamic_pointer_cast<BtnShopAmulet>(holder->object())) {
            // Cards 1 to 5 take the names in order; a later card keeps the name its button came
            // with, if any.
            if (n <= static_cast<int>(amuleths.size()))
                button->amulethName = amuleths[static_cast<size_t>(n - 1)];
            button->updateIcon();
            button->updateIndicatorIcon();
        }
        // The whole card takes the finger: the button's own pictures are not touchable.
        SpritesUtils::setTouchableRecursive(holder.get(), true);
    } else if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "TEXT_BIRDS_SHOP", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "TEXT_3_ADD_2" || name == "TEXT_BUSTER_NAME" || name == "TEXT_USE_BLOCKS") {
        refreshTexts();
    } else if (isBuyPart(name) || isOwnedPart(name)) {
        refreshStates();
    }
}

bool BaseAmulethPanel::exceptionNamElements(const std::string& name) {
    return isBuyButton(name) || BaseVexelDialog::exceptionNamElements(name);
}

// ----- the ring

void BaseAmulethPanel::showed() {
    // A second run would record places the ring has since moved.
    if (slotsRecorded_) return;
    slotsRecorded_ = true;
    _clickEnabled = true;
    for (int k = 1; k <= POS_NUM; ++k) {
        auto holder = card(k);
        if (!holder) continue;
        const double scale = holder->scaleX();
        // The scale doubles as the opacity: a card resting at scale 0.8 gets alpha 0.8.
        _arrPos[static_cast<size_t>(k)] = {round4(holder->x()), round4(holder->y()), scale, scale};
    }
    // Invisible here and in entry 0 below, so a card can jump between the two ends of the ring
    // unseen.
    _arrPos[static_cast<size_t>(POS_MAX + 1)].alpha = 0;
    for (int k = 1; k <= POS_NUM; ++k) {
        auto holder = card(k);
        if (!holder) continue;
        const Slot& s = _arrPos[static_cast<size_t>(k)];
        holder->setX(s.x);
        holder->setY(s.y);
        holder->setScaleX(s.scale);
        holder->setScaleY(s.scale);
        holder->setAlpha(s.alpha);
    }
    const Slot& first = _arrPos[1];
    const Slot& fifth = _arrPos[5];
    const Slot& sixth = _arrPos[6];
    // One step before the first slot, by the same stride as from the fifth to the sixth: with x
    // values 100, 400 and 480 for the first, fifth and sixth, entry 0 lies at 100 - 80 = 20.
    _arrPos[0] = {first.x - (sixth.x - fifth.x), first.y - (sixth.y - fifth.y), 0.4, 0};
}

// _caruselPosition itself is not limited and may grow by whole turns; only the place derived from
// it is brought back between POS_MIN and POS_MAX, both ends included.
double BaseAmulethPanel::wrap(double q) {
    while (q > POS_MAX) q -= POS_NUM;
    while (q < POS_MIN) q += POS_NUM;
    return q;
}

double BaseAmulethPanel::nearestIntValue(double p, int mode) {
    if (mode == 1) return std::ceil(p);
    if (mode == -1) return std::floor(p);
    return std::round(p);  // half away from zero
}

void BaseAmulethPanel::setCaruselPosition(double p) {
    _caruselPosition = p;
    layoutRing();
}

void BaseAmulethPanel::layoutRing() {
    if (!slotsRecorded_ || !dialog()) return;
    std::vector<std::pair<double, int>> byScale;
    for (int i = 0; i < POS_NUM; ++i) {
        auto holder = card(i + 1);
        if (!holder) continue;
        // Card i + 1 sits i places on from the carousel position: at 0.25 the third card comes to
        // 2.25 and, if no wrap applies, lies a quarter of the way from slot 2 to slot 3.
        const double q = round4(wrap(_caruselPosition + i));
        // floor keeps f from 0 up to 1 for negative places too: -0.25 gives -1 and 0.75.
        const double whole = std::floor(q);
        const double f = q - whole;
        const Slot& a = slot(static_cast<int>(whole));
        // At a whole place the next slot is not looked up, so the last slot needs no neighbour.
        const Slot& b = f > 0 ? slot(static_cast<int>(whole) + 1) : a;
        const double scale = a.scale * (1 - f) + b.scale * f;
        holder->setX(a.x * (1 - f) + b.x * f);
        holder->setY(a.y * (1 - f) + b.y * f);
        holder->setScaleX(scale);
        holder->setScaleY(scale);
        holder->setAlpha(a.alpha * (1 - f) + b.alpha * f);
        byScale.emplace_back(scale, i + 1);
    }
    // Smallest first, and each card in turn is moved to the top of the drawing order, so the
    // largest ends up in front; equal scales keep card order.
    std::stable_sort(byScale.begin(), byScale.end(),
                     [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& [scale, n] : byScale) {
        auto holder = card(n);
        dialog()->setChildIndex(holder.get(), static_cast<int>(dialog()->numChildren()) - 1);
    }
    if (byScale.empty()) return;
    // Runs on every layout, so the listener is called even when the front amulet has not changed.
    setCurrentItem(amuletOfCard(byScale.back().second).value_or(""));
}

void BaseAmulethPanel::setCurrentItem(const std::string& amulet) {
    _currentItem = amulet;
    refreshTexts();
    refreshStates();
    if (onCurrentItemSeted) onCurrentItemSeted();
}

void BaseAmulethPanel::refreshTexts() {
    auto* box = dialog().get();
    if (!box) return;
    const bool empty = _currentItem.empty();
    const std::string name = empty ? "" : ScreenSources::text("name_" + _currentItem);
    const std::string desc = empty ? "" : ScreenSources::text("desc_" + _currentItem);
    TextDialogCreater::setText(box, dialogKey, "TEXT_BUSTER_NAME", "", name, TextDialogCreater::SET_THIS);
    TextDialogCreater::setText(box, dialogKey, "TEXT_USE_BLOCKS", "", desc, TextDialogCreater::SET_THIS);
    auto price = part("TEXT_3_ADD_2");
    if (!price) return;
    const bool owned = !empty && UserAmuletes::isHasAmulet(_currentItem);
    price->setVisible(!empty && !owned);
    if (empty || owned) return;
    // The price lookup can throw; the error is logged and the rest of the panel goes on working.
    try {
        const auto eggs = static_cast<int64_t>(UserAmuletes::getPriceAmulByName(_currentItem));
        TextDialogCreater::setText(box, dialogKey, "TEXT_3_ADD_2", "", std::to_string(eggs),
                                   TextDialogCreater::SET_THIS);
    } catch (const std::exception& error) {
        Log::add("[BaseAmulethPanel] no price:", error.what());
    }
}

// The buy state shows while the front amulet is not owned, the owned state while it is; with
// the empty card in front neither shows.
void BaseAmulethPanel::refreshStates() {
    const bool empty = _currentItem.empty();
    const bool owned = !empty && UserAmuletes::isHasAmulet(_currentItem);
    for (const char* name : {"TEXT_BUYED", "BTN_BLUE", "BTN_GREY2"})
        if (auto p = part(name)) {
            p->setVisible(owned);
            p->setTouchable(false);
        }
    for (const char* name : {"BTN_PINK", "BTN_PINK_2", "TEXT_BUY_1", "COINS", "EGG_GOLD_4"})
        if (auto p = part(name)) {
            p->setVisible(!empty && !owned);
            if (isBuyButton(name)) p->setTouchable(!empty && !owned);
        }
}

// ----- tweens

void BaseAmulethPanel::tweenTo(double target, double seconds, vexel::Transition transition) {
    // Two tweens must not drive one position. No snap, since the new tween starts from wherever
    // the ring stands, often between slots.
    stopTweening(false);
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    auto tween = vexel::Tween::create(weak, seconds * 1000, transition);
    // These lambdas hold a bare `this`, which is why the destructor takes the tween out of the
    // Animator.
    tween->animate([this] { return _caruselPosition; }, [this](double p) { setCaruselPosition(p); }, target);
    _tweenCarusel = tween;
    vexel::Animator::shared().add(tween);
}

void BaseAmulethPanel::stopTweening(bool snap) {
    if (_tweenCarusel) {
        vexel::Animator::shared().remove(_tweenCarusel.get());
        _tweenCarusel.reset();
    }
    // Done after the tween is gone, or it would carry the ring off the whole position again.
    if (snap) setCaruselPosition(nearestIntValue(_caruselPosition, 0));
}

// ----- touches

void BaseAmulethPanel::onCardTouch(int n, const vexel::TouchEvent& event) {
    if (!_clickEnabled) return;
    auto holder = card(n);
    const vexel::Touch* touch = holder ? event.getTouch(holder.get()) : nullptr;
    if (!touch) return;
    if (touch->phase == vexel::TouchPhase::Began) {
        stopTweening(false);
        buttonsWasMoved = false;
    } else if (touch->phase == vexel::TouchPhase::Moved) {
        const double dx = touch->getMovement(this).x;
        dragMoveTime = touch->timestamp;
        // The last movement in whole units decides the flick's direction on release; a part below
        // 1 counts as 0, which is treated as forward.
        dragMoveLasfDiff = static_cast<int>(std::trunc(dx));
        buttonsWasMoved = true;
        setCaruselPosition(_caruselPosition + DRAG_MOVE_FACTOR * dx);
    } else if (touch->phase == vexel::TouchPhase::Ended) {
        const double p = _caruselPosition;
        // In this mode a tap announces the touched card's amulet, which need not be the front one.
        if (buyAmuletDialogOnClick && !buttonsWasMoved) {
            // The empty card names no amulet, so its tap announces nothing.
            if (auto amulet = amuletOfCard(n); amulet && !amulet->empty())
                dispatchEventWith(EngineEvents::BUY_AMULET, false,
                                  vexel::Payload(nlohmann::json{{"name", *amulet}}));
            return;
        }
        // Released soon after the last movement, the ring runs on to a whole place. From 1.3 with
        // a positive movement and extra 2 it goes to ceil(3.3) = 4, taking 2.7 times DEFAULT_TIME;
        // with a negative movement and extra 0 it goes to 1.
        if (buttonsWasMoved && touch->timestamp - dragMoveTime < MAX_DRAG_WAIT_TIME) {
            const int d = dragMoveLasfDiff >= 0 ? 1 : -1;
            const double extra = std::trunc(dragMoveLasfDiff * DRAG_INERTION_FACTOR);
            const double target = d > 0 ? std::ceil(p + extra) : std::floor(p + extra);
            if (target != p)
                tweenTo(target, DEFAULT_TIME * std::abs(target - p), vexel::Transition::EaseOutQuad);
            return;
        }
        const double target = nearestIntValue(p, 0);
        if (target != p)
            tweenTo(target, DEFAULT_TIME * std::abs(target - p), vexel::Transition::EaseInOutQuad);
    }
}

void BaseAmulethPanel::onTouchHeader(const std::string& name) {
    if (isBuyButton(name)) {
        buyAmulet();
        return;
    }
    if (!_clickEnabled) return;
    // From rest at 2 the arrows lead to 1 or 3. Pressed in mid-turn at 1.4 they lead to 0 or 3, a
    // full place beyond the neighbouring whole one.
    if (name == "BTN_ARROW_BLUE" || name == "BTN_ARROW_BLUE_2__2")
        tweenTo(std::floor(_caruselPosition) - 1, DEFAULT_TIME, vexel::Transition::EaseInOutQuad);
    else if (name == "BTN_ARROW_BLUE_LEFT" || name == "BTN_ARROW_BLUE_LEFT_2")
        tweenTo(std::ceil(_caruselPosition) + 1, DEFAULT_TIME, vexel::Transition::EaseInOutQuad);
}

// ----- buying

void BaseAmulethPanel::buyAmulet() {
    if (_currentItem.empty() || !Config::iam) return;
    double price = 0;
    try {
        price = UserAmuletes::getPriceAmulByName(_currentItem);
    } catch (const std::exception& error) {
        Log::add("[BaseAmulethPanel.buyAmulet]", error.what());
        return;
    }
    if (Config::iam->hasMoney(static_cast<int32_t>(price))) {
        buyNow(_currentItem);
        return;
    }
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    CoinShopVisit::open(shared_from_this(), [weak] {
        if (auto self = std::dynamic_pointer_cast<BaseAmulethPanel>(weak.lock())) self->validBuyAmulet();
    });
}

void BaseAmulethPanel::validBuyAmulet() {
    if (_currentItem.empty() || !Config::iam) return;
    // Money is checked again because the visit may end without enough coins; this time the shop is
    // not reopened. The amulet is whichever stands in front now.
    try {
        if (Config::iam->hasMoney(static_cast<int32_t>(UserAmuletes::getPriceAmulByName(_currentItem))))
            buyNow(_currentItem);
    } catch (const std::exception& error) {
        Log::add("[BaseAmulethPanel.validBuyAmulet]", error.what());
    }
}

void BaseAmulethPanel::buyNow(const std::string& amulet) {
    // Both callers pass _currentItem by reference and the steps below can assign it, so `amulet`
    // is to be read here, not later.
    Connection::buyAmulet(amulet, 0, strBuyFrom);
    if (onAmuletBougth) onAmuletBougth();
    layoutRing();
    for (int k = 1; k <= static_cast<int>(amuleths.size()); ++k) {
        auto holder = card(k);
        if (auto button = holder ? std::dynamic_pointer_cast<BtnShopAmulet>(holder->object()) : nullptr)
            button->updateIndicatorIcon();
    }
}

// ----- hiding

void BaseAmulethPanel::hide(Callback callback) {
    // Snapped before the snapshot, so the cards freeze on whole slots rather than in mid-turn.
    stopTweening(true);
    _clickEnabled = false;
    std::vector<Slot> snapshot;
    for (int k = 1; k <= POS_NUM; ++k) {
        auto holder = card(k);
        // A missing card still takes an entry, since tick finds entry k - 1 by card number. The y
        // of 0 is not applied.
        snapshot.push_back(holder ? Slot{round4(holder->x()), 0, holder->scaleX(), holder->alpha()} : Slot{});
    }
    arrSpItemsPositions = snapshot;
    BaseVexelDialog::hide(std::move(callback));
}

void BaseAmulethPanel::tick() {
    BaseVexelDialog::tick();
    // The base tick may end the closing and destroy the panel.
    if (isDestroyed() || !arrSpItemsPositions) return;
    for (int k = 1; k <= POS_NUM; ++k) {
        auto holder = card(k);
        if (!holder) continue;
        const Slot& s = (*arrSpItemsPositions)[static_cast<size_t>(k - 1)];
        // Written after the base tick, so the frozen values win over those the closing clip sets;
        // y is left to the clip.
        holder->setX(s.x);
        holder->setScaleX(s.scale);
        holder->setScaleY(s.scale);
        holder->setAlpha(s.alpha);
    }
}

void BaseAmulethPanel::destructor() {
    if (isDestroyed()) return;
    // No snap here: it would lay out the ring and call onCurrentItemSeted during teardown.
    stopTweening(false);
    cardTouches_.clear();
    onCurrentItemSeted = nullptr;
    onAmuletBougth = nullptr;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
