#include "game/mobile/StartupHooks.h"

#include "game/AssetLib.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/utils/DataSave.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameUtils.h"
#include "game/utils/SharedManager.h"
#include "game/utils/SoundManager.h"
#include "game/utils/cache/AssetsCache.h"

namespace nestora {

namespace {

// Until the localisation exists, its built-in texts of the start-up; the interface is Russian.
std::string builtInEmbed(const std::string& key) {
    if (key == "deviceNotSupport") return "Ваше устройство не поддерживается!";
    return key;
}

StartupHooks defaults() {
    StartupHooks h;
    h.initLocalStorage = [] { SharedManager::init(); };
    h.initSound = [] { SoundManager::init(); };
    h.pauseSound = [](bool on) { SoundManager::pause(on); };
    h.initFrameScheduler = [] { EnterFramePlayer::init(); };
    h.flushProgress = [] { DataSave::closeSave(); };
    h.computeScaleFactors = [] {
        Config::scaleFactor = GameUtils::searchScaleFactor(Config::stageWidth);
        Config::assetScaleFactor = GameUtils::searchAssetScaleFactor(Config::stageWidth);
        Config::my_scale = GameUtils::searchScale();
        Config::my_dialog_scale = GameUtils::searchDialogScale();
    };
    h.recomputeScales = [] {
        Config::my_scale = GameUtils::searchScale();
        Config::my_dialog_scale = GameUtils::searchDialogScale();
    };
    h.clearAssetCaches = [] { AssetsCache::clear(); };
    h.startAssetsLoaded = [] { return AssetLib::isAssetsLoaded; };
    h.embedText = builtInEmbed;
    h.openDialog = [](const std::string& key) { DisplayManager::openDialog(key); };
    h.tutorialShown = [] { return TutorialBase::instance != nullptr; };
    h.settingsPanelShown = [] { return false; };
    h.countWindows = [] { return DisplayManager::countWindows(); };
    h.closeLastDialog = [] { DisplayManager::closeLastDialog(); };
    h.countQueuedWindows = [] { return WindowMonitor::countOpenWindows(); };
    h.hideQueuedWindow = [] { WindowMonitor::hideDialog(); };
    return h;
}

}  // namespace

StartupHooks& StartupHooks::instance() {
    static StartupHooks hooks = defaults();
    return hooks;
}

void StartupHooks::reset() { instance() = defaults(); }

}  // namespace nestora
