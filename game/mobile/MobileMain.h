#pragma once
// The application object of the mobile start-up: the chain from the splash to the root screen,
// the preloader screen's showing and removal, and the application-wide lifecycle.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace vexel {
class NativeStage;
class Stage;
class Timer;
}  // namespace vexel

namespace nestora {

class FPSCounter;
class MobilePreloaderVexel;
class PreloaderMobile;
class MobileSoundLoader;
class VexelMain;

/// Drives the start-up: logger and platform flags, device id, display setup through
/// VexelMain, the preloader screen, the unsupported-device end, the wait for the address
/// list, the content update, the first asset load, the social start and authentication, the
/// start-up locations and the root screen. It owns the activation, deactivation and Back key
/// handlers. One per run, made by the splash; reached through current().
class MobileMain {
public:
    /// Makes the application object (replacing any earlier one) and keeps it for the run.
    static MobileMain& create(std::shared_ptr<PreloaderMobile> splash);
    /// The application object, or nullptr before the splash has made it.
    static MobileMain* current();
    /// Drops the application object and the registry's references to the stages (end of run, tests).
    static void shutdown();

    explicit MobileMain(std::shared_ptr<PreloaderMobile> splash);
    ~MobileMain();
    MobileMain(const MobileMain&) = delete;
    MobileMain& operator=(const MobileMain&) = delete;

    /// The display setup, once the object stands on the native stage.
    void addedToStage(const std::shared_ptr<vexel::NativeStage>& nativeStage,
                      const std::shared_ptr<vexel::Stage>& stage);
    /// The activation, deactivation, exit and Back key handlers of the root screen's life.
    void registerLifecycleHandlers();

    /// The preloader screen: shown on "additionalAssetsLoadStart" and at start, removed on
    /// "additionalAssetsLoadEnd".
    void showPreloader(const nlohmann::json& data = nlohmann::json::object());
    void removePreloader();

    const std::shared_ptr<MobilePreloaderVexel>& preloaderVexel() const { return preloaderVexel_; }
    bool isRemove() const { return isRemove_; }
    VexelMain* vexelMain() const { return vexel_.get(); }
    /// The content update has been started.
    bool updateStarted() const { return updateStarted_; }
    /// The content update has completed (with or without new content).
    bool updateCompleted() const { return updateCompleted_; }
    /// Calls of the social-start gate so far (the achievements login and the first asset load).
    int countInitQuest() const { return count_init_quest; }
    /// The root screen is up and the lifecycle handlers are registered.
    bool gameScreenUp() const { return gameScreenUp_; }
    /// The level's field was running at the last deactivation during a level.
    bool lastActiveInLevel() const { return lastActiveIngame; }
    const FPSCounter* fpsCounter() const { return fps_.get(); }

    /// Asks the runtime to bring the application to the front; a refusal is logged.
    static void tryIOSActivate();

private:
    /// Runs fn after ms on the frame loop, unless this object has gone by then.
    void after(double ms, std::function<void()> fn);
    /// Moves the preloader screen to x 0 and sends "showPreloader" when it is there.
    void slideIn(const nlohmann::json& data);
    /// A show request while a preloader is up: the cover stays for the new request.
    void keepPreloader(const nlohmann::json& data);
    void onRootCreated();
    void unsupportedDevice();
    void startContentUpdate();
    void onUpdateComplete(const std::optional<nlohmann::json>& result);
    void loadFirstAssets();
    void onFirstAssetsLoaded(int64_t startedMs);
    void initSocApi();
    void startSocialApi();
    void onAuthOk();
    void loadStartLocations();
    void initGameScreen();
    void onGameScreenInit();
    void onDeactivate();
    void onActivate();
    void onCleanExit();
    bool checkKeypress();
    int64_t nowMs() const;

    std::shared_ptr<PreloaderMobile> splash_;
    std::unique_ptr<VexelMain> vexel_;
    std::shared_ptr<vexel::Stage> stage_;
    std::shared_ptr<MobilePreloaderVexel> preloaderVexel_;
    std::string lastShow;
    int64_t lastTime = 0;
    bool isRemove_ = false;
    bool isfast = true;
    bool lastActiveIngame = false;
    bool updateStarted_ = false;
    bool updateCompleted_ = false;
    int count_init_quest = 0;
    bool gameScreenUp_ = false;
    std::unique_ptr<FPSCounter> fps_;
    std::unique_ptr<MobileSoundLoader> soundLoader_;
    vexel::Subscription loadStart_, loadEnd_, touchInterrupted_, tutorialDestroyed_, stageResized_;
    vexel::Subscription logSaving_, urlFinished_, activate_, deactivate_, exit_, back_;
    vexel::Subscription authOk_, loadComplete_, gameScreenInitialized_;
    // One-shot delays of the preloader's removal, owned here so that one still pending when
    // the main object goes (the end of the run) goes with it.
    struct Delay {
        std::shared_ptr<vexel::Timer> timer;
        vexel::Subscription done;
    };
    std::vector<Delay> pendingDelays_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nestora
