/*
 * Plays the start splash, sounds its two cues on fixed frames and passes control on through a
 * callback that runs at most once.
 */
#include "game/gui/dialogs/MenuLevelMission.h"

#include "game/config/SoundNames.h"
#include "game/gui/ScreenSources.h"

namespace nestora {

MenuLevelMission::MenuLevelMission(DialogData::Callback callback)
    : BaseVexelDialog("MENU_LEVEL_MISSION", nullptr, false, true), callback_(std::move(callback)) {}

void MenuLevelMission::start() {
    show(KEY_FINISH, [this] { onPlayed(); });
}

void MenuLevelMission::tick() {
    // The frame about to be shown.
    if (typeShow != HIDE) {
        if (curFrame() == READY_FRAME) ScreenSources::sound(SoundNames::READY);
        if (curFrame() == GO_FRAME) ScreenSources::sound(SoundNames::GO);
    }
    BaseVexelDialog::tick();
}

void MenuLevelMission::onPlayed() {
    // Taking the callback out of the field before calling it means a second call finds nothing to
    // run.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    hide();
    if (callback) callback("");
}

void MenuLevelMission::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_CLOSE_BODY") closeDialog();
}

void MenuLevelMission::closeDialog() {
    if (typeShow == HIDE) return;
    // Dropping the callback keeps a dismissed splash from running it later.
    callback_ = nullptr;
    hide();
}

}  // namespace nestora
