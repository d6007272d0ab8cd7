/*
 * Runs a clipped strip of booster buttons that scrolls by arrows, flicks or a tutorial call. Parts
 * are prepared one by one as the layout adds them; showed() then measures the step, moves the
 * buttons into the clipped group and attaches their touch listeners. Arrows and the tutorial only
 * add to buttonsTweenDist, and a flick only sets buttonsMovementSpeed_. One EnterFrame
 * subscription uses both up through moveButtons(), which keeps the shift in range and refreshes
 * touchability and arrows.
 */
#include "game/gui/dialogs/boosterPanel/BaseBoosterPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/movement/FieldMovementLogic.h"
#include "game/gui/buttons/BaseBtnBooster.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

std::function<void(const std::string&)> BaseBoosterPanel::touchBooster = &BoosterManager::onBoosterTouch;

// The order is tied to the layout: the number in a part name minus one is the index here, so
// BTN_GUI_BUSTER2__3 shows "nippers". Reordering the entries changes which booster a part hands
// out.
const std::array<std::string, 8> BaseBoosterPanel::boosterTypes = {"pick", "ball",   "nippers",    "petard",
                                                                   "key",  "spring", "stepCancel", "rainbow"};
const std::array<std::string, 8> BaseBoosterPanel::pitomnikBoosterTypes = {
    "food_apple", "food_cake",   "food_salad", "food_sushi",
    "toy_ball",   "toy_bubbles", "toy_marker", "toy_skates"};

