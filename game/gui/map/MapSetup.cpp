/*
 * Runs the map's fold-out settings as labelled stretches of one animation. A touch reaches
 * onTouchHeader(), which opens or closes the menu, flips a switch, sends the log or logs out.
 * open() and close() set the static isShowed at once, but swap the two buttons only when their
 * animation has ended. Since isShowed outlives the object, destructor() has to clear it for the
 * next menu.
 */
#include "game/gui/map/MapSetup.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/ScreenSources.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/utils/Log.h"
#include "game/utils/SoundManager.h"
#include "vexel/display/FrameClip.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

MapSetup::MapSetup() : BaseVexelDialog(KEY, nullptr, false, true, GuiPosition::REAL, GuiPosition::REAL) {
    // Lets code elsewhere fold the menu by event; close() ignores the event when the menu is
    // already folded.
    closeSeteng_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CLOSE_SETENG, [this](const GameEvent&) { close(); });
    show(KEY_PAUSE);
}

std::shared_ptr<vexel::DisplayNode> MapSetup::clipOf(const std::string& partName) const {
    auto holder = part(partName);
    return holder ? holder->object() : nullptr;
}

void MapSetup::onNewElementAdded(const std::string& name) {
    if (name == "BTN_SOUND" || name == "BTN_MUSIC") {
        const bool on = name == "BTN_SOUND" ? SoundManager::isSoundEnabled() : SoundManager::isMusicEnabled();
        // On both switches frame 0 is the "on" picture and frame 1 the "off" one; onTouchHeader()
        // reads the state back from this frame.
        if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(clipOf(name)))
            clip->setCurrentFrame(on ? 0 : 1);
    } else if (name == "BTN_PAUSEDMENU") {
        _btnShow = part(name);
    } else if (name == "BTN_PAUSE_MENUCLOSE") {
        _btnHide = part(name);
        // A newly built close button takes its visibility from isShowed, so it does not appear on
        // a folded menu.
        showButtons(!isShowed);
    }
}

void MapSetup::addEfectBtn() {
    auto& add = ScreenSources::get().addEffect;
    if (!add) return;
    for (const auto& button : {_btnShow, _btnHide})
        if (button) add(*this, {button}, "jelly");
}

// Refused rather than removed after building: offline, the log-out parts never exist.
bool MapSetup::elementIsEnabledToAdd(const std::string& name) {
    if (name == "BTN_FB_LOGOUT" || name == "BTN_FB_LOGOUT_ADD1") return Config::isOnline();
    return true;
}

// Keeps exactly one of the two buttons visible and touchable. Either may not be built yet, hence
// the separate checks.
void MapSetup::showButtons(bool openShown) {
    if (_btnShow) {
        _btnShow->setVisible(openShown);
        _btnShow->setTouchable(openShown);
    }
    if (_btnHide) {
        _btnHide->setVisible(!openShown);
        _btnHide->setTouchable(!openShown);
    }
}

void MapSetup::open() {
    if (isShowed) return;
    isShowed = true;
    show("pause2", [this] {
        // Without this the handler would run again at the next stop of the animation and hide the
        // open button.
        setOnComplete(nullptr);
        showButtons(false);
    });
}

void MapSetup::close() {
    if (!isShowed) return;
    isShowed = false;
    show("repeat", [this] {
        // Cleared first: going back to "pause" reaches a stop again.
        setOnComplete(nullptr);
        showButtons(true);
        const int frame = getFrameByLabel(KEY_PAUSE);
        // A frame of 0 or less is not sought; the menu then rests where "repeat" ended.
        if (frame > 0) seekAndStop(frame);
    });
}

void MapSetup::toggle(const std::string& name, bool on) {
    if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(clipOf(name)))
        clip->setCurrentFrame(on ? 0 : 1);
}

void MapSetup::onTouchHeader(const std::string& name) {
    if (name == "BTN_PAUSEDMENU") {
        open();
    } else if (name == "BTN_PAUSE_MENUCLOSE") {
        close();
    } else if (name == "BTN_SOUND" || name == "BTN_MUSIC") {
        auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(clipOf(name));
        // The picture shown decides the direction: frame 1 means off, so the touch turns it on.
        // Without a clip the touch turns the sound or music off.
        const bool turnOn = clip ? clip->currentFrame() != 0 : false;
        toggle(name, turnOn);
        if (name == "BTN_SOUND")
            turnOn ? soundOn() : soundOff();
        else
            turnOn ? musicOn() : musicOff();
    } else if (name == "BTN_LOG") {
        Log::getInstanse().sendLog();
    } else if (name == "BTN_FB_LOGOUT_ADD1") {
        MobileApiManager::LogOut();
    }
}

void MapSetup::destructor() {
    // Does nothing until removal has been asked for, and nothing a second time.
    if (!isMustRemove || isDestroyed()) return;
    isShowed = false;
    closeSeteng_.reset();
    BaseVexelDialog::destructor();
}

namespace {
void closeForTests() {
    MapSetup::isShowed = false;
}
const vexel::TestReset resetsMapSetup{vexel::ResetStage::Services, &closeForTests};
}  // namespace

}  // namespace nestora
