#include "game/mobile/StartupHooks.h"

#include "game/mobile/Config.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {

namespace {

// Until the localisation exists, its built-in texts of the start-up; the interface is Russian.
std::string builtInEmbed(const std::string& key) {
    if (key == "deviceNotSupport") return "Ваше устройство не поддерживается!";
    return key;
}

StartupHooks defaults() {
    StartupHooks h;
    h.initLocalStorage = [] {};
    h.initSound = [] {};
    h.pauseSound = [](bool) {};
    h.initFrameScheduler = [] {};
    h.flushProgress = [] { vexel::StoreDirectory::instance().flushAll(); };
    h.computeScaleFactors = [] {};
    h.recomputeScales = [] {};
    h.clearAssetCaches = [] {};
    h.firstAssetLoad = [] {};
    h.startAssetsLoaded = [] { return false; };
    h.embedText = builtInEmbed;
    h.openDialog = [](const std::string&) {};
    h.tutorialShown = [] { return false; };
    h.settingsPanelShown = [] { return false; };
    h.countWindows = [] { return 0; };
    h.closeLastDialog = [] {};
    h.countQueuedWindows = [] { return 0; };
    h.hideQueuedWindow = [] {};
    return h;
}

}  // namespace

StartupHooks& StartupHooks::instance() {
    static StartupHooks hooks = defaults();
    return hooks;
}

void StartupHooks::reset() { instance() = defaults(); }

}  // namespace nestora