namespace {
const vexel::TestReset resetsTouchBooster{
    vexel::ResetStage::Services, [] { BaseBoosterPanel::touchBooster = &BoosterManager::onBoosterTouch; }};
const std::string ARROW_LEFT = "BTN_ARROW_BLUE_LEFT";
const std::string ARROW_RIGHT = "BTN_ARROW_BLUE_RIGHT";
const std::string ARROW_RIGHT_BROWSER = "BTN_ARROW_BLUE";
const std::string ARROW_UP = "BTN_ARROW_UP";
const std::string ARROW_DOWN = "BTN_ARROW_DOWN";
constexpr double SPEED_KEPT = 0.1;
// A glide ends once slowing brings its speed under this value. A flick of 10 units loses 5 % a
// frame and is cut off after 47 frames instead of creeping on.
constexpr double SPEED_STOP = 0.9;
constexpr double TOUCH_INSET = 0.1;

std::string headOf(const std::string& partName) {
    return partName.substr(0, partName.find("__"));
}

// The number after the double underscore, 0 when there is none.
int numberOf(const std::string& partName) {
    const auto at = partName.find("__");
    if (at == std::string::npos) return 0;
    const std::string digits = partName.substr(at + 2);
    // Two digits at most, which also keeps std::stoi from overflowing: "__12" gives 12, while
    // "__123", "__" and "__a" give 0. The unsigned char parameter matters because std::isdigit is
    // undefined for most negative values.
    if (digits.empty() || digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stoi(digits);
}

bool intersects(const vexel::Rect& a, const vexel::Rect& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// No block falls or slides and no top cell waits for a new block.
bool fieldSettled() {
    auto field = Field::instance();
    if (!field) return true;
    const auto& movement = field->movementLogic();
    if (movement && (!movement->allMovedToDown() || !movement->allMovedToLeft())) return false;
    return !field->shouldAddBlocks();
}
}  // namespace

BaseBoosterPanel::BaseBoosterPanel(std::string key, std::shared_ptr<const nlohmann::json> layout, bool modal,
                                   bool scaleTypeDialog, std::string dialogPositionH,
                                   std::string dialogPositionW)
    : BaseVexelDialog(std::move(key), std::move(layout), modal, scaleTypeDialog, std::move(dialogPositionH),
                      std::move(dialogPositionW)) {}

bool BaseBoosterPanel::isButtonPart(const std::string& partName) {
    const std::string head = headOf(partName);
    return head == "BTN_GUI_BUSTER2" || head == "BTN_GUI_BUSTER";
}

BaseBtnBooster* BaseBoosterPanel::buttonOf(const PartContainer& buttonPart) {
    return dynamic_cast<BaseBtnBooster*>(buttonPart.object().get());
}

void BaseBoosterPanel::onNewElementAdded(const std::string& partName) {
    if (isButtonPart(partName)) {
        auto p = part(partName);
        const int n = numberOf(partName);
        auto* button = p ? buttonOf(*p) : nullptr;
        if (!button || n < 1 || n > BUTTONS_MAX) return;
        const std::string& type = boosterTypes[static_cast<size_t>(n - 1)];
        // Stays off until destructor() turns it on again, just before the buttons are disposed.
        button->setDestructionEnabled(false);
        button->setBoosterName(type);
        button->setEnabled(BoosterManager::isBoosterAvailable(type));
        Tooltip::addToolTipOnDisplayObject(p->object(), BoosterManager::langBoosterName(type),
                                           BoosterManager::langBoosterDesc(type));
        // Hidden until the strip is clipped, so nothing shows outside the window.
        if (n > BUTTONS_ON_SCREEN) p->setVisible(false);
    } else if ((partName == "REDMASK" || partName == "MASK") && !mask_) {
        mask_ = part(partName);
        mask_->setVisible(false);
        const double w = mask_->width(), h = mask_->height();
        // The origin is the middle of the window. A part of 400 by 80 gives x -200 and y -40; a
        // maskRectShiftX() of 10 moves the left edge to -190 and cuts the width to 390, so the
        // right edge stays at 200.
        maskRect_ = {-(w / 2 - maskRectShiftX()), -h / 2, w - maskRectShiftX(), h};
        pixelMask_ = std::make_shared<vexel::DisplayGroup>();
        pixelMask_->setName("pixelMask");
        pixelMask_->setPosition(-pixelMaskShiftX(), -pixelMaskShiftY());
        pixelMask_->setClipRect(maskRect_);
        pixelMask_->setTouchable(true);
        dialog()->addChild(pixelMask_);
    }
}

void BaseBoosterPanel::showed() {
    if (setUp_ || isDestroyed()) return;
    setUp_ = true;
    setTouchable(true);
    if (!pixelMask_) {
        // The layout must bring a window; without one the strip is left unclipped.
        Log::add("[BaseBoosterPanel] ", dialogKey, " has no REDMASK or MASK part");
        pixelMask_ = std::make_shared<vexel::DisplayGroup>();
        pixelMask_->setTouchable(true);
        dialog()->addChild(pixelMask_);
    }
    const double length = verticalScrolling ? maskRect_.height : maskRect_.width;
    // A window 390 long with 6 buttons on screen gives a step of 65, and the lowest shift is then
    // -65 * (8 - 6) = -130. Shifts run from there up to 0, the start of the strip.
    distanceBetweenButtons = std::round(length / BUTTONS_ON_SCREEN);
    buttonsMaxShift_ = -distanceBetweenButtons * (BUTTONS_MAX - BUTTONS_ON_SCREEN);
    // Collected first because the loop below removes children from the dialog, which would disturb
    // a walk over its child list.
    std::vector<std::shared_ptr<PartContainer>> buttons;
    for (const auto& child : dialog()->children())
        if (auto p = std::dynamic_pointer_cast<PartContainer>(child); p && isButtonPart(p->name()))
            buttons.push_back(p);
    for (const auto& p : buttons) {
        p->setVisible(true);
        dialog()->removeChild(p.get());
        pixelMask_->addChild(p);
        // The listener is stored on the part itself, so a shared pointer in it would form a cycle
        // and keep the part alive.
        std::weak_ptr<PartContainer> weak = p;
        p->addEventListener(
            vexel::EventType::Touch,
            [this, weak](vexel::Event& e) {
                auto* te = dynamic_cast<vexel::TouchEvent*>(&e);
                if (auto self = weak.lock(); self && te) onButtonTouch(*self, *te);
            },
            this);
    }
    for (const auto* name : {&ARROW_LEFT, &ARROW_RIGHT, &ARROW_RIGHT_BROWSER, &ARROW_DOWN, &ARROW_UP})
        if (auto arrow = part(*name)) dialog()->setChildIndex(arrow.get(), dialog()->numChildren() - 1);
    updateArrows();
    if (Config::isIngame)
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::BOOSTER_PANEL_IN_GAME_LOAD);
    // Moves nothing, but sets the first touchability of the buttons in the strip.
    moveButtons(0);
}

// Builds a separate list, so destructor() can remove parts from the strip while looping over it.
// Empty before the clipped group exists and after destruction.
std::vector<std::shared_ptr<PartContainer>> BaseBoosterPanel::stripButtons() const {
    std::vector<std::shared_ptr<PartContainer>> out;
    if (!pixelMask_) return out;
    for (const auto& child : pixelMask_->children())
        if (auto p = std::dynamic_pointer_cast<PartContainer>(child)) out.push_back(p);
    return out;
}

void BaseBoosterPanel::moveButtons(double d) {
    // Clamping the total and moving by what is left keeps buttons and shift in step. At shift -120
    // with an end of -130, a d of -25 moves everything by only -10.
    const double target = std::clamp(buttonsCurrentShift_ + d, buttonsMaxShift_, 0.0);
    d = target - buttonsCurrentShift_;
    buttonsCurrentShift_ = target;
    for (const auto& p : stripButtons()) verticalScrolling ? p->setY(p->y() + d) : p->setX(p->x() + d);
    updateTouchability();
    updateArrows();
}

// A button takes touches while the middle 80 % of it overlaps the window.
void BaseBoosterPanel::updateTouchability() {
    if (!pixelMask_) return;
    const vexel::Rect window = mask_ ? mask_->getBounds(pixelMask_.get()) : maskRect_;
    for (const auto& p : stripButtons()) {
        vexel::Rect box = p->getBounds(pixelMask_.get());
        // A button 60 wide loses 6 on either side, so 48 count; one that shows only its outer 6
        // units takes no touch.
        box.x += box.width * TOUCH_INSET;
        box.y += box.height * TOUCH_INSET;
        box.width *= 1 - 2 * TOUCH_INSET;
        box.height *= 1 - 2 * TOUCH_INSET;
        p->setTouchable(intersects(box, window));
    }
}

void BaseBoosterPanel::updateArrows() {
    // A quarter step of tolerance at both ends. With a step of 65 and an end of -130, t is 16: the
    // back arrow shows below -16 and the forward one hides from -114 down.
    const double t = std::trunc(distanceBetweenButtons / 4);
    const bool atStart = buttonsCurrentShift_ >= -t;
    const bool atEnd = buttonsCurrentShift_ <= buttonsMaxShift_ + t;
    for (const auto* name : {&ARROW_LEFT, &ARROW_UP})
        if (auto arrow = part(*name)) arrow->setVisible(!atStart);
    for (const auto* name : {&ARROW_RIGHT, &ARROW_RIGHT_BROWSER, &ARROW_DOWN})
        if (auto arrow = part(*name)) arrow->setVisible(!atEnd);
}

void BaseBoosterPanel::startMovement() {
    // A second subscription would run movementFrame() twice a frame and double the speed.
    if (movement_.active() || isDestroyed()) return;
    movement_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { movementFrame(); });
}

