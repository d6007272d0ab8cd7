#include "game/mobile/VexelMain.h"

#include <exception>

#include "game/com/kontagent/KontagentApiWrapper.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/net/Connection.h"
#include "game/net/UrlManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/DebugPanel.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "game/utils/SoundManager.h"
#include "vexel/display/Stage.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/Lifecycle.h"

namespace nestora {

namespace {

// The window may have another size than at the install: the content on disk holds one texture
// set, whose atlases the asset library looks up by their key, so that set stays in use.
void keepInstalledTextures() {
    const std::string installed = VersionGame::contentTextures();
    if (installed.empty() || installed == Config::assetScaleKey()) return;
    Log::add("Config textures of the installed content kept:", installed, "for", Config::assetScaleKey());
    Config::assetScaleFactor = Config::assetScaleOf(installed);
}

}  // namespace

VexelMain::~VexelMain() = default;

void VexelMain::initVexel(const std::shared_ptr<vexel::NativeStage>& nativeStage,
                          const std::shared_ptr<vexel::Stage>& stage, std::function<void()> rootCreated) {
    native_ = nativeStage;
    stage_ = stage;
    SharedManager::init();
    SoundManager::init();
    UrlManager::init();

    Config::stage = nativeStage;
    Config::setIsOnline(false);
    // The engine fits the stage into the window, so the view port always covers the screen.
    Config::isPortrait = GameUtils::getIsPortrait(Config::stageWidth, Config::stageHeight);
    Config::scaleFactor = GameUtils::searchScaleFactor(Config::stageWidth);
    Config::assetScaleFactor = GameUtils::searchAssetScaleFactor(Config::stageWidth);
    keepInstalledTextures();
    Config::my_scale = GameUtils::searchScale();
    Config::my_dialog_scale = GameUtils::searchDialogScale();
    Log::add("Config stage width/height", Config::stageWidth, Config::stageHeight);
    Log::add("Config orientation", Config::isPortrait ? "portrait" : "landscape");
    Log::add("Config scaleFactor", Config::scaleFactor);
    Log::add("Config scale", Config::my_scale);
    EnterFramePlayer::init();

    stage->setStageSize(Config::stageWidth, Config::stageHeight);
    stage->setColor(0x000000);
    Config::vexelStage = stage;
    resize_ = vexel::Lifecycle::instance().onResize([this](int32_t, int32_t) { onResizeStage(); });

    root_ = std::make_shared<GameScreen>();
    stage->addChildAt(root_, 0);
    Log::add("Vexel created");
    if (rootCreated) rootCreated();

    // Only a developer's build or a moderator known at this moment gets the panel; the
    // server's later "moderators" reply never makes one.
    if (Config::DEBUG_MODE || Config::MODERATOR_MODE) {
        debugPanel_ = std::make_shared<DebugPanel>(Config::stageWidth, Config::stageHeight);
        nativeStage->addChild(debugPanel_);
        debugPanel_->addedToStage();
    }
    updateUser_ = Connection::GLOBAL_DISPATCHER().addEventListener(
        NetworkEvent::UPDATE_USER, [this](const GameEvent& e) { onUpdateUser(e.data.data); });
}

void VexelMain::onUpdateUser(const nlohmann::json& param) {
    if (!Config::iam) return;
    if (param.is_object()) Config::iam->update(param);
    KontagentApiWrapper::level = Config::iam->currentLvl();
    Config::iam->setMobileLocalData();
}

void VexelMain::onResizeStage() {
    auto& bus = VexelGlobalEventDispatcher::instance();
    bus.dispatchEventWith(EngineEvents::STAGE_RESIZE_STARTED);
    if (stage_) {
        // The stage follows the window, point for point (the engine resizes it).
        Config::stageWidth = stage_->stageWidth();
        Config::stageHeight = stage_->stageHeight();
    }
    // A desktop window can turn from landscape to portrait, which a phone's screen reports as
    // a rotation only. Outside a level the screens then lay out as a run started at the new
    // size would; a level screen keeps the orientation it was built for until it closes.
    if (!Config::isIngame)
        Config::isPortrait = GameUtils::getIsPortrait(Config::stageWidth, Config::stageHeight);
    Config::my_scale = GameUtils::searchScale();
    Config::my_dialog_scale = GameUtils::searchDialogScale();
    if (native_) native_->setSize(Config::stageWidth, Config::stageHeight);
    bus.dispatchEventWith(EngineEvents::STAGE_RESIZED);
    events_.dispatchEventWith(EVENT_RESIZED);
}

std::vector<int32_t> VexelMain::startLocations(int32_t location) {
    if (location <= 1) return {1, 2};
    return {location - 1, location, location + 1};
}

void VexelMain::loadLevels() {
    Log::add("Start load levels");
    const int32_t location = Config::iam ? Config::iam->loc() : 1;
    std::weak_ptr<bool> alive = alive_;
    AssetLoader::instance().loadLocations(startLocations(location), [this, alive] {
        if (!alive.expired()) events_.dispatchEventWith(EVENT_LOAD_COMPLETE);
    });
}

void VexelMain::initGameScreen() {
    Log::add("initiating GameScreen...");
    try {
        if (auto* screen = GameScreen::getInstance()) screen->init();
    } catch (const std::exception& e) {
        Log::add("[VexelMain] GameScreen init failed:", e.what());
    }
    onResizeStage();
    Log::add("GameScreen initiated");
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::GAME_SCREEN_INITIALIZED);
}

}  // namespace nestora
