/*
 * Shows the cloud widget in one of two states, charging or ready, with a matching text. Events
 * from the charging cloud update the text, while setAngry and setFanny change the state. Both set
 * isCharging_ first and leave the part visibility to lookSwitch, which runs as the callback of
 * show. The part pointers are filled as the layout reports them, so they are tested for null
 * before use.
 */
#include "game/gui/dialogs/elements/tucha/TuchaInActive.h"

#include <algorithm>
#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/tucha/TuchaFunuy.h"
#include "vexel/display/ColorQuad.h"

namespace nestora {

namespace {
// setTextTucha recognises a charge text by this percent sign, so the two must stay in step.
const std::string PERCENT = " %";
}  // namespace

TuchaInActive::TuchaInActive()
    : BaseVexelDialog(KEY, exactLayout(KEY), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(PAUSE1, nullptr, "default");
    auto& bus = VexelGlobalEventDispatcher::instance();
    // At full charge the cloud sends its percent first and this event second, so the ready text
    // replaces the number.
    angryCloud_ = bus.addEventListener(EngineEvents::SHOW_ANGRY_CLOUD, [this](const GameEvent&) {
        setTextTucha(ScreenSources::text("TEXT_TUCHA_READY"));
    });
    percent_ = bus.addEventListener(EngineEvents::SET_PRACENT,
                                    [this](const GameEvent& e) { onPercent(e.data.data); });
}

void TuchaInActive::onPercent(const nlohmann::json& data) {
    if (!data.is_object() || !data.contains("text")) return;
    const nlohmann::json& value = data["text"];
    const double number = JsonValue::toNumber(value, NAN);
    if (!std::isfinite(number)) return;  // not a charge
    // Stored even if the text is refused below, so that a text part built later starts with the
    // latest charge. The clamp keeps the cast within the range of int.
    chargePercent_ = static_cast<int>(std::clamp(number, -1e9, 1e9));
    setTextTucha(JsonValue::toText(nlohmann::json(number)) + PERCENT);
}

void TuchaInActive::setTextTucha(const std::string& text) {
    if (isDestroyed()) return;
    // In the ready state a late percent event must not overwrite the ready text.
    if (!isCharging_ && text.find('%') != std::string::npos) return;
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_TUCHA, "", text, TextDialogCreater::SET_THIS);
}

// The flag is cleared before show, because lookSwitch reads it to choose the parts.
void TuchaInActive::setAngry() {
    if (isDestroyed()) return;
    isCharging_ = false;
    chargePercent_ = 0;
    setVisible(true);
    show(PAUSE2, [this] { lookSwitch(); });
}

void TuchaInActive::setFanny() {
    if (isDestroyed()) return;
    // Has to precede the text: with the flag still false, "0 %" would be refused by setTextTucha.
    isCharging_ = true;
    setCurFrame(1);
    setTextTucha("0" + PERCENT);
    setVisible(true);
    show(PAUSE1, [this] { lookSwitch(); });
}

void TuchaInActive::lookSwitch() {
    if (isDestroyed()) return;
    if (plate_) plate_->setVisible(!isCharging_);
    if (angry_) angry_->setVisible(!isCharging_);
    if (funny_) funny_->setVisible(isCharging_);
    // The charging cloud turned itself off at 100 percent, so it is switched on again here, once
    // its part is the one shown. If it is already listening, activate does nothing.
    if (isCharging_ && funuy_) funuy_->activate();
}

// Brings the touch zone in line with what is visible: it is removed while either cloud is shown
// and created, at most once, while both are hidden.
void TuchaInActive::toggleCancelZone() {
    if (isDestroyed() || !dialog()) return;
    const bool cloudShown = (angry_ && angry_->visible()) || (funny_ && funny_->visible());
    if (cloudShown) {
        if (cancelZone_) {
            cancelZone_->removeFromParent(true);
            cancelZone_.reset();
        }
        return;
    }
    if (cancelZone_ || !angry_) return;
    // Measured in the dialog's own coordinates because the zone becomes its direct child. The
    // hidden cloud part supplies the place and size.
    const vexel::Rect bounds = angry_->getBounds(dialog().get());
    auto zone = std::make_shared<vexel::ColorQuad>(bounds.width, bounds.height, 0xFFFFFF);
    // Nearly clear rather than clear: a clear object takes no touches.
    zone->setAlpha(0.001);
    zone->setPosition(bounds.x, bounds.y);
    zone->setName(CANCEL_ZONE);
    dialog()->addChild(zone);
    cancelZone_ = zone;
}

// Runs without a callback, so neither isCharging_ nor the visibility of the parts is changed here.
void TuchaInActive::showTucha() {
    show(PAUSE2, nullptr, PAUSE1);
}

void TuchaInActive::onNewElementAdded(const std::string& partName) {
    if (partName == TEXT_TUCHA) {
        setTextTucha(std::to_string(chargePercent_) + PERCENT);
    } else if (partName == TUCHA_ANGRY) {
        angry_ = part(partName);
    } else if (partName == TUCHA_FUNNY) {
        funny_ = part(partName);
        // Stays null if the part holds another kind of object; lookSwitch then skips the
        // activation.
        funuy_ = funny_ ? std::dynamic_pointer_cast<TuchaFunuy>(funny_->object()) : nullptr;
    } else if (partName == TUCHA_ADD_PLASHKA2) {
        plate_ = part(partName);
    }
}

// The subscriptions go first, since their listeners use this object and its parts.
void TuchaInActive::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    angryCloud_.reset();
    percent_.reset();
    angry_.reset();
    funny_.reset();
    funuy_.reset();
    plate_.reset();
    cancelZone_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
