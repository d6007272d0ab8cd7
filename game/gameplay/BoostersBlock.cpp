/*
 * Builds a strip of booster buttons inside a clipped container and moves it in two stages: a short
 * scroll, then a slower snap to a fixed stop. Drags and arrow taps both end in `scrollBy`, whose
 * tween calls `onScrollEnd`; that picks a stop with `snapStop` and hands it to `snapTo`. The
 * layout, row or column, is chosen once in the constructor and decides which axis, limits and
 * stops are used. `remove` ends the tweens and subscriptions and takes the strip apart, either
 * when called or when the strip leaves the stage.
 */
#include "game/gameplay/BoostersBlock.h"

#include <algorithm>
#include <cmath>

#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/mobile/Config.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

// The place in this list becomes the button's number, so "booster0" is the pick and "booster6" the
// step cancel. It also sets the order along the strip.
const std::array<std::string, 8> BoostersBlock::boosterOrder = {"pick", "ball",   "petard",     "nippers",
                                                                "key",  "spring", "stepCancel", "rainbow"};

namespace {
// The first buttons whose count marks a landscape snap may cover.
constexpr int COVERED_BUTTONS = 3;
constexpr double ARROW_PRESS_MS = 50;
constexpr double ARROW_PRESSED = 0.8;

// Stage width against the design width: 1536 over 768 gives 2. While the stage has no width yet it
// gives 1, so the gaps do not collapse to 0.
double screenUnit() {
    const double design = Config::isSocialGUI ? 650 : 768;
    return Config::stageWidth > 0 ? Config::stageWidth / design : 1;
}

bool levelLoaded() {
    return static_cast<bool>(Field::instance());
}
}  // namespace

BoostersBlock::BoostersBlock(double spacing, Axis axis) {
    setName(NAME);
    // A column needs all three: the axis left to the screen, a landscape screen and a loaded
    // level.
    portrait_ = axis == Axis::Row || Config::isPortrait || !levelLoaded();
    // Without a user, or with no usable record, `levelRecord_` stays null and `isBoosterAvailable`
    // answers false for every type.
    if (Config::iam) {
        auto record = Userlevels::getLevelInfo(Config::iam->lastLocaton(), Config::iam->lastLevl());
        if (record && record->is_object()) levelRecord_ = *record;
    }
    const bool inLevel = levelLoaded();
    for (const auto& type : boosterOrder) {
        BoosterItem item{type, nullptr, nullptr};
        // Outside a level the handler stays empty, as there is no field for a booster to work on.
        if (inLevel) item.touch = [](const std::string& t) { BoosterManager::onBoosterTouch(t); };
        items_.push_back(std::move(item));
        if (isBoosterAvailable(type)) active_.push_back(type);
    }
    initBooster(spacing);
    touches_ = addEventListener(vexel::EventType::Touch, [this](vexel::Event& e) {
        if (auto* te = dynamic_cast<vexel::TouchEvent*>(&e)) onTouch(*te);
    });
    removed_ = addEventListener(vexel::EventType::RemovedFromStage, [this](vexel::Event& e) {
        // Only the strip's own removal counts; an event whose target is some other node must not
        // take the strip down.
        if (e.target() == this) remove();
    });
}

BoostersBlock::~BoostersBlock() = default;

bool BoostersBlock::isBoosterAvailable(const std::string& type) const {
    if (!levelRecord_.is_object()) return false;
    const auto list = levelRecord_.find("boosters");
    if (list == levelRecord_.end() || !list->is_array()) return false;
    // Entries that are not strings simply do not match; they raise no error.
    return std::any_of(list->begin(), list->end(), [&](const nlohmann::json& b) { return b == type; });
}

double BoostersBlock::buttonHeight() const {
    // A row keeps the buttons' full height as its step, also in a landscape level.
    if (portrait_ || buttons_.empty()) return BoosterButton::HEIGHT;
    return buttons_.front()->buttonHeight();
}

