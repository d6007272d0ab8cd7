#pragma once
// The display side of the start-up: local storage, sound, the address list, the root screen
// on the display stage, the scale factors and the frame scheduler; later the start-up
// locations, the root screen's initialisation and the server's user record.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/events/EventHub.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class NativeStage;
class Stage;
}  // namespace vexel

namespace nestora {

class DebugPanel;
class GameScreen;

/// Sets up the display list under the native stage and makes GameScreen its root.
class VexelMain {
public:
    static constexpr const char* EVENT_LOAD_COMPLETE = "loadComplete";
    /// Sent on events() after "stageResized" has reached every screen and dialog.
    static constexpr const char* EVENT_RESIZED = "resized";

    VexelMain() = default;
    ~VexelMain();
    VexelMain(const VexelMain&) = delete;
    VexelMain& operator=(const VexelMain&) = delete;

    /// The display setup; rootCreated runs once the root screen exists.
    void initVexel(const std::shared_ptr<vexel::NativeStage>& nativeStage,
                   const std::shared_ptr<vexel::Stage>& stage, std::function<void()> rootCreated);
    /// Takes the native stage's size, rescales and tells the screens ("stageResized"), then
    /// its own listeners ("resized").
    void onResizeStage();
    /// Loads the start-up locations, then dispatches "loadComplete" on events().
    void loadLevels();
    /// Initialises the root screen (an error is logged and the start goes on), then
    /// dispatches "gameScreenInitialized" on the game bus.
    void initGameScreen();

    /// The locations the start loads for a player standing on `location`: [1, 2] on the
    /// first, else the location and its two neighbours (the loader skips those past the last).
    static std::vector<int32_t> startLocations(int32_t location);

    /// VexelMain's own events ("loadComplete", "resized").
    EventHub& events() { return events_; }
    const std::shared_ptr<GameScreen>& root() const { return root_; }
    /// The debug panel, made at display setup in debug or moderator mode only.
    const std::shared_ptr<DebugPanel>& debugPanel() const { return debugPanel_; }

private:
    void onUpdateUser(const nlohmann::json& param);

    std::shared_ptr<vexel::NativeStage> native_;
    std::shared_ptr<vexel::Stage> stage_;
    std::shared_ptr<GameScreen> root_;
    std::shared_ptr<DebugPanel> debugPanel_;
    EventHub events_;
    vexel::Subscription resize_, updateUser_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nestora
