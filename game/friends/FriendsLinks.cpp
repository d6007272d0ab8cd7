/*
 * Connects the mail dialogs to the root screen's start-up queue through replaceable functions.
 * Each entry looks the screen up when called, so it does nothing while no screen exists.
 */
#include "game/friends/FriendsLinks.h"

#include "game/mobile/GameScreen.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
FriendsLinks gameLinks() {
    FriendsLinks links;
    links.showNextStartupDialog = [] {
        if (auto* screen = GameScreen::getInstance()) screen->showNextDialog();
    };
    links.removeStartupDialog = [](const std::string& key) {
        if (auto* screen = GameScreen::getInstance()) screen->removeDialogStack(key);
    };
    return links;
}

const vexel::TestReset resetsFriendsLinks{vexel::ResetStage::Shared, &FriendsLinks::reset};
}  // namespace

FriendsLinks& FriendsLinks::get() {
    static FriendsLinks links = gameLinks();
    return links;
}

// Assigns into the same object, so references obtained from get() stay valid.
void FriendsLinks::reset() {
    get() = gameLinks();
}

}  // namespace nestora
