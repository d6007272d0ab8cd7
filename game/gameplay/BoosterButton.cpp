/*
 * Builds a booster button from layered pictures and keeps it in step with the player's stock. The
 * constructor draws the layers once and then subscribes to count changes and touches; later counts
 * go through showCount(), which chooses between number and overlay and sets the background frame.
 * A finished tap goes to one of the item's two functions by the count owned at that moment, not by
 * the one displayed. destructor() drops both listeners before it takes the layers apart.
 */
#include "game/gameplay/BoosterButton.h"

#include "game/AssetLib.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gui/buttons/BaseBtnBooster.h"
#include "game/mobile/Config.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/TextLabel.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

namespace {
constexpr double LABEL_BOX = 40;
constexpr double LABEL_SIZE = 26;
constexpr uint32_t LABEL_COLOUR = 0xE4E4E4;
// The whole button sits this much below its place.
constexpr double BUTTON_DROP = 11;

// Moves the pivot to the middle, so a later setPosition() places the node by its centre and not by
// its corner.
void centre(vexel::DisplayNode& node) {
    node.setPivotX(node.width() / 2);
    node.setPivotY(node.height() / 2);
}
}  // namespace

BoosterButton::BoosterButton(BoosterItem item, bool active) : item_(std::move(item)), active_(active) {
    build();
    countChanged_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_BOOSTER_COUNT, [this](const GameEvent& e) {
            const auto& d = e.data.data;
            // The event reaches the buttons of all boosters, so other types are skipped; a missing
            // or non-numeric count is shown as 0.
            if (!d->is_object() || d->value("type", std::string()) != item_.type) return;
            const auto count = d->find("count");
            showCount(count != d->end() && count->is_number() ? count->get<int32_t>() : 0, true);
        });
    touches_ = addEventListener(vexel::EventType::Touch, [this](vexel::Event& e) {
        if (auto* te = dynamic_cast<vexel::TouchEvent*>(&e)) onTouch(*te);
    });
}

BoosterButton::~BoosterButton() = default;

double BoosterButton::buttonHeight() const {
    return !Config::isPortrait && Field::instance() ? LANDSCAPE_LEVEL_HEIGHT : HEIGHT;
}

void BoosterButton::build() {
    setName("boosterButton_" + item_.type);
    setY(BUTTON_DROP);
    background_ = AssetLib::getBoosterBg(active_ ? 0 : 2);
    if (background_) {
        background_->setTouchable(false);
        centre(*background_);
        addChild(background_);
    }
    icon_ = AssetLib::getBooster(item_.type);
    if (icon_) {
        icon_->setName("img");
        icon_->setTouchable(false);
        centre(*icon_);
        addChild(icon_);
    }
    overlay_ = AssetLib::getGuiTexture(active_ ? "GUI_BUSTER0004" : "GUI_BUSTER0014");
    if (overlay_) {
        overlay_->setName("additional");
        centre(*overlay_);
        // For an allowed booster with a picture 80 high the overlay lands at 40 - 8 = 32; without
        // a picture, or when locked, at -8.
        const double down = active_ && icon_ ? icon_->height() / 2 : 0;
        overlay_->setPosition(10, down - 8);
        addChild(overlay_);
    }
    countBg_ = AssetLib::getGuiTexture("GUI_BUSTER0005");
    if (countBg_) {
        countBg_->setName("bgcount");
        centre(*countBg_);
        countBg_->setPosition(10, 40);
        addChild(countBg_);
    }
    label_ =
        std::make_shared<vexel::TextLabel>(LABEL_BOX, LABEL_BOX, "", "sansus2", LABEL_SIZE, LABEL_COLOUR);
    label_->setName("cnt");
    label_->setHAlign(vexel::HAlign::Center);
    label_->setVAlign(vexel::VAlign::Center);
    label_->setPivotX(LABEL_BOX / 2);
    label_->setPivotY(LABEL_BOX / 2);
    label_->setPosition(8, 45);
    label_->setTouchable(false);
    addChild(label_);
    showCount(ownedBoosterCount(item_.type), false);
}

// On the first fill (onChange false) the frame moves to 1 just for an allowed booster in stock;
// otherwise the frame chosen in build() stays.
void BoosterButton::showCount(int32_t count, bool onChange) {
    const bool some = count > 0;
    if (label_) label_->setText(some ? std::to_string(count) : std::string());
    if (countBg_) countBg_->setVisible(some);
    if (overlay_) overlay_->setVisible(!some);
    if (!background_) return;
    if (some && (onChange || active_))
        background_->setCurrentFrame(1);
    else if (!some && onChange)
        background_->setCurrentFrame(0);
}

void BoosterButton::hidePlus() {
    // The cast gives the list one element type. Alpha is used instead of visibility, so the
    // visible flags set by showCount() survive a hide and show.
    for (auto* node : {static_cast<vexel::DisplayNode*>(label_.get()), countBg_.get(), overlay_.get()})
        if (node) node->setAlpha(0);
}

void BoosterButton::showPlus() {
    for (auto* node : {static_cast<vexel::DisplayNode*>(label_.get()), countBg_.get(), overlay_.get()})
        if (node) node->setAlpha(1);
}

void BoosterButton::onTouch(const vexel::TouchEvent& event) {
    const vexel::Touch* touch = event.getTouch(this);
    if (!touch) return;
    if (touch->phase == vexel::TouchPhase::Moved) {
        touchArmed_ = false;
        return;
    }
    if (touch->phase != vexel::TouchPhase::Ended) return;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CLICK_USER);
    // A drag costs one release: after Moved the exchange yields false and arms the button again,
    // so the next plain tap calls its function. CLICK_USER goes out in both cases.
    const bool armed = std::exchange(touchArmed_, true);
    if (!armed) return;
    const auto& fn = ownedBoosterCount(item_.type) <= 0 ? item_.plusTouch : item_.touch;
    if (fn) fn(item_.type);
}

void BoosterButton::destructor() {
    countChanged_.reset();
    touches_.reset();
    removeChildren(0, -1, true);
    background_.reset();
    icon_.reset();
    overlay_.reset();
    countBg_.reset();
    label_.reset();
    removeFromParent(true);
}

}  // namespace nestora
