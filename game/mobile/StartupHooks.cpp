#include "game/mobile/StartupHooks.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"

namespace nestora {

namespace {

// Until the dialog manager exists: the key is logged as the manager logs what it shows. The
// first run's "comics" key clears the tutorial marks as the manager does; with no level
// screen yet to start behind the preloader, the preloader is asked to leave, so a first run
// reaches the map.
void placeholderOpenDialog(const std::string& key) {
    Log::add("[SHOW DIALOG] " + key);
    if (key != "comics") return;
    SharedManager::setSetting("onceTutorial", nullptr);
    SharedManager::setSetting("onceTutorialTamagotchi", nullptr);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ADDITIONAL_ASSETS_LOAD_END);
}

// A debug command that is not connected yet says so in the log.
std::function<void()> notConnected(const char* name) {
    return [name] { Log::add("[debug] not connected yet:", name); };
}

StartupHooks defaults() {
    StartupHooks h;
    h.attachDialogManager = [] {};
    h.openDialog = placeholderOpenDialog;
    h.countWindows = [] { return 0; };
    h.closeLastDialog = [] {};
    h.countQueuedWindows = [] { return 0; };
    h.hideQueuedWindow = [] {};
    h.playWindowShown = [] { return false; };
    h.addPlayWindow = [](int32_t location, int32_t level) {
        Log::add("[debug] not connected yet: addPlayWindow", location, level);
    };
    // No wheel yet: today's spin counts as used, so the queue never waits for a wheel dialog.
    h.wheelSpinUsed = [] { return true; };
    h.friendsNotInGame = [] { return 0; };
    h.tutorialShown = [] { return false; };
    h.settingsPanelShown = [] { return false; };
    h.fieldPresent = [] { return false; };
    h.fieldPaused = [] { return true; };
    h.stopField = [] {};
    h.startField = [] {};
    h.changeDebugId = [] {};
    // Offline every game-server command is dropped anyway.
    h.updateMsg = [] {};
    h.debugOpenLevel = [](int32_t n) { Log::add("[debug] not connected yet: debugOpenLevel", n); };
    h.debugMoney = notConnected("debugMoney");
    h.debugLife = notConnected("debugLife");
    h.cheatBooster = [](int32_t id, const std::string& setVal) {
        Log::add("[debug] not connected yet: cheatBooster", id, setVal);
    };
    h.resetConnection = notConnected("reset");
    return h;
}

}  // namespace

StartupHooks& StartupHooks::instance() {
    static StartupHooks hooks = defaults();
    return hooks;
}

void StartupHooks::reset() { instance() = defaults(); }

}  // namespace nestora