// Lays the buttons out one after another, then sizes the clip window from the resulting step. A
// spacing of 0 or less means that the step follows the buttons' own height.
void BoostersBlock::initBooster(double spacing) {
    scroll_ = std::make_shared<vexel::DisplayGroup>();
    mask_ = std::make_shared<vexel::DisplayGroup>();
    mask_->setName("mask");
    const double s = screenUnit();
    double p = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const bool active = std::find(active_.begin(), active_.end(), items_[i].type) != active_.end();
        auto button = std::make_shared<BoosterButton>(items_[i], active);
        button->setName("booster" + std::to_string(i));
        if (portrait_)
            button->setX(p);
        else
            button->setY(button->y() + p - 25);
        // Inserted at the bottom of the child list, so an earlier button is drawn over the one
        // that follows it.
        scroll_->addChildAt(button, 0);
        buttons_.push_back(button);
        const double height = portrait_ ? BoosterButton::HEIGHT : button->buttonHeight();
        // Only a derived step includes the button's scale and the gap of 3 screen units; a given
        // spacing is used as it is.
        p += spacing > 0 ? spacing : height * button->scaleY() + 3 * s;
    }
    spacingIsButtonHeight_ = spacing <= 0;
    // Must follow the loop: in a column `buttonHeight` asks the first button and would otherwise
    // fall back to the constant.
    spacing_ = spacing > 0 ? spacing : buttonHeight();
    const double w = BoosterButton::WIDTH, h = buttonHeight();
    if (portrait_) {
        // The buttons draw their pictures about their own place: the window starts half a
        // button before the first one's place, or half of it would be cut off.
        mask_->setClipRect(vexel::Rect{10 - w / 2, -20 - h / 2, 5 * spacing_ - 10, 4 * spacing_ - 20});
        mask_->setPosition(-w / 2, -h / 2);
    } else {
        // With a step of 90 and a screen unit of 1 the window is 450 high, which is five steps.
        mask_->setClipRect(vexel::Rect{0, -20, h, 5 * spacing_ + 12 * s - 12});
        mask_->setPosition(-w / 2, -4 * h);
    }
    mask_->addChild(scroll_);
    addChild(mask_);
}

double BoostersBlock::position() const {
    if (!scroll_) return 0;
    return portrait_ ? scroll_->x() : scroll_->y();
}

void BoostersBlock::setScrollPosition(double value) {
    if (!scroll_) return;
    portrait_ ? scroll_->setX(value) : scroll_->setY(value);
}

// The furthest place a scroll may reach, negative because the container moves back to show later
// buttons. A step of 100 gives -300 in a row; a button height of 90 gives -260 in a column.
double BoostersBlock::endLimit() const {
    return portrait_ ? -3 * spacing_ : -(3 * buttonHeight() - 10);
}

bool BoostersBlock::isScrolling() const {
    return (scrollTween_ && !scrollTween_->isComplete()) || (snapTween_ && !snapTween_->isComplete());
}

// A positive step moves the container towards its start and brings earlier buttons into view. With
// the extra length it asks for 165 px.
void BoostersBlock::left() {
    scrollBy(ARROW_STEP);
}

void BoostersBlock::right() {
    scrollBy(-ARROW_STEP);
}

void BoostersBlock::seMaxPosition() {
    // Jumps there at once, with no snap and no "move" event.
    setScrollPosition(-3 * spacing_);
}

void BoostersBlock::showAllPlus() {
    for (size_t i = 0; i < buttons_.size() && i < COVERED_BUTTONS; ++i) buttons_[i]->showPlus();
}

// Takes both tweens out of the animator and drops the handles, so `isScrolling` is false
// afterwards and a new scroll does not fight an old one over the same property.
void BoostersBlock::stopScroll() {
    auto& animator = vexel::Animator::shared();
    if (scrollTween_) animator.remove(scrollTween_.get());
    if (snapTween_) animator.remove(snapTween_.get());
    scrollTween_.reset();
    snapTween_.reset();
}

// Starts the first stage from wherever the container is now, even in the middle of an earlier
// scroll or snap. A zero distance is ignored, as it has no direction to lengthen.
void BoostersBlock::scrollBy(double d) {
    if (!scroll_ || d == 0) return;
    BoosterManager::delAnimationBooster();
    // Lengthens the step in its own direction: 7 becomes 57 and -7 becomes -57.
    d += d > 0 ? STEP_EXTRA : -STEP_EXTRA;
    stopScroll();
    const double start = 0, end = endLimit();
    const double target = position() + d;
    const bool atLimit = target > start || target < end;
    // Used only when `atLimit` is set. In a row with a step of 100, going right from -213 asks for
    // -378, which is past -300, so the scroll stops at -300.
    const double limit = target > start ? start : end;
    // Brings back marks that the last snap hid, as the covered button is about to change. A scroll
    // to the limit leaves this to the snap's end.
    if (!atLimit) showAllPlus();
    scrollTween_ = vexel::Tween::create(std::static_pointer_cast<vexel::DisplayNode>(scroll_), SCROLL_MS,
                                        vexel::Transition::Linear);
    scrollTween_->animate(portrait_ ? "x" : "y", atLimit ? limit : target);
    // The animator holds the tween too, so it could finish after the strip is gone; the callback
    // uses `this` only if the strip still exists.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    scrollTween_->onComplete([this, weak, d, atLimit, limit] {
        if (weak.lock()) onScrollEnd(d, atLimit, limit);
    });
    vexel::Animator::shared().add(scrollTween_);
}

void BoostersBlock::onScrollEnd(double d, bool atLimit, double limit) {
    // The distance is added once more to the place reached, so the snap looks one step ahead. With
    // the default spacing a drag of -7 from 0 scrolls to -57, looks up -114 and settles at -100.
    Stop stop = snapStop(position() + d);
    // At a limit the outermost stop is taken directly. The start limit is exactly 0, so the
    // comparison is exact, and -1e9 lies beyond every threshold and yields the last stop.
    if (atLimit) stop = limit == 0 ? snapStop(0) : snapStop(-1e9);
    snapTo(stop);
    dispatchEventWith(MOVE, true, nlohmann::json{{"x", scroll_ ? scroll_->x() : 0.0}});
}

