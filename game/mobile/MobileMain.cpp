#include "game/mobile/MobileMain.h"

#include "game/AssetLib.h"
#include "game/com/kontagent/KontagentApiWrapper.h"
#include "game/events/EngineEvents.h"
#include "game/events/GlobalEventDispatcher.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/TimerLife.h"
#include "game/figures/User.h"
#include "game/gameplay/Field.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/CloseWebViewPanel.h"
#include "game/gui/dialogs/fonts/FontManager.h"
#include "game/managers/APN.h"
#include "game/managers/QuestManager.h"
#include "game/managers/RateBoxApp.h"
#include "game/mobile/ActivationManager.h"
#include "game/mobile/Config.h"
#include "game/mobile/MobilePreloaderVexel.h"
#include "game/mobile/PreloaderMobile.h"
#include "game/mobile/StartupHooks.h"
#include "game/mobile/VexelMain.h"
#include "game/net/Connection.h"
#include "game/net/IpManager.h"
#include "game/net/UrlManager.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/update/UpdateManager.h"
#include "game/net/version/VersionGame.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/DataSave.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/FPSCounter.h"
#include "game/utils/Input.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/MobileSoundLoader.h"
#include "game/utils/SoundManager.h"
#include "game/utils/cache/AssetsCache.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"
#include "vexel/services/NativeAlert.h"
#include "vexel/services/StorageFolder.h"

