/*
 * Binds the wheel's callbacks to the game's dialog manager, GameScreen and map textures, and keeps
 * them in one static set shared by all callers of get.
 */
#include "game/wheel/WheelLinks.h"

#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/mobile/GameScreen.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
WheelLinks gameLinks() {
    WheelLinks links;
    links.openDialog = [](const std::string& key) { DisplayManager::openDialog(key); };
    links.showNextStartupDialog = [] {
        // Without a GameScreen instance the call does nothing.
        if (auto* screen = GameScreen::getInstance()) screen->showNextDialog();
    };
    links.hasMapClip = [](const std::string& name) {
        return ScreenSources::ask(ScreenSources::get().getMapTexture, name) != nullptr;
    };
    return links;
}

const vexel::TestReset resetsWheelLinks{vexel::ResetStage::Shared, &WheelLinks::reset};
}  // namespace

WheelLinks& WheelLinks::get() {
    static WheelLinks links = gameLinks();
    return links;
}

// Assigns over the shared object, so references obtained from get stay valid.
void WheelLinks::reset() {
    get() = gameLinks();
}

}  // namespace nestora
