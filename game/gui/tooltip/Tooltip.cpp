/*
 * Keeps a registry of hover tooltips, one per display object, and drives each from its object's
 * events. A hover restarts a short timer and moves the tip; when the timer ticks, the tip joins
 * the stage and is pushed inside the screen. Other touches and opening dialogs take it off the
 * stage but keep it for the next hover. When the object leaves the stage, a second timer decides
 * whether the tip is destroyed. The registry's shared pointer keeps a hidden tip alive, while the
 * tip holds its object only weakly.
 */
#include "game/gui/tooltip/Tooltip.h"

#include <algorithm>
#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/fonts/FontManager.h"
#include "game/gui/dialogs/fonts/RasterText.h"
#include "game/mobile/Config.h"
#include "vexel/display/Stage.h"
#include "vexel/display/TextLabel.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

std::vector<ToolTipInfo>& entries() {
    static std::vector<ToolTipInfo> list;
    return list;
}

nlohmann::json part(const char* name, double x, double y, std::optional<std::pair<double, double>> box) {
    nlohmann::json v = {{"X", x}, {"Y", y}, {"XS", 100}, {"YS", 100}, {"A", 100}, {"R", 0}};
    if (box) {
        v["WIDTH"] = box->first;
        v["HEIGHT"] = box->second;
    }
    return nlohmann::json{{name, v}};
}

// The one layout of every tooltip: the body text, the title and the background picture.
std::shared_ptr<const nlohmann::json> builtInLayout() {
    // Built once on first use and shared as constant data by all tooltips, so no tooltip may
    // change it for itself.
    static const auto layout = [] {
        nlohmann::json l;
        l["info"]["totalF"] = 1;
        l["data"]["1"] = nlohmann::json::array({part("TEXT_TOOLTIPFIELD", -0.4, 9.3, std::pair{210.3, 43.0}),
                                                part("TEXT_TOOLTIPNAME", -0.3, -17.9, std::pair{208.8, 22.6}),
                                                part("TOOLTIP_BODY", -1, 0.4, std::nullopt)});
        return std::make_shared<const nlohmann::json>(std::move(l));
    }();
    return layout;
}

// These repeat the names in `builtInLayout()`. Parts are found by them, so a renamed part must
// change in both places.
const char* const NAME_PART = "TEXT_TOOLTIPNAME";
const char* const FIELD_PART = "TEXT_TOOLTIPFIELD";
const char* const BODY_PART = "TOOLTIP_BODY";

}  // namespace

void ToolTipInfo::destroy() {
    if (toolTip) toolTip->destructor();
}

void Tooltip::addToolTipOnDisplayObject(const std::shared_ptr<vexel::DisplayNode>& object,
                                        const std::string& title, const std::string& text, bool oneLine) {
    if (Config::isMobile || !object) return;
    // Runs before the new entry is added, because lookup finds just the first entry of an address.
    // It also clears an entry left by a destroyed object whose address the new one reuses.
    deleteToolTipByDisplayObject(object.get());
    auto tip = std::make_shared<Tooltip>(title, text, oneLine);
    tip->attachTo(object);
    entries().push_back({object.get(), title, text, tip});
}

void Tooltip::deleteToolTipByDisplayObject(const vexel::DisplayNode* object) {
    auto& list = entries();
    auto it = std::find_if(list.begin(), list.end(),
                           [object](const ToolTipInfo& e) { return e.displayObject == object; });
    if (it == list.end()) return;
    // The entry is moved out and erased first, so the registry no longer lists the tip while it is
    // torn down, and the local copy keeps the tip alive until that is done.
    ToolTipInfo entry = std::move(*it);
    list.erase(it);
    entry.destroy();
}

const std::vector<ToolTipInfo>& Tooltip::registry() {
    return entries();
}

void Tooltip::resetForTests() {
    auto list = std::move(entries());
    // A moved-from vector has no guaranteed content, hence the explicit clear before the tips are
    // destroyed.
    entries().clear();
    for (auto& entry : list) entry.destroy();
}

