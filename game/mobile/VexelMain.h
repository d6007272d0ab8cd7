#pragma once
// The display side of the start-up: local storage, sound, the address list, the root screen
// on the display stage, the scale factors and the frame scheduler.

#include <functional>
#include <memory>

#include "vexel/events/Subscription.h"

namespace vexel {
class NativeStage;
class Stage;
}  // namespace vexel

namespace nestora {

class GameScreen;

/// Sets up the display list under the native stage and makes GameScreen its root.
class VexelMain {
public:
    static constexpr const char* EVENT_LOAD_COMPLETE = "loadComplete";

    VexelMain() = default;
    ~VexelMain();
    VexelMain(const VexelMain&) = delete;
    VexelMain& operator=(const VexelMain&) = delete;

    /// The display setup; rootCreated runs once the root screen exists.
    void initVexel(const std::shared_ptr<vexel::NativeStage>& nativeStage, const std::shared_ptr<vexel::Stage>& stage,
                   std::function<void()> rootCreated);
    /// Takes the native stage's size, rescales and tells the screens ("stageResized").
    void onResizeStage();
    const std::shared_ptr<GameScreen>& root() const { return root_; }

private:
    std::shared_ptr<vexel::NativeStage> native_;
    std::shared_ptr<vexel::Stage> stage_;
    std::shared_ptr<GameScreen> root_;
    vexel::Subscription resize_;
};

}  // namespace nestora
