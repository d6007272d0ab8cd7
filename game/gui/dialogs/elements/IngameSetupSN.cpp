/*
 * Fills a flat panel whose controls show state held elsewhere: window mode, sound switches and
 * language are read when their parts appear, and taps are passed on to shared handlers. The
 * full-screen button does not go through onTouchHeader(); it has its own touch listener and
 * tooltip, which destructor() removes before the base teardown.
 */
#include "game/gui/dialogs/elements/IngameSetupSN.h"

#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/elements/SoundSwitches.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/mobile/Config.h"
#include "vexel/display/FrameClip.h"
#include "vexel/events/EventType.h"
#include "vexel/native/NativeStage.h"

namespace nestora {

namespace {
const std::string FULLSCREEN = "BTN_FULLSCREEN";

// Gives null both when the panel has no such part and when the part holds something other than a
// FrameClip, so callers need a single check.
std::shared_ptr<vexel::FrameClip> clipOf(const BaseConstructor& panel, const std::string& partName) {
    auto holder = panel.part(partName);
    return holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
}
}  // namespace

IngameSetupSN::IngameSetupSN()
    : BaseVexelDialog(KEY, nullptr, false, true, GuiPosition::REAL, GuiPosition::REAL) {
    show(KEY_FINISH);
}

void IngameSetupSN::setPositionForDialog() {
    // Refreshing the frame on each placement brings the button back in step with the window mode
    // whenever the panel is placed again.
    typeBtnFullScreen();
    BaseVexelDialog::setPositionForDialog();
}

// Frame 0 in the window's normal state, frame 1 in full screen.
void IngameSetupSN::typeBtnFullScreen() {
    auto clip = clipOf(*this, FULLSCREEN);
    if (!clip) return;
    // Without a stage the window counts as normal, which selects frame 0.
    const bool full = Config::stage && Config::stage->displayState() != vexel::StageDisplayState::Normal;
    clip->setCurrentFrame(full ? 1 : 0);
}

// Refused rather than removed after building: offline, the log-out button never exists.
bool IngameSetupSN::elementIsEnabledToAdd(const std::string& partName) {
    if (partName == "BTN_FB_LOGOUT") return Config::isOnline();
    return true;
}

void IngameSetupSN::onNewElementAdded(const std::string& partName) {
    if (partName == FULLSCREEN) {
        auto holder = part(partName);
        if (!holder) return;
        Tooltip::addToolTipOnDisplayObject(holder, ScreenSources::text("tooltip_fullscreen"),
                                           ScreenSources::text("tooltip_fullscreen2"));
        // The listener holds a raw pointer to the button. A shared pointer stored in the button's
        // own listener would form a cycle and keep the button alive.
        holder->addEventListener(
            vexel::EventType::Touch,
            [this, button = holder.get()](vexel::Event& e) {
                auto* touch = dynamic_cast<vexel::TouchEvent*>(&e);
                if (!touch || !touch->getTouch(button, vexel::TouchPhase::Began)) return;
                FullscreenButtonHandler::onFullscreenBtnPressed();
                typeBtnFullScreen();
            },
            this);
        typeBtnFullScreen();
    } else if (SoundSwitches::isSwitch(partName)) {
        SoundSwitches::showState(*this, partName);
    } else if (partName == "BTN_LANGUAGE") {
        // Only "ru" selects frame 1; "en" or any other language gives frame 0. The part is an
        // indicator, so onTouchHeader() has no branch for it.
        if (auto clip = clipOf(*this, partName))
            clip->setCurrentFrame(ScreenSources::language() == "ru" ? 1 : 0);
    }
}

void IngameSetupSN::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_EXIT") {
        if (auto& open = ScreenSources::get().openDialog) open(DisplayManager::SHOW_QUIT);
    } else if (SoundSwitches::isSwitch(partName)) {
        SoundSwitches::toggle(*this, partName);
    }
}

void IngameSetupSN::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    SoundSwitches::dropTooltips(*this);
    // The tooltip is removed by the address of its part, so this must happen while part() can
    // still find the holder.
    if (auto holder = part(FULLSCREEN)) {
        holder->removeListenersOwnedBy(this);
        Tooltip::deleteToolTipByDisplayObject(holder.get());
    }
    BaseVexelDialog::destructor();
}

}  // namespace nestora