namespace nestora {

namespace {

std::unique_ptr<MobileMain>& slot() {
    static std::unique_ptr<MobileMain> main;
    return main;
}

}  // namespace

MobileMain& MobileMain::create(std::shared_ptr<PreloaderMobile> splash) {
    slot().reset();
    slot() = std::make_unique<MobileMain>(std::move(splash));
    return *slot();
}

MobileMain* MobileMain::current() {
    return slot().get();
}

void MobileMain::shutdown() {
    // A level still up goes while the stage and the animator exist: its movers hold falling
    // blocks whose clips leave the animator as they are freed, which at the program's exit
    // would come after the animator has gone.
    if (auto field = Field::instance()) field->destroy();
    CloseWebViewPanel::shutdown();
    DisplayManager::shutdown();
    slot().reset();
    Config::stage.reset();
    Config::vexelStage.reset();
}

MobileMain::MobileMain(std::shared_ptr<PreloaderMobile> splash) : splash_(std::move(splash)) {
    Log::getInstanse().init();
    Log::getInstanse().setDocumentsFolder(vexel::StorageFolder::instance().documentsDir());
    // Registered first, so it runs before every other deactivation handler.
    logSaving_ = vexel::Lifecycle::instance().onDeactivate([] { Log::getInstanse().saveLogToDisk(); });
    VersionGame::MOBILE = true;
    Config::isMobile = true;
    Config::contentDir = vexel::StorageFolder::instance().dataDir() / UpdateManager::UPDATES_FOLDER;
    Config::detectPlatform(vexel::Lifecycle::instance().device().manufacturer);
    DeviceInfo::instance().init();
    DeviceInfo::instance().udid = DeviceInfo::instance().getOpenUDID();
    MobileStats::init();
    Config::mobileMain = this;
}

MobileMain::~MobileMain() {
    if (Config::mobileMain == this) Config::mobileMain = nullptr;
}

int64_t MobileMain::nowMs() const {
    return vexel::clock().nowMs();
}

void MobileMain::addedToStage(const std::shared_ptr<vexel::NativeStage>& nativeStage,
                              const std::shared_ptr<vexel::Stage>& stage) {
    stage_ = stage;
    Log::add("[Platform] = " + vexel::Lifecycle::instance().device().manufacturer);
    Config::stageWidth = stage->stageWidth();
    Config::stageHeight = stage->stageHeight();
    fps_ = std::make_unique<FPSCounter>();
    vexel_ = std::make_unique<VexelMain>();
    vexel_->initVexel(nativeStage, stage, [this] { onRootCreated(); });
    vexel::Lifecycle::instance().setKeepAwake(true);
}

void MobileMain::onRootCreated() {
    vexel_->onResizeStage();
    showPreloader();
    KontagentApiWrapper::instance().customEventsController().startInitialize();
    if (DeviceInfo::instance().isNotSupportedDevice()) {
        unsupportedDevice();
        return;
    }
    if (UrlManager::isFinished()) {
        startContentUpdate();
        return;
    }
    urlFinished_ = GlobalEventDispatcher::instance().addEventListener(
        NetworkEvent::URL_MANAGER_FINISHED, [this](const GameEvent&) { startContentUpdate(); });
}

void MobileMain::unsupportedDevice() {
    vexel::NativeAlert::show("", LangData::getEmbed("deviceNotSupport"), {"Ok"},
                             [](int) { vexel::Lifecycle::instance().requestExit(); });
}

void MobileMain::startContentUpdate() {
    urlFinished_.reset();
    if (updateStarted_) return;
    updateStarted_ = true;
    Log::add("Starting update manager, content version " + std::to_string(VersionGame::getContentVersion()));
    auto& update = UpdateManager::instance();
    update.init(IpManager::getUpdateIp(), VersionGame::appVersionNumber(), VersionGame::getContentVersion());
    std::weak_ptr<bool> alive = alive_;
    update.checkForUpdates([] { Log::add("Downloading updates"); },
                           [this, alive](const std::optional<nlohmann::json>& result) {
                               if (!alive.expired()) onUpdateComplete(result);
                           });
}

void MobileMain::onUpdateComplete(const std::optional<nlohmann::json>& result) {
    updateCompleted_ = true;
    if (result && result->contains("version")) {
        const auto& v = (*result)["version"];
        try {
            VersionGame::setContentVersion(v.is_number() ? v.get<int32_t>()
                                                         : std::stoi(v.get<std::string>()));
            AssetsCache::clear();
        } catch (const std::exception& e) {
            Log::add("[MobileMain] unreadable content version", v.dump(), e.what());
        }
    }
    Log::add("[MobileMain] content ready, version " + std::to_string(VersionGame::getContentVersion()));
    loadFirstAssets();
}

void MobileMain::loadFirstAssets() {
    Log::add("Start load assets");
    AssetLib::assets = std::make_shared<vexel::AssetManager>(Config::assetScaleFactor);
    const int64_t started = nowMs();
    std::weak_ptr<bool> alive = alive_;
    QuestManager::instance().init([this, alive] {
        if (!alive.expired()) initSocApi();
    });
    AssetLoader::instance().loadForBegin([this, alive, started] {
        if (!alive.expired()) onFirstAssetsLoaded(started);
    });
    soundLoader_ = std::make_unique<MobileSoundLoader>(*AssetLib::assets);
    auto& bus = VexelGlobalEventDispatcher::instance();
    loadEnd_ = bus.addEventListener(EngineEvents::ADDITIONAL_ASSETS_LOAD_END,
                                    [this](const GameEvent&) { removePreloader(); });
    loadStart_ = bus.addEventListener(EngineEvents::ADDITIONAL_ASSETS_LOAD_START,
                                      [this](const GameEvent& e) { showPreloader(e.data.data); });
    touchInterrupted_ = bus.addEventListener(EngineEvents::TOUCH_PROCESSOR_INTERRUPTED,
                                             [](const GameEvent&) { tryIOSActivate(); });
    tutorialDestroyed_ =
        bus.addEventListener(EngineEvents::TUTORIAL_DESTROYED, [](const GameEvent&) { tryIOSActivate(); });
    // The level screen follows a turned or resized stage once the scales are recomputed and
    // every panel of it has laid itself out for the new size: it measures its field against them.
    if (vexel_)
        stageResized_ = vexel_->events().addEventListener(VexelMain::EVENT_RESIZED, [](const GameEvent&) {
            VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::INGAME_RESIZE);
        });
}

void MobileMain::tryIOSActivate() {
    try {
        vexel::Lifecycle::instance().notifyActivate();
    } catch (const std::exception& e) {
        Log::add("[MobileMain] tryIOSActivate:", e.what());
    }
}

void MobileMain::onFirstAssetsLoaded(int64_t startedMs) {
    Log::add("First lunch assets load in " + std::to_string(nowMs() - startedMs) + " ms");
    AssetLib::isAssetsLoaded = true;
    if (Config::stage) Input::initialize(Config::stage);
    FontManager::init();
    // From here on dialogs open.
    DisplayManager::getInstance();
    ScreenSources::get().openDialog = [](const std::string& key) { DisplayManager::openDialog(key); };
    LangData::loadLangByLocal();
    if (!VersionGame::isValidAppVersion()) {
        StartupHooks::instance().openDialog("menuForceUpdate");
        return;
    }
    initSocApi();
}