Tooltip::Tooltip(std::string title, std::string text, bool oneLine)
    // Placed where the pointer is, never by the dialog placement.
    : BaseVexelDialog(DIALOG_KEY, builtInLayout(), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT),
      title_(std::move(title)),
      text_(std::move(text)),
      oneLine_(oneLine) {
    // Tooltips leave the display list and come back all the time; only a direct call destroys one.
    isMustRemove = false;
    // It never takes the pointer from the object it explains.
    setTouchable(false);
    // Without the social layouts the tip is still registered, but `built_` stays false and the
    // touch and removal handlers return at once.
    if (!Config::isSocialGUI) return;
    built_ = true;
    show();
    if (dialog_) dialog_->setPosition(0, 0);
    dialogShown_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::DIALOG_SHOW, [this](const GameEvent&) { hideTip(); });
    showTick_ = showTimer_.onTick([this] { showOnStage(); });
    // One second after the removal the object is looked at again: back on the stage, the tip
    // stays; gone or still off it, the entry is deleted. The pin is needed because that deletion
    // drops the registry's reference while this callback runs.
    existenceTick_ = existenceTimer_.onTick([this] {
        auto pin = shared_from_this();
        auto object = object_.lock();
        if (!object || !object->stage()) deleteToolTipByDisplayObject(objectKey_);
    });
}

Tooltip::~Tooltip() {
    // The object's listeners capture a raw `this`, so they must go before the tip does.
    // `destructor()` can't do it here, since `shared_from_this()` no longer works at this point.
    stopFollowing();
}

void Tooltip::attachTo(const std::shared_ptr<vexel::DisplayNode>& object) {
    stopFollowing();
    object_ = object;
    // The plain address outlives the weak pointer: it still finds the registry entry after the
    // object is gone, and is never dereferenced.
    objectKey_ = object.get();
    if (!object) return;
    object->addEventListener(
        vexel::EventType::Touch,
        [this](vexel::Event& e) {
            if (auto* te = dynamic_cast<vexel::TouchEvent*>(&e)) onObjectTouch(*te);
        },
        this);
    object->addEventListener(
        vexel::EventType::RemovedFromStage, [this](vexel::Event&) { onObjectRemoved(); }, this);
}

void Tooltip::stopFollowing() {
    if (auto object = object_.lock()) object->removeListenersOwnedBy(this);
    object_.reset();
}

void Tooltip::destructor() {
    if (isDestroyed()) return;
    // Leaving the stage at the end may drop the last reference, so the tip holds itself until the
    // method returns.
    auto pin = shared_from_this();
    stopFollowing();
    dialogShown_.reset();
    showTick_.reset();
    existenceTick_.reset();
    showTimer_.reset();
    existenceTimer_.reset();
    oneLineLabel_.reset();
    isMustRemove = true;
    BaseVexelDialog::destructor();
    if (parent()) removeFromParent(false);
}

void Tooltip::onObjectTouch(const vexel::TouchEvent& event) {
    if (!built_ || isDestroyed()) return;
    auto object = object_.lock();
    if (!object) return;
    if (const vexel::Touch* hover = event.getTouch(object.get(), vexel::TouchPhase::Hover)) {
        // Each hover event restarts the delay, so a hidden tip appears only once the pointer
        // rests. The position follows at once: with the pointer at y 200 the tip goes to 250, or
        // 225 for one line.
        showTimer_.reset();
        showTimer_.start();
        setPosition(hover->globalX, hover->globalY + distance());
        correctIntoScreen();
    } else {
        hideTip();
    }
}

void Tooltip::onObjectRemoved() {
    if (!built_ || isDestroyed()) return;
    hideTip();
    // Coming back does not stop this timer; the check on its tick sees the object on the stage and
    // leaves the tip alone.
    existenceTimer_.reset();
    existenceTimer_.start();
}

void Tooltip::showOnStage() {
    if (isDestroyed() || !Config::vexelStage) return;
    Config::vexelStage->addChild(shared_from_this());
    // Has to follow `addChild`: off the stage the correction returns early, so the one made on
    // hover had no effect on a hidden tip.
    correctIntoScreen();
}

void Tooltip::hideTip() {
    // Cancels a pending show too, or the tip would appear after the pointer had left.
    showTimer_.reset();
    if (parent()) removeFromParent(false);
}