// Maps a position to a fixed stop by thresholds. In a row with the default spacing -120 gives -100
// and -250 gives -213; a given spacing keeps the thresholds but uses the closer stops. In a column
// -43 still gives 0, while -44 gives -93 with button 0 covered. A hidden index of -1 means that no
// button is covered.
BoostersBlock::Stop BoostersBlock::snapStop(double v) const {
    if (portrait_) {
        const std::array<double, 3> stops = spacingIsButtonHeight_ ? std::array<double, 3>{-100, -213, -318}
                                                                   : std::array<double, 3>{-89, -180, -267};
        if (v > -50) return {0, -1};
        if (v > -207) return {stops[0], -1};
        if (v > -310) return {stops[1], -1};
        return {stops[2], -1};
    }
    if (v >= -43) return {0, -1};
    if (v > -130) return {-93, 0};
    if (v > -200) return {-185, 1};
    return {-273, 2};
}

void BoostersBlock::snapTo(const Stop& stop) {
    if (!scroll_) return;
    snapTween_ = vexel::Tween::create(std::static_pointer_cast<vexel::DisplayNode>(scroll_), SNAP_MS,
                                      vexel::Transition::Linear);
    snapTween_->animate(portrait_ ? "x" : "y", stop.position);
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    const bool landscape = !portrait_;
    snapTween_->onComplete([this, weak, stop, landscape] {
        // A row has no covered button, so its count marks and `hiddenIndex_` stay as they are.
        if (!weak.lock() || !landscape) return;
        hiddenIndex_ = stop.hidden;
        // All covered buttons get their marks back first, or the one hidden by the previous snap
        // would stay without them.
        showAllPlus();
        if (hiddenIndex_ >= 0 && hiddenIndex_ < static_cast<int>(buttons_.size()))
            buttons_[static_cast<size_t>(hiddenIndex_)]->hidePlus();
    });
    vexel::Animator::shared().add(snapTween_);
}

void BoostersBlock::onTouch(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    // Anything but a single touch is ignored, so a gesture with two fingers does not scroll.
    if (touches.size() != 1) return;
    const vexel::Touch& touch = touches.front();
    // The arrows, when a holder gave the strip children of those names.
    if (touch.phase == vexel::TouchPhase::Ended && touch.tapCount == 1) {
        // Climbs from the touched node up to the strip, because the touch may land on a picture
        // inside the arrow and not on the arrow itself.
        for (auto* node = touch.target.get(); node && node != this; node = node->parent())
            if (node->name() == "lft" || node->name() == "rig") {
                onArrow(*node);
                return;
            }
    }
    if (touch.phase != vexel::TouchPhase::Moved || !scroll_ || !event.interactsWith(scroll_.get())) return;
    // Both points are taken in the strip's own coordinates, so the threshold does not depend on
    // how the strip is scaled on screen.
    const vexel::Point now = touch.getLocation(this), before = touch.getPreviousLocation(this);
    const double d = portrait_ ? now.x - before.x : now.y - before.y;
    // This is the movement since the previous touch event, not since the finger went down: a slow
    // drag of 6 px or less per event does not scroll.
    if (std::abs(d) > DRAG_THRESHOLD) scrollBy(d);
}

// Shrinks the arrow to 0.8 for 50 ms and lets it grow back, while the scroll starts at once
// without waiting for either. The callback holds the arrow weakly, so it does not keep it alive.
void BoostersBlock::onArrow(vexel::DisplayNode& arrow) {
    auto node = arrow.shared_from_this();
    std::weak_ptr<vexel::DisplayNode> weak = node;
    vexel::Animator::shared().tween(node, ARROW_PRESS_MS)->scaleTo(ARROW_PRESSED).onComplete([weak] {
        if (auto a = weak.lock()) vexel::Animator::shared().tween(a, ARROW_PRESS_MS)->scaleTo(1);
    });
    arrow.name() == "lft" ? left() : right();
}

// Can be reached by a direct call and by leaving the stage, hence the flag. The subscriptions go
// first, so that taking the children apart does not call back into the strip, and the tweens stop
// before the container they move is released.
void BoostersBlock::remove() {
    if (removedOnce_) return;
    removedOnce_ = true;
    touches_.reset();
    removed_.reset();
    stopScroll();
    for (auto& button : buttons_) button->destructor();
    buttons_.clear();
    items_.clear();
    active_.clear();
    if (scroll_) scroll_->removeFromParent(true);
    scroll_.reset();
    if (mask_) mask_->removeFromParent(true);
    mask_.reset();
    dispose();
}

}  // namespace nestora
