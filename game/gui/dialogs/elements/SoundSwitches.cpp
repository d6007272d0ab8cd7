/*
 * Ties the two switch buttons of a menu to the sound and music settings. showState copies the
 * setting from SoundManager to the button, while toggle goes the other way: it reads the button's
 * frame, flips it and calls the menu to apply the result. dropTooltips undoes the tooltips that
 * showState attached.
 */
#include "game/gui/dialogs/elements/SoundSwitches.h"

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/utils/SoundManager.h"
#include "vexel/display/FrameClip.h"

namespace nestora::SoundSwitches {

namespace {
const std::string SOUND = "BTN_SOUND";
const std::string MUSIC = "BTN_MUSIC";

// Null both when the menu lacks the part and when the part holds something other than a FrameClip,
// so callers need one test.
std::shared_ptr<vexel::FrameClip> clipOf(const BaseConstructor& menu, const std::string& partName) {
    auto holder = menu.part(partName);
    return holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
}

// Any name other than SOUND is answered as music, so showState and toggle filter with isSwitch
// first.
bool isOn(const std::string& partName) {
    return partName == SOUND ? SoundManager::isSoundEnabled() : SoundManager::isMusicEnabled();
}
}  // namespace

bool isSwitch(const std::string& partName) {
    return partName == SOUND || partName == MUSIC;
}

void showState(BaseConstructor& menu, const std::string& partName) {
    if (!isSwitch(partName)) return;
    if (auto clip = clipOf(menu, partName)) clip->setCurrentFrame(isOn(partName) ? 0 : 1);
    const std::string tip = partName == SOUND ? "tooltip_sound" : "tooltip_music";
    if (auto holder = menu.part(partName))
        Tooltip::addToolTipOnDisplayObject(holder, ScreenSources::text(tip), ScreenSources::text(tip + "2"));
}

void toggle(BaseConstructor& menu, const std::string& partName) {
    if (!isSwitch(partName)) return;
    auto clip = clipOf(menu, partName);
    // The button says what the player sees: a clip at frame 0 shows "on", so the tap turns it off.
    const bool turnOn = clip ? clip->currentFrame() != 0 : !isOn(partName);
    // A clip at frame 1 gives turnOn true, so it goes to frame 0 and the menu's on call follows.
    if (clip) clip->setCurrentFrame(turnOn ? 0 : 1);
    if (partName == SOUND)
        turnOn ? menu.soundOn() : menu.soundOff();
    else
        turnOn ? menu.musicOn() : menu.musicOff();
}

void dropTooltips(BaseConstructor& menu) {
    for (const auto& name : {SOUND, MUSIC})
        if (auto holder = menu.part(name)) Tooltip::deleteToolTipByDisplayObject(holder.get());
}

int frameOf(const BaseConstructor& menu, const std::string& partName) {
    auto clip = clipOf(menu, partName);
    return clip ? clip->currentFrame() : -1;
}

}  // namespace nestora::SoundSwitches
