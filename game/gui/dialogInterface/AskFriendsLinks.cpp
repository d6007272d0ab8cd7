/*
 * Keeps one shared set of replaceable functions for asking friends, wired by default to the
 * location dialog and the online check. Callers get a mutable reference, so a replaced function
 * stays in use until the test reset.
 */
#include "game/gui/dialogInterface/AskFriendsLinks.h"

#include <memory>

#include "game/gui/DisplayManager.h"
#include "game/gui/utils/DialogData.h"
#include "game/mobile/Config.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

AskFriendsLinks gameLinks() {
    AskFriendsLinks links;
    links.openLocationDialog = [](const nlohmann::json& friends) {
        auto data = std::make_shared<DialogData>();
        // The friends list travels to the dialog in the data's array field.
        data->array = friends;
        DisplayManager::openDialog(DisplayManager::MENU_OPEN_LOCATION, data);
    };
    links.isOnline = [] { return Config::isOnline(); };
    return links;
}

}  // namespace

AskFriendsLinks& AskFriendsLinks::get() {
    static AskFriendsLinks links = gameLinks();
    return links;
}

void AskFriendsLinks::resetForTests() {
    get() = gameLinks();
}

namespace {
const vexel::TestReset resetsAskFriendsLinks{vexel::ResetStage::Services, &AskFriendsLinks::resetForTests};
}  // namespace

}  // namespace nestora
