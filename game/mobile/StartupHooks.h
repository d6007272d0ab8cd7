#pragma once
// The places where the start-up, the lifecycle and the root screen call neighbours that are
// not built yet. Each entry names the call it stands for; the neighbour installs itself (or
// the start-up calls it directly) once it exists.

#include <functional>
#include <string>

namespace nestora {

/// Settable calls with harmless defaults: what exists already is called, the rest logs
/// nothing and does nothing. reset() restores the defaults (tests).
struct StartupHooks {
    std::function<void()> initLocalStorage;             // SharedManager::init
    std::function<void()> initSound;                    // SoundManager::init
    std::function<void(bool)> pauseSound;               // SoundManager::pause
    std::function<void()> initFrameScheduler;           // EnterFramePlayer::init
    std::function<void()> flushProgress;                // DataSave::closeSave (default: every open store)
    std::function<void()> computeScaleFactors;          // GameUtils: scaleFactor, assetScaleFactor, my_scale...
    std::function<void()> recomputeScales;              // GameUtils: my_scale, my_dialog_scale
    std::function<void()> clearAssetCaches;             // AssetsCache::clear
    std::function<bool()> startAssetsLoaded;            // AssetLib::isAssetsLoaded
    std::function<std::string(const std::string&)> embedText;  // LangData::getEmbed
    // The dialog manager and the dialog queue (connected by default; tests replace them).
    std::function<void(const std::string&)> openDialog;        // DisplayManager::openDialog
    // What the Back key asks, in its order.
    std::function<bool()> tutorialShown;                // TutorialBase::instance (placeholder)
    std::function<bool()> settingsPanelShown;           // MapSetup::isShowed, IngameSetup::isShow
    std::function<int()> countWindows;                  // DisplayManager::countWindows
    std::function<void()> closeLastDialog;              // DisplayManager::closeLastDialog
    std::function<int()> countQueuedWindows;            // WindowMonitor::countOpenWindows
    std::function<void()> hideQueuedWindow;             // WindowMonitor::hideDialog

    static StartupHooks& instance();
    static void reset();
};

}  // namespace nestora
