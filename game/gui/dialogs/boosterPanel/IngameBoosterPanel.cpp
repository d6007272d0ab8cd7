/*
 * Runs the level screen's booster carousel on top of BaseBoosterPanel. While the layout is built,
 * the names of its decoration parts are noted, and once the show ends those parts move into one
 * flattened layer behind the rest. Two subscriptions made in the constructor then feed the panel:
 * wheel events move the strip, and CALCSIZE switches the scale to the field's. The last touch
 * event decides whether wheel events count.
 */
#include "game/gui/dialogs/boosterPanel/IngameBoosterPanel.h"

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/mobile/Config.h"

namespace nestora {

namespace {
bool isDecoration(const std::string& partName) {
    static const char* names[] = {
        "A1", "A2", "A3", "A4", "A5", "A6", "A7", "SUBSTRATE_ARROW_LEFT", "SUBSTRATE_ARROW_RIGHT"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return partName == n; });
}
}  // namespace

IngameBoosterPanel::IngameBoosterPanel()
    : BaseBoosterPanel(KEY, nullptr, false, true, GuiPosition::REAL, GuiPosition::REAL) {
    verticalScrolling = !Config::isPortrait;
    _staticLayer = std::make_shared<vexel::DisplayGroup>();
    _staticLayer->setTouchable(false);
    wheel_ = addEventListener(vexel::EventType::MouseWheel, [this](vexel::Event& e) { onWheel(e); });
    calcSize_ = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::CALCSIZE,
                                                                        [this](const GameEvent&) {
                                                                            fieldScaled_ = true;
                                                                            calculateScale();
                                                                        });
    show(KEY_FINISH, [this] { showed(); });
}

void IngameBoosterPanel::calculateScale() {
    // The base scale applies until the first CALCSIZE event sets fieldScaled_. After that an
    // activeScale of 0 or below counts as 1, so the dialog can't shrink to nothing.
    if (!fieldScaled_) return BaseBoosterPanel::calculateScale();
    const double scale = FieldContainer::activeScale > 0 ? FieldContainer::activeScale : 1;
    if (dialog()) dialog()->setScale(scale);
}

void IngameBoosterPanel::onNewElementAdded(const std::string& partName) {
    BaseBoosterPanel::onNewElementAdded(partName);
    if (isDecoration(partName)) decorations_.push_back(partName);
}

// The decorations move into the static layer once the show is over: a part taken out of the
// content earlier would be built again by the next frame of the show.
void IngameBoosterPanel::showed() {
    if (isSetUp() || isDestroyed()) return;
    for (const auto& name : decorations_) {
        auto p = part(name);
        if (!p) continue;
        dialog()->removeChild(p.get());
        // Index 0 puts each part beneath those moved before it, so names noted later end up
        // further back.
        _staticLayer->addChildAt(p, 0);
    }
    dialog()->addChildAt(_staticLayer, 0);
    // Flattening comes after the last decoration is in, because the layer is drawn from a cached
    // image.
    _staticLayer->flatten();
    BaseBoosterPanel::showed();
    // Done last, when the child list is settled, so that the highest index puts this arrow in
    // front.
    if (auto arrow = part("BTN_ARROW_BLUE_RIGHT"))
        dialog()->setChildIndex(arrow.get(), dialog()->numChildren() - 1);
}

void IngameBoosterPanel::RotateDlg() {
    verticalScrolling = !Config::isPortrait;
}

void IngameBoosterPanel::touch(const vexel::TouchEvent& event) {
    BaseBoosterPanel::touch(event);
    validMouseWell = event.getTouch(this, vexel::TouchPhase::Hover) != nullptr;
}

void IngameBoosterPanel::onWheel(const vexel::Event& event) {
    if (!validMouseWell) return;
    const auto& data = event.data.data;
    const double delta =
        data->is_object() ? JsonValue::toNumber(data->value("delta", nlohmann::json(0)), 0) : 0;
    // Only the sign of delta matters: 3 and 120 both add one distanceBetweenButtons to the
    // distance still to travel.
    buttonsTweenDist += delta > 0 ? distanceBetweenButtons : -distanceBetweenButtons;
    startMovement();
}

void IngameBoosterPanel::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    // Both handlers capture this, so their subscriptions end before the rest is torn down.
    wheel_.reset();
    calcSize_.reset();
    if (_staticLayer) {
        _staticLayer->removeFromParent();
        _staticLayer->dispose();
        _staticLayer.reset();
    }
    BaseBoosterPanel::destructor();
}

}  // namespace nestora
