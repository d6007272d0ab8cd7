/*
 * Runs the fold-out menu as a small state machine over named stops. open() plays to "pause2" and
 * then lays the touch zone; close() plays to "repeat" and hands over to reset(), which plays on to
 * "pause1" and restores the buttons. The static isShow flips as soon as a change starts, not when
 * its frames end, so repeated calls return early and late callbacks can see which state is wanted.
 * The two menu buttons are cached as the layout adds them and take the current state at that
 * moment.
 */
#include "game/gui/dialogs/elements/IngameSetup.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TouchQuad.h"
#include "game/gui/dialogs/elements/SoundSwitches.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "vexel/events/EventType.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const std::string BTN_SHOW = "BTN_PAUSEDMENU";
const std::string BTN_HIDE = "BTN_PAUSE_MENUBACK";

void showPart(const std::shared_ptr<vexel::DisplayNode>& part, bool on) {
    // A button the layout has not added yet is skipped here; onNewElementAdded() gives it the
    // right state when it appears.
    if (!part) return;
    part->setVisible(on);
    part->setTouchable(on);
}

// A touch that begins on the button arms the switch; the stage's next release flips it.
void listenForFullscreenPress(vexel::DisplayNode& button, const void* owner) {
    // The owner tag is what destructor() later passes to removeListenersOwnedBy() to take this
    // listener off again.
    button.addEventListener(
        vexel::EventType::Touch,
        [&button](vexel::Event& e) {
            auto* touch = dynamic_cast<vexel::TouchEvent*>(&e);
            if (touch && touch->getTouch(&button, vexel::TouchPhase::Began))
                FullscreenButtonHandler::onFullscreenBtnPressed();
        },
        owner);
}
}  // namespace

IngameSetup::IngameSetup()
    : BaseVexelDialog(Config::isSocialGUI ? BROWSER_KEY : KEY, nullptr, false, true, GuiPosition::REAL,
                      GuiPosition::REAL) {
    show(Config::isSocialGUI ? KEY_START : KEY_PAUSE);
    // The handler captures this, so the subscription is kept in a member and dropped in
    // destructor().
    closeSeteng_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CLOSE_SETENG, [this](const GameEvent&) { close(); });
}

void IngameSetup::onNewElementAdded(const std::string& partName) {
    if (partName == BTN_SHOW) {
        _btnShow = part(partName);
        showPart(_btnShow, !isShow);
    } else if (partName == BTN_HIDE) {
        _btnHide = part(partName);
        showPart(_btnHide, isShow);
    } else if (SoundSwitches::isSwitch(partName)) {
        SoundSwitches::showState(*this, partName);
    } else if (partName == "BTN_FULLSCREEN") {
        if (auto button = part(partName)) listenForFullscreenPress(*button, this);
    }
}

void IngameSetup::addEfectBtn() {
    auto& add = ScreenSources::get().addEffect;
    if (!add) return;
    for (const auto& button : {_btnShow, _btnHide})
        if (button) add(*this, {button}, "jelly");
}

void IngameSetup::onTouchHeader(const std::string& partName) {
    if (partName == BTN_SHOW) {
        open();
    } else if (partName == BTN_HIDE) {
        close();
    } else if (SoundSwitches::isSwitch(partName)) {
        SoundSwitches::toggle(*this, partName);
    } else if (partName == "BTN_EXIT") {
        // Lowered before the exit frames play, so a close() arriving meanwhile returns at once and
        // does not replace "finish" with "repeat".
        isShow = false;
        show(KEY_FINISH, [this] { reset(); });
        if (auto& open = ScreenSources::get().openDialog) open(DisplayManager::SHOW_QUIT);
    } else if (partName == "BTN_LOG") {
        Log::getInstanse().sendLog();
    }
}

void IngameSetup::open() {
    if (isShow) return;
    showPart(_btnShow, false);
    isShow = true;
    showPart(_btnHide, true);
    // The zone is laid only when the opening frames are over, so a touch ending on the stage
    // during them does not close the menu through it.
    show(KEY_PAUSE2, [this] {
        setOnComplete(nullptr);
        openFreeZone();
    });
}

void IngameSetup::close() {
    if (!isShow) return;
    isShow = false;
    show(KEY_REPEAT, [this] { reset(); });
}

void IngameSetup::reset() {
    // Cleared first: reaching "pause1" is a stop of its own.
    setOnComplete(nullptr);
    show(KEY_PAUSE, [this] {
        setOnComplete(nullptr);
        // A menu opened again during the closing frames keeps its buttons.
        if (isShow) return;
        showPart(_btnShow, true);
        showPart(_btnHide, false);
        removeFreeZone();
    });
}

// The zone covers the whole stage, whatever the menu's own place and scale.
void IngameSetup::openFreeZone() {
    // A zone can still be here if the menu was opened again before reset() came to remove it; it
    // is kept, not doubled.
    if (_quadFreeZone || isDestroyed()) return;
    // The stage corners are converted to local coordinates, which cancels the menu's own place and
    // scale. With the menu at (100, 50), scale 0.5 and a stage of 800 x 600, the corners become
    // (-200, -100) and (1400, 1100), so the quad is 1600 x 1200 and covers exactly 800 x 600 on
    // the stage.
    const vexel::Point topLeft = globalToLocal({0, 0});
    const vexel::Point bottomRight = globalToLocal({Config::stageWidth, Config::stageHeight});
    auto quad = std::make_shared<TouchQuad>(bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    quad->setX(topLeft.x);
    quad->setY(topLeft.y);
    quad->setTouchable(true);
    quad->addEventListener(
        vexel::EventType::Touch,
        [this, zone = quad.get()](vexel::Event& e) {
            auto* touch = dynamic_cast<vexel::TouchEvent*>(&e);
            if (touch && touch->getTouch(zone, vexel::TouchPhase::Ended)) close();
        },
        this);
    setTouchable(true);
    // Index 0 puts the zone beneath the other children, so the menu's buttons stay above it.
    addChildAt(quad, 0);
    _quadFreeZone = quad;
}

void IngameSetup::removeFreeZone() {
    if (!_quadFreeZone) return;
    // The listener captures this menu and a raw pointer to the quad, so it goes before the quad is
    // released.
    _quadFreeZone->removeListenersOwnedBy(this);
    _quadFreeZone->removeFromParent(true);
    _quadFreeZone.reset();
}

void IngameSetup::destructor() {
    // Nothing is torn down until isMustRemove is set. The base teardown comes last because part()
    // is still needed to find the full-screen button.
    if (!isMustRemove || isDestroyed()) return;
    closeSeteng_.reset();
    isShow = false;
    removeFreeZone();
    SoundSwitches::dropTooltips(*this);
    if (auto button = part("BTN_FULLSCREEN")) button->removeListenersOwnedBy(this);
    _btnShow.reset();
    _btnHide.reset();
    BaseVexelDialog::destructor();
}

namespace {
void closeForTests() {
    // The flag is static and outlives the menu: left true by one test, it would make the next
    // test's open() return at once.
    IngameSetup::isShow = false;
}
const vexel::TestReset resetsIngameSetup{vexel::ResetStage::Services, &closeForTests};
}  // namespace

}  // namespace nestora