void Tooltip::correctIntoScreen() {
    const vexel::Stage* onStage = stage();
    if (!onStage) return;
    const vexel::Rect bounds = getBounds(onStage);
    const double left = SCREEN_MARGIN;
    const double right = Config::stageWidth - SCREEN_MARGIN;
    // On a stage 800 wide the right limit is 790: a tip from 700 to 820 moves left by 30. The left
    // edge is tested first and wins for a tip too wide for both.
    if (bounds.x < left)
        setX(x() + left - bounds.x);
    else if (bounds.x + bounds.width > right)
        setX(x() - (bounds.x + bounds.width - right));
    if (bounds.y + bounds.height > Config::stageHeight - SCREEN_MARGIN) {
        // Above the object instead of below the pointer.
        if (auto object = object_.lock()) setY(std::floor(object->getBounds(onStage).y) - distance());
    }
}

void Tooltip::onNewElementAdded(const std::string& partName) {
    if (oneLine_) {
        // A one-line tip drops each layout part as it arrives and puts a single label in their
        // place, made on the first call.
        deleteChild(partName);
        if (!oneLineLabel_) makeOneLineLabel();
    } else if (partName == NAME_PART || partName == FIELD_PART) {
        keepRasterImage(partName);
        TextDialogCreater::setText(dialog_.get(), DIALOG_KEY, partName, partName,
                                   partName == NAME_PART ? title_ : text_, TextDialogCreater::SET_THIS);
        fitBackground();
    } else if (partName == BODY_PART) {
        fitBackground();
    }
    correctIntoScreen();
}

void Tooltip::makeOneLineLabel() {
    oneLineLabel_ =
        FontManager::createLabelForDialogs(title_ + " " + text_, "TEXT_USERSNAMES", DIALOG_KEY, 300, 30);
    if (!oneLineLabel_ || !dialog_) return;
    // The 300 by 30 box is only a start: the label is measured, then boxed with 10 to spare. Text
    // of 120 by 18 gives 130 by 28 and the pivot (65, 14), which centres it on the dialog's
    // origin.
    const vexel::Rect textBox = oneLineLabel_->textBounds();
    const double w = textBox.width + 10, h = textBox.height + 10;
    oneLineLabel_->setBoxSize(w, h);
    oneLineLabel_->setPivotX(std::floor(w / 2));
    oneLineLabel_->setPivotY(std::floor(h / 2));
    dialog_->addChild(oneLineLabel_);
}

void Tooltip::keepRasterImage(const std::string& partName) {
    // Raster labels drop their image when they leave the display list; a tooltip leaves it often.
    if (ScreenSources::language() != FontManager::JP) return;
    if (auto holder = part(partName))
        if (auto raster = std::dynamic_pointer_cast<RasterText>(holder->object()))
            raster->isMustRemove = false;
}

void Tooltip::fitBackground() {
    auto body = part(BODY_PART), name = part(NAME_PART), field = part(FIELD_PART);
    // Called after each part, this does nothing until the picture and both texts exist.
    if (!body || !name || !field || !body->object()) return;
    auto nameLabel = std::dynamic_pointer_cast<vexel::TextLabel>(name->object());
    auto fieldLabel = std::dynamic_pointer_cast<vexel::TextLabel>(field->object());
    if (!nameLabel || !fieldLabel) return;  // raster labels are not measured
    // The wider text plus 20, at least 50: widths 90 and 140 need 160.
    const double needed =
        std::max(50.0, std::max(nameLabel->textBounds().width, fieldLabel->textBounds().width) + 20);
    auto picture = body->object();
    const double sx = std::fabs(picture->scaleX());
    // Dividing by the scale gives the unscaled width, so an earlier narrowing does not affect the
    // comparison; a zero scale skips the division.
    const double naturalWidth = sx > 0 ? picture->width() / sx : picture->width();
    // The body only ever narrows.
    if (naturalWidth > needed) picture->setWidth(needed);
}

namespace {
const vexel::TestReset resetsTooltip{vexel::ResetStage::Services, &Tooltip::resetForTests};
}  // namespace

}  // namespace nestora
