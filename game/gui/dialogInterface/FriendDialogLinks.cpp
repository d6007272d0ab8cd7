/*
 * Fills the friends' dialogs' table of outside calls with lambdas onto the game's own singletons
 * and statics. The screen is looked up inside the lambdas, at call time, so the table can be built
 * before a GameScreen exists. get() builds it on first use and hands out a reference, so a
 * replaced entry stays in force until resetForTests assigns a fresh set.
 */
#include "game/gui/dialogInterface/FriendDialogLinks.h"

#include "game/gui/DisplayManager.h"
#include "game/gui/map/LoadNewOpenLocation.h"
#include "game/gui/map/Map.h"
#include "game/gui/utils/DialogData.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/EnterFramePlayer.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

FriendDialogLinks gameLinks() {
    FriendDialogLinks links;
    links.isInternet = [] { return CorvaCoreMobile::instance().checkInternetConnect(); };
    links.openNoConnection = [](std::function<void()> closed) {
        auto record = std::make_shared<DialogData>();
        record->callback = [closed = std::move(closed)](const std::string&) {
            if (closed) closed();
        };
        DisplayManager::openDialog(DisplayManager::SHOW_NOT_CONNECT, record);
    };
    links.showNextStartupDialog = [] {
        if (auto* screen = GameScreen::getInstance()) screen->showNextDialog();
    };
    links.loadLocation = [](int32_t location, std::function<void()> done) {
        // On mobile `done` runs before this call returns, so callers must not rely on a delay.
        if (Config::isMobile) {
            if (done) done();
            return;
        }
        LoadNewOpenLocation::load(location, std::move(done));
    };
    links.moveToNewLevel = [] {
        // Raised before the rebuild is queued, so the flag is already set when updateMap runs.
        Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
        EnterFramePlayer::addSingleExecFunc(FunctionHandle::of([] {
            if (auto* screen = GameScreen::getInstance()) screen->updateMap();
        }));
    };
    return links;
}

const vexel::TestReset resetsFriendLinks{vexel::ResetStage::Services, &FriendDialogLinks::resetForTests};

}  // namespace

FriendDialogLinks& FriendDialogLinks::get() {
    static FriendDialogLinks links = gameLinks();
    return links;
}

void FriendDialogLinks::resetForTests() {
    get() = gameLinks();
}

}  // namespace nestora