// Arrow distance is used up first, so a flick made during an arrow scroll waits with its speed
// kept. A step of 65 takes 13 frames. The distance counts down even while moveButtons() is held at
// an end, so the loop still stops.
void BaseBoosterPanel::movementFrame() {
    if (buttonsTweenDist > 0) {
        moveButtons(_BUTTONS_TWEEN_SPEED);
        buttonsTweenDist -= _BUTTONS_TWEEN_SPEED;
    } else if (buttonsTweenDist < 0) {
        moveButtons(-_BUTTONS_TWEEN_SPEED);
        buttonsTweenDist += _BUTTONS_TWEEN_SPEED;
    } else if (std::abs(buttonsMovementSpeed_) > SPEED_KEPT) {
        moveButtons(buttonsMovementSpeed_);
        buttonsMovementSpeed_ *= buttonsSlowingCoef;
        if (std::abs(buttonsMovementSpeed_) < SPEED_STOP) buttonsMovementSpeed_ = 0;
    } else {
        buttonsMovementSpeed_ = 0;
        // The loop is closed and the callback taken out before it runs, so the callback may start
        // another scroll with its own follow-up.
        movement_.reset();
        if (auto callback = std::exchange(_callback, nullptr)) callback();
    }
    // A distance that is not a multiple of the speed loses its remainder.
    if (std::abs(buttonsTweenDist) < _BUTTONS_TWEEN_SPEED) buttonsTweenDist = 0;
}