void MobileMain::initSocApi() {
    if (++count_init_quest < 2) return;
    QuestManager::instance().setQuest();
    startSocialApi();
}

void MobileMain::startSocialApi() {
    std::weak_ptr<bool> alive = alive_;
    // A later login calls the callback again; only the start's own call waits for "auth_ok".
    MobileApiManager::initLastConnect([this, alive](bool) {
        if (alive.expired() || !MobileApiManager::lastConnect || authOk_.active()) return;
        authOk_ = Connection::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::AUTH_OK,
                                                                   [this](const GameEvent&) { onAuthOk(); });
    });
}

void MobileMain::onAuthOk() {
    authOk_.reset();
    Log::add("Auth complete");
    loadStartLocations();
    CorvaCoreMobile::instance().cancelAFKLocalPushes();
    MobileApiManager::lastConnect = false;
}

void MobileMain::loadStartLocations() {
    loadComplete_ = vexel_->events().addEventListener(VexelMain::EVENT_LOAD_COMPLETE,
                                                      [this](const GameEvent&) { initGameScreen(); });
    vexel_->loadLevels();
}

void MobileMain::initGameScreen() {
    DeviceInfo::instance().checkDeviceForLow();
    loadComplete_.reset();
    gameScreenInitialized_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::GAME_SCREEN_INITIALIZED, [this](const GameEvent&) { onGameScreenInit(); });
    vexel_->initGameScreen();
}

void MobileMain::onGameScreenInit() {
    gameScreenInitialized_.reset();
    vexel::Lifecycle::instance().setKeepAwake(false);
    registerLifecycleHandlers();
    // The first run starts level 1 behind the preloader, which leaves when the level is ready.
    if (Config::firstLoad) {
        StartupHooks::instance().openDialog("comics");
    } else {
        removePreloader();
    }
    Log::add("Preloader remove");
    MobileStats::trackLaunch();
    RateBoxApp::init();
    APN::subscribe();
}

void MobileMain::registerLifecycleHandlers() {
    gameScreenUp_ = true;
    auto& life = vexel::Lifecycle::instance();
    activate_ = life.onActivate([this] { onActivate(); });
    deactivate_ = life.onDeactivate([this] { onDeactivate(); });
    exit_ = life.onExit([this] { onCleanExit(); });
    back_ = life.onBackKey([this] { return checkKeypress(); });
}

void MobileMain::onDeactivate() {
    Log::add("[GAME DEACTIVE]");
    CorvaCoreMobile::instance().initAFKLocalPushes();
    // Rendering, tweens and the frame rate stop with the frame loop (the lifecycle sets it to 0
    // before the handlers run); the event pump and the downloads go on.
    SoundManager::pause(true);
    MobileStats::pause();
    TimerLife::pause();
    Config::timeDeactivation = static_cast<int32_t>(vexel::clock().epochMs() / 1000);
    ActivationManager::setActivateTimers(false);
    auto& hooks = StartupHooks::instance();
    if (Config::isIngame) {
        lastActiveIngame = hooks.fieldPresent() && !hooks.fieldPaused();
        hooks.stopField();
    }
    DataSave::closeSave();
}

void MobileMain::onActivate() {
    Log::add("[GAME ACTIVE]");
    CorvaCoreMobile::instance().cancelAFKLocalPushes();
    // The frame loop runs again at 30 frames a second (the lifecycle set it before the handlers).
    SoundManager::pause(false);
    MobileStats::resume();
    TimerLife::updateAfetSleep();
    ActivationManager::setActivateTimers(true);
    auto& hooks = StartupHooks::instance();
    // A field that was paused when the application left (a dialog over it) stays stopped.
    if (Config::isIngame && hooks.fieldPresent() && lastActiveIngame) hooks.startField();
    RateBoxApp::LaunchRateBox();
    hooks.updateMsg();
}

void MobileMain::onCleanExit() {
    // Closing the game is not losing: the reserve only charges a run that died in a level.
    auto& user = Config::iam;
    if (!user || user->reservedLives() <= 0) return;
    Log::add("[GAME EXIT] closed during a level: its life is kept");
    user->clearReservLife();
}

bool MobileMain::checkKeypress() {
    Log::add("[Key down Back]");
    auto& hooks = StartupHooks::instance();
    // Handled in every case: the system never closes or hides the application on Back.
    if (hooks.tutorialShown()) return true;
    if (hooks.settingsPanelShown()) {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CLOSE_SETENG);
    } else if (hooks.countWindows() > 0) {
        hooks.closeLastDialog();
    } else if (hooks.countQueuedWindows() > 0) {
        hooks.hideQueuedWindow();
    } else {
        hooks.openDialog("SHOW_QUIT");
    }
    return true;
}

