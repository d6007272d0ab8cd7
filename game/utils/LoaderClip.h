#pragma once
// The small spinner shown while the game connects to a server or loads a location.

#include <memory>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class ImageNode;
}

namespace nestora {

/// The GUI atlas's "LOADER_CLIP" centred on the clip's origin, turning 15 degrees each frame.
/// A level-loading spinner also hears "levelLoadError": it then closes the level screen,
/// unblocks the map, takes itself off the display list and opens the no-connection dialog.
class LoaderClip : public vexel::DisplayGroup {
public:
    static constexpr double DEGREES_PER_FRAME = 15;

    explicit LoaderClip(bool isLevelLoading = false);
    /// Wires the turning and the error listener; call once after make_shared.
    void start();
    vexel::Rect localBounds() const override;
    bool isLevelLoading() const { return isLevelLoading_; }

    /// Makes and starts one.
    static std::shared_ptr<LoaderClip> make(bool isLevelLoading);

private:
    void onLevelLoadError();

    bool isLevelLoading_;
    std::shared_ptr<vexel::ImageNode> picture_;
    vexel::Subscription frames_;
    vexel::Subscription loadError_;
};

}  // namespace nestora
