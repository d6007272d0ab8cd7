/*
 * Steers one cloud widget from three events of the global dispatcher. The charged look makes the
 * widget touchable and attaches one touch listener; the charging look takes both back. A finished
 * touch on the charged cloud flips the saved booster between the rocket and none. The static weak
 * pointer publishes the widget of the newest controller, and teardown withdraws it only if it
 * still points to this widget.
 */
#include "game/gui/dialogs/elements/tucha/TuchaMain.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/gameplay/AmuletManager.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/dialogs/elements/tucha/TuchaInActive.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const std::string ROCKET = "rocket";
}  // namespace

TuchaMain::TuchaMain(std::shared_ptr<TuchaInActive> widget) : _tuchaInActive(std::move(widget)) {
    tuchka = _tuchaInActive;
    auto& bus = VexelGlobalEventDispatcher::instance();
    // The three lambdas capture this, so their subscriptions are members and destructor() resets
    // them before it lets go of the widget.
    angry_ = bus.addEventListener(EngineEvents::SHOW_ANGRY_CLOUD, [this](const GameEvent&) { onAngry(); });
    funny_ = bus.addEventListener(EngineEvents::SHOW_FUNNY_CLOUD, [this](const GameEvent&) { onFunny(); });
    toggle_ = bus.addEventListener(EngineEvents::TOGGLE_CLOUD_VISIBLE,
                                   [this](const GameEvent& e) { toggleCloudAnimated(e); });
}

TuchaMain::~TuchaMain() {
    destructor();
}

void TuchaMain::onAngry() {
    if (!_tuchaInActive || _tuchaInActive->isDestroyed()) return;
    _tuchaInActive->setAngry();
    _tuchaInActive->setTouchable(true);
    // A repeated event would otherwise add a second listener, and one tap would then toggle the
    // rocket twice, back to where it was.
    if (listening_) return;
    _tuchaInActive->addEventListener(
        vexel::EventType::Touch,
        [this](vexel::Event& e) {
            if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) onCloudTouch(*touch);
        },
        &touchOwner_);
    listening_ = true;
}

void TuchaMain::onFunny() {
    if (!_tuchaInActive || _tuchaInActive->isDestroyed()) return;
    _tuchaInActive->setFanny();
    _tuchaInActive->setTouchable(false);
    stopListeningToTouches();
}

void TuchaMain::onCloudTouch(const vexel::TouchEvent& event) {
    bool ended = false;
    for (const auto& touch : event.touches()) ended = ended || touch.phase == vexel::TouchPhase::Ended;
    if (!ended || AmuletManager::lockAmuletVisibility) return;
    // A saved rocket becomes none; none or a different saved booster becomes the rocket.
    if (BoosterManager::savedBooster() == ROCKET)
        BoosterManager::setSavedBooster(std::nullopt);
    else
        BoosterManager::setSavedBooster(ROCKET);
}

void TuchaMain::toggleCloudAnimated(const GameEvent& event) {
    if (!_tuchaInActive || _tuchaInActive->isDestroyed()) return;
    const nlohmann::json& data = *event.data.data;
    // A payload that is no object or lacks "show" counts as show = false.
    const bool show = data.is_object() && data.contains("show") && JsonValue::truthy(data["show"]);
    const auto& panel = BoosterManager::activeBooster();
    if (panel && panel->boosterName() == ROCKET && panel->_typeAction == "apply")
        _tuchaInActive->setVisible(false);
    else
        _tuchaInActive->setVisible(show);
}

void TuchaMain::stopListeningToTouches() {
    // The address of touchOwner_ is the mark given in onAngry(), so listeners of other owners stay
    // on the widget.
    if (listening_ && _tuchaInActive) _tuchaInActive->removeListenersOwnedBy(&touchOwner_);
    listening_ = false;
}

void TuchaMain::destructor() {
    angry_.reset();
    funny_.reset();
    toggle_.reset();
    stopListeningToTouches();
    // A newer controller may already have published its own widget, which must stay. On a second
    // call this side is null, so a live newer widget is kept then too.
    if (tuchka.lock() == _tuchaInActive) tuchka.reset();
    _tuchaInActive.reset();
}

void TuchaMain::resetForTests() {
    tuchka.reset();
}

namespace {
const vexel::TestReset resetsTuchaMain{vexel::ResetStage::Services, &TuchaMain::resetForTests};
}  // namespace

}  // namespace nestora
