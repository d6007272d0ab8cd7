#include "game/mobile/VexelMain.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/mobile/StartupHooks.h"
#include "game/net/UrlManager.h"
#include "game/utils/Log.h"
#include "vexel/display/Stage.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/Lifecycle.h"

namespace nestora {

VexelMain::~VexelMain() = default;

void VexelMain::initVexel(const std::shared_ptr<vexel::NativeStage>& nativeStage,
                          const std::shared_ptr<vexel::Stage>& stage, std::function<void()> rootCreated) {
    native_ = nativeStage;
    stage_ = stage;
    auto& hooks = StartupHooks::instance();
    hooks.initLocalStorage();
    hooks.initSound();
    UrlManager::init();

    Config::stage = nativeStage;
    Config::setIsOnline(false);
    // The engine fits the stage into the window, so the view port always covers the screen.
    Config::isPortrait = Config::stageWidth < Config::stageHeight;
    hooks.computeScaleFactors();
    Log::add("Config stage width/height", Config::stageWidth, Config::stageHeight);
    Log::add("Config scaleFactor", Config::scaleFactor);
    Log::add("Config scale", Config::my_scale);
    hooks.initFrameScheduler();

    stage->setStageSize(Config::stageWidth, Config::stageHeight);
    stage->setColor(0x000000);
    Config::vexelStage = stage;
    resize_ = vexel::Lifecycle::instance().onResize([this](int32_t, int32_t) { onResizeStage(); });

    root_ = std::make_shared<GameScreen>();
    stage->addChildAt(root_, 0);
    Log::add("Vexel created");
    if (rootCreated) rootCreated();
}

void VexelMain::onResizeStage() {
    auto& bus = VexelGlobalEventDispatcher::instance();
    bus.dispatchEventWith(EngineEvents::STAGE_RESIZE_STARTED);
    if (stage_) {
        // The stage keeps its design size inside the window; the engine's view port does the fitting.
        Config::stageWidth = stage_->stageWidth();
        Config::stageHeight = stage_->stageHeight();
    }
    StartupHooks::instance().recomputeScales();
    if (native_) native_->setSize(Config::stageWidth, Config::stageHeight);
    bus.dispatchEventWith(EngineEvents::STAGE_RESIZED);
}

}  // namespace nestora