void MobileMain::showPreloader(const nlohmann::json& data) {
    if (!data.is_object()) return showPreloader(nlohmann::json::object());
    if (preloaderVexel_) {
        keepPreloader(data);
        return;
    }
    preloaderVexel_ = std::make_shared<MobilePreloaderVexel>();
    preloaderVexel_->start();
    if (stage_) stage_->addChild(preloaderVexel_);
    preloaderVexel_->setScaleAndPosition();
    if (splash_) {
        auto splash = std::move(splash_);
        splash_.reset();
        vexel::Animator::shared().delayCall([splash] { splash->dispose(); }, 1000);
    }
    // Until the start assets are loaded the screen stands in place.
    if (!AssetLib::isAssetsLoaded) {
        lastTime = nowMs();
        return;
    }
    lastShow = data.value("type", std::string());
    const double w = preloaderVexel_->width();
    preloaderVexel_->setX(lastShow == "map" ? -w : w);
    slideIn(data);
}

void MobileMain::slideIn(const nlohmann::json& data) {
    const std::string speed = data.value("speed", std::string());
    const double seconds =
        data.contains("speed") ? (speed == "fast" ? 0.5 : 1.0) : Config::TIME_PRELOADER_TWEEN;
    lastTime = nowMs();
    auto screen = preloaderVexel_;
    auto tween = vexel::Animator::shared().tween(screen, seconds * 1000);
    tween->moveTo(0, screen->y());
    tween->onComplete(
        [] { VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_PRELOADER); });
}

// Whoever asks for the cover now sends its own removal later. A removal still waiting, or
// sliding out, belongs to an earlier request: left to go on it would take the cover away under
// the new one, its "removePreloader" could come before the new screen listens for it, and the
// new request's own removal would then find no preloader, so that screen (a level waiting to
// begin its play) would never hear that the cover is gone. The earlier removal is dropped, and
// a screen on its way out comes back.
void MobileMain::keepPreloader(const nlohmann::json& data) {
    pendingDelays_.clear();
    isfast = true;
    if (!isRemove_) {
        lastTime = nowMs();
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_PRELOADER);
        return;
    }
    isRemove_ = false;
    vexel::Animator::shared().removeTweens(preloaderVexel_.get());
    if (data.contains("type")) lastShow = data.value("type", std::string());
    slideIn(data);
}

void MobileMain::after(double ms, std::function<void()> fn) {
    auto timer = std::make_shared<vexel::Timer>(ms, 1);
    std::weak_ptr<vexel::Timer> weak = timer;
    std::weak_ptr<bool> alive = alive_;
    auto done = timer->onComplete([this, weak, alive, fn = std::move(fn)] {
        if (alive.expired()) return;
        auto keep = weak.lock();  // lives until this call returns
        std::erase_if(pendingDelays_, [&](const Delay& d) { return d.timer == keep; });
        fn();
    });
    timer->start();
    pendingDelays_.push_back({std::move(timer), std::move(done)});
}

void MobileMain::removePreloader() {
    if (!preloaderVexel_ || isRemove_) return;
    std::weak_ptr<bool> alive = alive_;
    if (nowMs() - lastTime < Config::TIME_PRELOADER_MIN_WAIT || isfast) {
        isfast = false;
        after(Config::TIME_PRELOADER_MIN_WAIT, [this] { removePreloader(); });
        return;
    }
    isfast = true;
    isRemove_ = true;
    auto screen = preloaderVexel_;
    const double w = screen->width();
    const double target = (lastShow != "map" && !lastShow.empty()) ? screen->x() - w : screen->x() + w;
    auto tween = vexel::Animator::shared().tween(screen, Config::TIME_PRELOADER_TWEEN * 1000);
    tween->moveTo(target, screen->y());
    tween->onComplete([this, alive, screen] {
        if (alive.expired()) return;
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::REMOVE_PRELOADER);
        isRemove_ = false;
        screen->removeFromParent(true);
        if (preloaderVexel_ == screen) preloaderVexel_.reset();
    });
}

namespace {
const vexel::TestReset resetsMobileMain{vexel::ResetStage::Owners, &MobileMain::shutdown};
}  // namespace

}  // namespace nestora
