#pragma once
// The first object of the client: the splash picture, the uncaught-error hook and the
// creation of the application object.

#include <memory>

#include "vexel/events/Subscription.h"
#include "vexel/native/NativeContainer.h"

namespace vexel {
class NativeImage;
class NativeShape;
class NativeStage;
class Stage;
struct UncaughtError;
}  // namespace vexel

namespace nestora {

/// Shows the maker's picture (the title on iOS) over white on the native stage, installs the
/// uncaught-error hook and, on its first frame, makes MobileMain beneath itself.
class PreloaderMobile : public vexel::NativeContainer {
public:
    /// The whole client start: makes the splash on the native stage over the display stage.
    static std::shared_ptr<PreloaderMobile> start(const std::shared_ptr<vexel::NativeStage>& nativeStage,
                                                  const std::shared_ptr<vexel::Stage>& stage);

    PreloaderMobile(std::shared_ptr<vexel::NativeStage> nativeStage, std::shared_ptr<vexel::Stage> stage);
    ~PreloaderMobile() override;

    /// The splash's set-up once it stands on the native stage.
    void addedToStage();
    /// Stops the frame test, drops the pictures and leaves the native stage.
    void dispose();
    bool loaded() const { return _loaded; }
    bool disposed() const { return disposed_; }

    /// The uncaught-error hook: the first error of a run is reported, later ones only logged.
    static void installErrorHook();
    static void onUncaughtError(const vexel::UncaughtError& error);

private:
    void onFrame();

    std::weak_ptr<vexel::NativeStage> native_;
    std::weak_ptr<vexel::Stage> stage_;
    std::shared_ptr<vexel::NativeShape> white_;
    std::shared_ptr<vexel::NativeImage> picture_;
    bool _loaded = false;
    bool disposed_ = false;
    vexel::Subscription frames_;
};

}  // namespace nestora