void BaseBoosterPanel::onTouchHeader(const std::string& partName) {
    if (_locked) return;
    if (partName == ARROW_LEFT || partName == ARROW_UP) {
        // Positive distance leads toward the start of the strip, negative toward its end. Taps add
        // up, so two quick ones scroll two steps.
        buttonsTweenDist += distanceBetweenButtons;
    } else if (partName == ARROW_RIGHT || partName == ARROW_RIGHT_BROWSER || partName == ARROW_DOWN) {
        buttonsTweenDist -= distanceBetweenButtons;
    } else {
        return;
    }
    startMovement();
}

void BaseBoosterPanel::onButtonTouch(PartContainer& buttonPart, const vexel::TouchEvent& event) {
    // The lock stops new input only; a scroll already running goes on.
    if (_locked) return;
    const vexel::Touch* touch = event.getTouch(&buttonPart);
    if (!touch) return;
    switch (touch->phase) {
        case vexel::TouchPhase::Began:
            _buttonsWasMoved = false;
            break;
        case vexel::TouchPhase::Moved: {
            const vexel::Point now = touch->getLocation(this), before = touch->getPreviousLocation(this);
            const double d = verticalScrolling ? now.y - before.y : now.x - before.x;
            // Moves of 5 units or less in one event are ignored, so a slightly shaky finger still
            // counts as a tap. The frame loop does the actual moving.
            if (std::abs(d) > _SLIDE_OFFSET) {
                buttonsMovementSpeed_ = d;
                _buttonsWasMoved = true;
                startMovement();
            }
            break;
        }
        case vexel::TouchPhase::Ended: {
            if (_buttonsWasMoved) break;
            if (Config::isIngame && !fieldSettled()) break;
            auto* button = buttonOf(buttonPart);
            if (button && button->enabled()) touchBooster(button->boosterName());
            break;
        }
        default:
            break;
    }
}

// Unlike the arrows, this does not check the lock. With a step of 65 it covers 130 units in 26
// frames; the callback comes in a later frame, after any glide has run out too.
void BaseBoosterPanel::movePanelForTutorial(std::function<void()> callback) {
    _callback = std::move(callback);
    buttonsTweenDist -= 2 * distanceBetweenButtons;
    startMovement();
}

std::shared_ptr<PartContainer> BaseBoosterPanel::getButtonByBoosterType(const std::string& type) const {
    for (const auto& p : stripButtons())
        if (auto* button = buttonOf(*p); button && button->boosterName() == type) return p;
    return nullptr;
}

void BaseBoosterPanel::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    auto pin = shared_from_this();
    movement_.reset();
    _callback = nullptr;
    // The buttons may go now; those not yet in the strip go with the content.
    if (dialog())
        for (const auto& child : dialog()->children())
            if (auto p = std::dynamic_pointer_cast<PartContainer>(child); p && isButtonPart(p->name()))
                if (auto* button = buttonOf(*p)) button->setDestructionEnabled(true);
    for (const auto& p : stripButtons()) {
        if (auto* button = buttonOf(*p)) button->setDestructionEnabled(true);
        // These listeners capture the panel, so they come off before the part is released.
        p->removeListenersOwnedBy(this);
        pixelMask_->removeChild(p.get());
        p->dispose();
    }
    if (pixelMask_) {
        pixelMask_->removeFromParent();
        pixelMask_->dispose();
        pixelMask_.reset();
    }
    mask_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
